// Fuzzing the whole of kildekort: one input is the data file, served from
// memory by the system-call seam. The file is read as kildekort reads it;
// then its centres, its table and warnings, its map (for substance 1 and for a
// substance the input picks), its GeoJSON and CSV layers of the sources and of
// the centres are made in memory, and each must be a well-formed document of
// its kind (output_checks.h), or the run aborts. A fault in the file ends the
// run through the seam's exit, which throws back to here; the runtime is then
// put back as it was at process start, and the run's registry dropped, for the
// next input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/gis/centres_csv.h"
#include "kildekort/gis/centres_geojson.h"
#include "kildekort/gis/sources_csv.h"
#include "kildekort/gis/sources_geojson.h"
#include "kildekort/gis/spread_csv.h"
#include "kildekort/gis/spread_geojson.h"
#include "kildekort/map/svg_map.h"
#include "kildekort/model/centres.h"
#include "kildekort/model/extent.h"
#include "kildekort/model/single_precision_centre.h"
#include "kildekort/model/substance_measures.h"
#include "kildekort/read/layout_warnings.h"
#include "kildekort/read/source_reader.h"
#include "kildekort/run/faults.h"
#include "kildekort/run/run_registry.h"
#include "kildekort/table/table.h"
#include "kildekort/text/text_sink.h"
#include "output_checks.h"
#include "rio/unit/unit_table.h"
#include "sys/console.h"
#include "sys/process.h"
#include "syscall_mock.h"

// The bytes the heap holds, from the sanitizers' allocator. Weak: a build
// without the sanitizers has no such count, and makes no check of it.
extern "C" __attribute__((weak)) std::size_t
__sanitizer_get_current_allocated_bytes();

// Subtle: the sanitizers keep freed blocks in quarantine, which the process
// holds too; kept small, so that the resident-memory limit of a run
// measures what the program holds rather than what it has freed.
extern "C" const char *__asan_default_options() {
  return "quarantine_size_mb=32";
}

namespace {

using namespace kildekort;

// The model of the sources holds at most this many bytes per byte of the
// data file, beyond a fixed allowance for the runtime's own state: a file of
// any size is read in memory of that order.
constexpr std::size_t model_bytes_per_file_byte = 16;
constexpr std::size_t model_allowance = std::size_t{1} << 20;

// Aborts when the heap has grown by more than the model may hold.
void require_model_size(std::size_t heap_before, std::size_t file_size) {
  if (__sanitizer_get_current_allocated_bytes == nullptr) {
    return;
  }
  const std::size_t grown =
      __sanitizer_get_current_allocated_bytes() - heap_before;
  const std::size_t bound =
      model_allowance + model_bytes_per_file_byte * file_size;
  if (grown > bound) {
    std::fprintf(stderr,
                 "fuzz_kildekort: the model of a file of %zu bytes holds %zu "
                 "bytes, more than %zu\n",
                 file_size, grown, bound);
    std::abort();
  }
}

// Shows the fault and the bytes around it, then aborts: libFuzzer keeps the
// input.
void require(const output_checks::Fault &fault, std::string_view what,
             std::string_view text) {
  if (!fault.found()) {
    return;
  }
  const std::size_t from = fault.at < 40 ? 0 : fault.at - 40;
  std::string around;
  for (const char c : text.substr(from, 80)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      around += escaped;
    } else {
      around += c;
    }
  }
  std::fprintf(stderr,
               "fuzz_kildekort: the %.*s is not well formed at byte %zu of "
               "%zu: %s\n  near: %s\n",
               static_cast<int>(what.size()), what.data(), fault.at,
               text.size(), fault.what.c_str(), around.c_str());
  std::abort();
}

void check_map(const SourceModel &model, const Extent &extent,
               const std::vector<SubstanceCentre> &centres,
               const std::vector<SubstanceSpread> &spreads,
               std::size_t substance, const CoordinateSystem &system) {
  TextSink sink;
  write_svg_map(sink, model, extent, centres, spreads, substance,
                pv_mock::source_name, coordinate_system_name_and_code(system));
  require(output_checks::xml_fault(sink.text()), "map", sink.text());
}

