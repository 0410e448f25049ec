// kildekort: the sources of a point-source file on a map, and every
// substance's emission-weighted centre. The run in order: the command line,
// the same-file rule before a byte is written, the reading, the table and
// its warnings, then the files.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kildekort/files/file_names.h"
#include "kildekort/files/output_file.h"
#include "kildekort/files/output_names.h"
#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/geodesy/wkt1.h"
#include "kildekort/gis/csv.h"
#include "kildekort/gis/geojson.h"
#include "kildekort/map/svg_map.h"
#include "kildekort/model/centres.h"
#include "kildekort/model/extent.h"
#include "kildekort/read/source_reader.h"
#include "kildekort/run/command_line.h"
#include "kildekort/run/faults.h"
#include "kildekort/run/run_end.h"
#include "kildekort/run/run_registry.h"
#include "kildekort/run/standard_output.h"
#include "kildekort/table/table.h"
#include "kildekort/text/utf8_text.h"
#include "sys/arguments.h"
#include "sys/console.h"
#include "sys/process.h"

namespace {

using namespace kildekort;

// The process as kildekort runs: its streams, its arithmetic and the
// handlers of its faults.
void start_process() {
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
}

// The outputs the options name, the files beside the CSV included.
std::vector<NamedOutput> named_outputs(const Options &o) {
  std::vector<NamedOutput> outputs;
  outputs.push_back(
      {o.svg_given ? "--svg" : "kortet", o.svg_file, o.svg_given});
  if (o.geojson_file) {
    outputs.push_back({"--geojson", *o.geojson_file, true});
  }
  if (o.csv_file) {
    outputs.push_back({"--csv", *o.csv_file, true});
    const FilesBesideCsv beside = files_beside_csv(*o.csv_file);
    if (!beside.types.empty()) {
      outputs.push_back({"kolonnetyperne", beside.types, false});
      outputs.push_back({"koordinatsystemet", beside.system, false});
    }
  }
  return outputs;
}

// The options of a command line that can run; the help, the version and
// every fault of the command line end the run here.
Options options_of(const std::vector<std::string> &args) {
  const ParsedCommandLine parsed = parse_command_line(args);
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
  if (const std::string conflict =
          output_name_conflict(named_outputs(o), o.data_file);
      !conflict.empty()) {
    output_name_fault(conflict);
  }
  return o;
}

// The data file read, its place where the handlers find it while it reads.
SourceModel read_data_file(const Options &o, RunRegistry &registry,
                           LayoutWarnings &warnings) {
  SourceReader reader{end_with_data_fault};
  registry.reading = &reader.place();
  SourceModel model = reader.read(o.data_file, warnings);
  registry.reading = nullptr;
  const std::size_t m = model.substance_count();
  if (o.substance_given && o.substance > std::max<std::size_t>(m, 1)) {
    command_line_fault("stof " + std::to_string(o.substance) +
                       " findes ikke: filen har " + std::to_string(m) +
                       (m == 1 ? " stof" : " stoffer"));
  }
  return model;
}

// The table and the warnings on standard output.
void write_table(const RunRegistry &registry, const Extent &extent,
                 const std::vector<SubstanceCentre> &centres,
                 const LayoutWarnings &warnings) {
  write_marked_output(
      table_text(FaultText::from_file(registry.data_file), extent, centres));
  write_output("\n");
  if (const std::string text = warnings.text(); !text.empty()) {
    write_output(text);
    write_output("\n");
  }
}

// Writes one output file and says where it went.
void write_output_file(const std::string &name, std::string_view what,
                       const std::function<void(TextSink &)> &write) {
  const FileOutcome outcome = write_text_file(name, write);
  if (!outcome.ok) {
    run_fault("kan ikke skrive " + FaultText::from_file(utf8_of(name)) + ": " +
              outcome.error_text);
  }
  write_marked_output(std::string{what} + " er skrevet i " +
                      FaultText::from_file(utf8_of(name)) + "\n");
}

// The CSV and, beside it, its column types and coordinate system.
void write_csv_files(const std::string &name, const SourceModel &model,
                     const CoordinateSystem &system) {
  write_output_file(name, "CSV",
                    [&](TextSink &sink) { write_csv(sink, model); });
  const FilesBesideCsv beside = files_beside_csv(name);
  if (!beside.types.empty()) {
    write_output_file(beside.types, "Kolonnetyperne",
                      [&](TextSink &sink) { write_csv_types(sink, model); });
    write_output_file(beside.system, "Koordinatsystemet",
                      [&](TextSink &sink) { sink.out() += wkt1_text(system); });
  }
}

// The map, and the GIS files the options ask for.
void write_files(const Options &o, const SourceModel &model,
                 const Extent &extent,
                 const std::vector<SubstanceCentre> &centres) {
  // The command line takes only the codes the catalogue knows.
  const CoordinateSystem system = *find_coordinate_system(o.epsg);
  const std::string shown_name = utf8_of(last_name_part(o.data_file));
  write_output_file(o.svg_file, "Kortet", [&](TextSink &sink) {
    write_svg_map(sink, model, extent, centres, o.substance, shown_name,
                  coordinate_system_name_and_code(system));
  });
  if (o.geojson_file) {
    write_output_file(*o.geojson_file, "GeoJSON", [&](TextSink &sink) {
      write_geojson(sink, model, centres, name_stem(shown_name), system);
    });
  }
  if (o.csv_file) {
    write_csv_files(*o.csv_file, model, system);
  }
}

} // namespace

int main(int argc, char **argv) {
  start_process();
  RunRegistry registry;
  install_run_registry(&registry);
  const Options o = options_of(sys::program_arguments(argc, argv));
  registry.data_file = utf8_of(o.data_file);
  LayoutWarnings warnings;
  const SourceModel model = read_data_file(o, registry, warnings);
  const Extent extent = source_extent(model);
  const std::vector<SubstanceCentre> centres = substance_centres(model);
  write_table(registry, extent, centres, warnings);
  write_files(o, model, extent, centres);
  end_run(status_done);
}
