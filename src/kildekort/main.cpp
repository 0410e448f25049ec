// kildekort: the sources of a point-source file on a map, and every
// substance's emission-weighted centre.
#include <algorithm>
#include <functional>
#include <string>

#include "kildekort/centres.h"
#include "kildekort/command_line.h"
#include "kildekort/csv.h"
#include "kildekort/faults.h"
#include "kildekort/geodesy/wkt1.h"
#include "kildekort/geojson.h"
#include "kildekort/output_file.h"
#include "kildekort/output_names.h"
#include "kildekort/source_reader.h"
#include "kildekort/standard_output.h"
#include "kildekort/svg_map.h"
#include "kildekort/table.h"
#include "kildekort/utf8_text.h"
#include "sys/arguments.h"
#include "sys/console.h"
#include "sys/process.h"

namespace {

using namespace kildekort;

// The name without its last extension: "punkter.kld" -> "punkter".
std::string stem(const std::string &name) {
  // Only the last dot counts, and a leading one starts no extension: "a.b.kld" gives "a.b", while
  // ".kld" and "punkter" stay whole.
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Writes one output file and says where it went.
void write_output_file(const std::string &name, std::string_view what,
                       const std::function<void(TextSink &)> &write) {
  const FileOutcome outcome = write_text_file(name, write);
  // The line below reports success without a further test, so it relies on run_fault ending the
  // run.
  if (!outcome.ok) {
    run_fault("kan ikke skrive " + FaultText::from_file(utf8_of(name)) + ": " +
              outcome.error_text);
  }
  write_marked_output(std::string{what} + " er skrevet i " +
                      FaultText::from_file(utf8_of(name)) + "\n");
}

} // namespace

int main(int argc, char **argv) {
  sys::set_signal_dispositions();
  sys::prepare_standard_streams();
  sys::use_system_line_ends();
  // Every line goes out at once, so that a failing write is known before
  // any file is written.
  sys::set_unbuffered(sys::StdStream::output);
  sys::set_floating_point_environment();
  install_fault_handler();
  install_out_of_memory_handler();
  sys::name_files_in_utf8();

  // A fault in the arguments is kept in parsed.fault instead of being raised here, so help and
  // version, tested first, still answer on a command line that is otherwise wrong.
  const ParsedCommandLine parsed =
      parse_command_line(sys::program_arguments(argc, argv));
  const Options &o = parsed.options;
  if (o.help) {
    write_output(help_text());
    end_run(status_done);
  }
  if (o.version) {
    write_output("kildekort " KILDEKORT_VERSION "\n");
    end_run(status_done);
  }
  if (!parsed.fault.empty()) {
    command_line_fault(utf8_of(parsed.fault));
  }
  // Settled before the data file is read and before any output is opened, so a clash of names
  // costs no file its contents.
  if (const std::string conflict = output_name_conflict(o); !conflict.empty()) {
    output_name_fault(conflict);
  }

  // Shared state, set before read_sources so that the place being read already has its file's
  // name; the table's heading takes the name from here too.
  read_place().file = utf8_of(o.data_file);
  LayoutWarnings warnings;
  const SourceModel model = read_sources(o.data_file, warnings);
  const std::size_t m = model.substance_count();
  // The bound is at least 1, so substance 1 is accepted even for a file with no substances. With m
  // = 3, 3 passes and 4 is a fault.
  if (o.substance_given && o.substance > std::max<std::size_t>(m, 1)) {
    command_line_fault("stof " + std::to_string(o.substance) +
                       " findes ikke: filen har " + std::to_string(m) +
                       (m == 1 ? " stof" : " stoffer"));
  }

  // The command line takes only the codes the catalogue knows.
  const CoordinateSystem system = *find_coordinate_system(o.epsg);
  // Worked out once, so the table, the map and the GeoJSON layer all show the same centres.
  const std::vector<SubstanceCentre> centres = substance_centres(model);
  write_marked_output(table_text(FaultText::from_file(read_place().file),
                                 source_extent(model), centres));
  write_output("\n");
  if (const std::string text = warnings.text(); !text.empty()) {
    write_output(text);
    write_output("\n");
  }

  // The name without its directories labels the map, and without its extension the GeoJSON layer:
  // "data/punkter.kld" gives "punkter.kld" and "punkter".
  const std::string shown_name = utf8_of(last_name_part(o.data_file));
  // The map is written on every run, the GeoJSON and CSV files only where a name was given. The
  // lambdas capture by reference, which holds because write_output_file uses them before it
  // returns.
  write_output_file(o.svg_file, "Kortet", [&](TextSink &sink) {
    write_svg_map(sink, model, centres, o.substance, shown_name,
                  map_coordinate_system(o.epsg));
  });
  if (o.geojson_file) {
    write_output_file(*o.geojson_file, "GeoJSON", [&](TextSink &sink) {
      write_geojson(sink, model, centres, stem(shown_name), system);
    });
  }
  if (o.csv_file) {
    write_output_file(*o.csv_file, "CSV",
                      [&](TextSink &sink) { write_csv(sink, model); });
    const FilesBesideCsv beside = files_beside_csv(*o.csv_file);
    // An empty types name stands for both companion files: either the column types and the
    // coordinate system are both written, or neither is.
    if (!beside.types.empty()) {
      write_output_file(beside.types, "Kolonnetyperne",
                        [&](TextSink &sink) { write_csv_types(sink, model); });
      write_output_file(
          beside.system, "Koordinatsystemet",
          [&](TextSink &sink) { sink.out() += wkt1_text(system); });
    }
  }
  end_run(status_done);
}