// What kildekort's main does with the file, its outputs kept in memory one
// at a time. The second substance of the map is one the file has, picked by
// the input's last byte.
void run_kildekort(std::string_view file, RunRegistry &registry) {
  const std::string name{pv_mock::source_name};
  registry.data_file = name;
  // A north and a south zone of either datum, picked by the first byte.
  constexpr unsigned systems[] = {25832, 32633, 32733, 25828, 32601, 32760};
  const unsigned code =
      systems[static_cast<unsigned char>(file.empty() ? 0 : file.front()) %
              std::size(systems)];
  const CoordinateSystem system = *find_coordinate_system(code);
  const std::size_t heap_before =
      __sanitizer_get_current_allocated_bytes == nullptr
          ? 0
          : __sanitizer_get_current_allocated_bytes();
  LayoutWarnings warnings;
  SourceReader reader{end_with_data_fault};
  const SourceModel model = [&] {
    const PlaceInRegistry registered{registry, reader.place()};
    return reader.read(name, warnings, system);
  }();
  require_model_size(heap_before, file.size());
  const Extent extent = source_extent(model);
  const std::vector<SubstanceCentre> centres = substance_centres(model);
  const SinglePrecisionCentre single = single_precision_centre(model);
  const std::string table =
      table_text(registry.data_file, extent, centres, single).bytes() + "\n" +
      warnings.text();
  require(output_checks::utf8_fault(table), "table", table);

  const std::vector<SubstanceSpread> spreads =
      substance_spreads(model, centres);
  check_map(model, extent, centres, spreads, 1, system);
  const std::size_t substances =
      std::max<std::size_t>(model.substance_count(), 1);
  const std::size_t second =
      1 +
      static_cast<unsigned char>(file.empty() ? 0 : file.back()) % substances;
  if (second != 1) {
    check_map(model, extent, centres, spreads, second, system);
  }
  {
    TextSink sink;
    write_centres_geojson(sink, centres, single, "punkter_tyngdepunkter",
                          system);
    require(output_checks::geojson_fault(sink.text()), "centres' GeoJSON",
            sink.text());
  }
  {
    TextSink sink;
    write_centres_csv(sink, centres, single);
    require(output_checks::csv_fault(sink.text()), "centres' CSV", sink.text());
  }
  {
    TextSink sink;
    write_circles_geojson(sink, centres, spreads, "punkter_standardafstand",
                          system);
    require(output_checks::geojson_fault(sink.text()), "circles' GeoJSON",
            sink.text());
  }
  {
    TextSink sink;
    write_ellipses_geojson(sink, centres, spreads, "punkter_ellipser", system);
    require(output_checks::geojson_fault(sink.text()), "ellipses' GeoJSON",
            sink.text());
  }
  {
    TextSink sink;
    write_circles_csv(sink, centres, spreads);
    require(output_checks::csv_fault(sink.text()), "circles' CSV", sink.text());
  }
  {
    TextSink sink;
    write_ellipses_csv(sink, centres, spreads);
    require(output_checks::csv_fault(sink.text()), "ellipses' CSV",
            sink.text());
  }
  // Subtle: the sources' GeoJSON grows with the values the file gives (a 64 KB
  // file of repeat counts asks for millions, tens of megabytes of text); beyond
  // a million it is left out, as the code per value is the same whatever the
  // count. The CSV is made where kildekort makes it, its empty cells at most
  // ten times the values.
  constexpr std::size_t most_values = std::size_t{1} << 20;
  const CsvCells cells = csv_cells(model);
  if (cells.values > most_values) {
    return;
  }
  {
    TextSink sink;
    write_sources_geojson(sink, model, centres, spreads, "punkter", system);
    require(output_checks::geojson_fault(sink.text()), "GeoJSON", sink.text());
  }
  if (!cells.fits()) {
    return;
  }
  {
    TextSink sink;
    write_sources_csv(sink, model, centres, spreads);
    require(output_checks::csv_fault(sink.text()), "CSV", sink.text());
  }
  {
    TextSink sink;
    write_sources_csv_types(sink, model);
    require(output_checks::csv_fault(sink.text()), "CSV types", sink.text());
  }
}

void reset_runtime() {
  rio::reset_unit_table();
  sys::reset_standard_streams();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  install_fault_handler();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  const std::string_view file{reinterpret_cast<const char *>(data), size};
  pv_mock::serve({}, file);
  sys::prepare_standard_streams();
  sys::set_floating_point_environment();
  RunRegistry registry;
  install_run_registry(&registry);
  try {
    run_kildekort(file, registry);
  } catch (const pv_mock::ProcessExit &exit) {
    // A fault in the data file; nothing else may end the run.
    if (exit.status != status_data_fault) {
      std::fprintf(stderr, "fuzz_kildekort: the run ended with status %d\n",
                   exit.status);
      std::abort();
    }
  }
  install_run_registry(nullptr);
  reset_runtime();
  return 0;
}
