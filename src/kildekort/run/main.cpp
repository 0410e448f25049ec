// kildekort: the sources of a point-source file on a map, and every
// substance's emission-weighted centre. The run in order: the command line,
// the same-file rule before a byte is written, the reading, the table and
// its warnings, then the files.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kildekort/files/file_names.h"
#include "kildekort/files/output_file.h"
#include "kildekort/files/output_names.h"
#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/geodesy/wkt1.h"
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
#include "kildekort/read/source_reader.h"
#include "kildekort/run/command_line.h"
#include "kildekort/run/faults.h"
#include "kildekort/run/run_end.h"
#include "kildekort/run/run_registry.h"
#include "kildekort/run/standard_output.h"
#include "kildekort/table/measures_table.h"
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
  install_stop_handler();
  sys::name_files_in_utf8();
}

// What an output holds.
enum class Content {
  map,
  sources_geojson,
  centres_geojson,
  circles_geojson,
  ellipses_geojson,
  sources_csv,
  sources_csv_types,
  centres_csv,
  centres_csv_types,
  circles_csv,
  circles_csv_types,
  ellipses_csv,
  ellipses_csv_types,
  csv_system,
};

// An output the options ask for: as the same-file rule names it, as the run
// says it is written, and what it holds.
struct Output {
  NamedOutput named;
  std::string_view written; // "Kortet er skrevet i ..."
  Content content;
};

// A CSV's column types and coordinate system, beside it where it is a file.
void add_files_beside_csv(std::vector<Output> &outputs,
                          const std::string &csv_file, Content types) {
  const FilesBesideCsv beside = files_beside_csv(csv_file);
  if (!beside.types.empty()) {
    outputs.push_back(
        {{"kolonnetyperne", beside.types, false}, "Kolonnetyperne", types});
    outputs.push_back({{"koordinatsystemet", beside.system, false},
                       "Koordinatsystemet",
                       Content::csv_system});
  }
}

// A layer beside the sources' layer, named with its suffix (output_names.h):
// what it is for, as the same-file rule and the run say, what it holds, and
// for a CSV what the column types beside it hold.
struct LayerBeside {
  std::string_view suffix;
  std::string_view what;    // "tyngdepunkterne"
  std::string_view written; // "Tyngdepunkterne (GeoJSON)"
  Content content;
  std::optional<Content> types;
};

// The layers beside the sources' layer, and the files beside each CSV; none
// beside a device or a pipe.
void add_layers_beside(std::vector<Output> &outputs,
                       const std::string &sources_file,
                       const std::vector<LayerBeside> &layers) {
  for (const LayerBeside &layer : layers) {
    const std::string name = layer_beside(sources_file, layer.suffix);
    if (name.empty()) {
      continue;
    }
    outputs.push_back(
        {{std::string{layer.what}, name, false}, layer.written, layer.content});
    if (layer.types) {
      add_files_beside_csv(outputs, name, *layer.types);
    }
  }
}

// The outputs the options ask for, in the order they are written: the map;
// the sources' GeoJSON layer and, beside it, the centres', the circles' and
// the ellipses'; the sources' CSV layer and the files beside it, then the
// centres', the circles' and the ellipses' CSV layers, each with the files
// beside it. Nothing is named beside a device or a pipe.
std::vector<Output> outputs_of(const Options &o) {
  std::vector<Output> outputs;
  outputs.push_back(
      {{o.svg_given ? "--svg" : "kortet", o.svg_file, o.svg_given},
       "Kortet",
       Content::map});
  if (o.geojson_file) {
    outputs.push_back({{"--geojson", *o.geojson_file, true},
                       "Kilderne (GeoJSON)",
                       Content::sources_geojson});
    add_layers_beside(
        outputs, *o.geojson_file,
        {{centres_suffix, "tyngdepunkterne", "Tyngdepunkterne (GeoJSON)",
          Content::centres_geojson, std::nullopt},
         {circles_suffix, "standardafstandene", "Standardafstandene (GeoJSON)",
          Content::circles_geojson, std::nullopt},
         {ellipses_suffix, "ellipserne", "Ellipserne (GeoJSON)",
          Content::ellipses_geojson, std::nullopt}});
  }
  if (o.csv_file) {
    outputs.push_back(
        {{"--csv", *o.csv_file, true}, "Kilderne (CSV)", Content::sources_csv});
    add_files_beside_csv(outputs, *o.csv_file, Content::sources_csv_types);
    add_layers_beside(
        outputs, *o.csv_file,
        {{centres_suffix, "tyngdepunkterne", "Tyngdepunkterne (CSV)",
          Content::centres_csv, Content::centres_csv_types},
         {circles_suffix, "standardafstandene", "Standardafstandene (CSV)",
          Content::circles_csv, Content::circles_csv_types},
         {ellipses_suffix, "ellipserne", "Ellipserne (CSV)",
          Content::ellipses_csv, Content::ellipses_csv_types}});
  }
  return outputs;
}

// The options of a command line that can run; the help, the version and
// every fault of the command line end the run here, and so does an output
// that refuses writing, before a byte is written.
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
  std::vector<NamedOutput> outputs;
  for (const Output &output : outputs_of(o)) {
    outputs.push_back(output.named);
  }
  if (const std::string conflict = output_name_conflict(outputs, o.data_file);
      !conflict.empty()) {
    output_name_fault(conflict);
  }
  if (const std::string name = read_only_output(outputs); !name.empty()) {
    run_fault("kan ikke skrive " + FaultText::from_file(utf8_of(name)) +
              ": filen er skrivebeskyttet");
  }
  return o;
}

// The data file read, its place where the handlers find it while it reads.
SourceModel read_data_file(const Options &o, RunRegistry &registry,
                           LayoutWarnings &warnings) {
  SourceReader reader{end_with_data_fault};
  SourceModel model = [&] {
    const PlaceInRegistry registered{registry, reader.place()};
    return reader.read(o.data_file, warnings, *find_coordinate_system(o.epsg));
  }();
  const std::size_t m = model.substance_count();
  if (o.substance_given && o.substance > std::max<std::size_t>(m, 1)) {
    command_line_fault("stof " + std::to_string(o.substance) +
                       " findes ikke: filen har " + std::to_string(m) +
                       (m == 1 ? " stof" : " stoffer"));
  }
  return model;
}

// The table, its measures a block of substances at a time, and the
// warnings on standard output; the spreads of all the substances.
std::vector<SubstanceSpread>
write_table(const RunRegistry &registry, const SourceModel &model,
            const Extent &extent, const std::vector<SubstanceCentre> &centres,
            const SinglePrecisionCentre &single, LayoutWarnings &warnings) {
  write_marked_output(table_text(FaultText::from_file(registry.data_file),
                                 extent, centres, single));
  std::vector<SubstanceSpread> spreads;
  spreads.reserve(centres.size());
  for_each_measures_block(model, centres, [&](const MeasuresBlock &block) {
    write_marked_output(measures_text(model, centres, block));
    spreads.insert(spreads.end(), block.spreads.begin(), block.spreads.end());
  });
  for (std::size_t k = 0; k < centres.size(); ++k) {
    const SubstanceSpread &s = spreads[k];
    if (std::string text = centre_between_groups_text(centres[k], s);
        !text.empty()) {
      warnings.note(model.source(s.source).line, s.source + 1, std::move(text));
    }
  }
  write_output("\n");
  if (const std::string text = warnings.text(); !text.empty()) {
    write_output(text);
    write_output("\n");
  }
  return spreads;
}

// Writes one output file and says where it went.
void write_output_file(RunRegistry &registry, const Output &output,
                       const std::function<void(TextSink &)> &write) {
  const std::string &name = output.named.name;
  registry.writing = utf8_of(name);
  const FileOutcome outcome = write_text_file(name, write, registry.temporary);
  registry.writing.clear();
  if (!outcome.ok) {
    run_fault("kan ikke skrive " + FaultText::from_file(utf8_of(name)) + ": " +
              outcome.error_text);
  }
  write_marked_output(std::string{output.written} + " er skrevet i " +
                      FaultText::from_file(utf8_of(name)) + "\n");
}

// Ends the run before a CSV whose table would be mostly empty cells.
void refuse_a_csv_of_empty_cells(const std::string &name,
                                 const SourceModel &model) {
  if (const CsvCells cells = csv_cells(model); !cells.fits()) {
    run_fault("CSV-filen " + FaultText::from_file(utf8_of(name)) +
              " skrives ikke: den ville f\xC3\xA5 " +
              std::to_string(cells.empty) +
              " tomme felter, flere end ti gange filens " +
              std::to_string(cells.values) +
              " v\xC3\xA6rdier (en post B har langt flere v\xC3\xA6rdier end "
              "de andre); GeoJSON-filen har kun kildernes egne v\xC3\xA6rdier");
  }
}

// The map, and the GIS files the options ask for.
void write_files(RunRegistry &registry, const Options &o,
                 const SourceModel &model, const Extent &extent,
                 const std::vector<SubstanceCentre> &centres,
                 const SinglePrecisionCentre &single,
                 const std::vector<SubstanceSpread> &spreads) {
  // The command line takes only the codes the catalogue knows.
  const CoordinateSystem system = *find_coordinate_system(o.epsg);
  const std::string shown_name = utf8_of(last_name_part(o.data_file));
  for (const Output &output : outputs_of(o)) {
    // A GeoJSON layer is named as the file it is written to, as a GIS
    // names it.
    const std::string layer_name =
        name_stem(utf8_of(last_name_part(output.named.name)));
    if (output.content == Content::sources_csv) {
      refuse_a_csv_of_empty_cells(output.named.name, model);
    }
    write_output_file(registry, output, [&](TextSink &sink) {
      switch (output.content) {
      case Content::map:
        write_svg_map(sink, model, extent, centres, spreads, o.substance,
                      shown_name, coordinate_system_name_and_code(system));
        break;
      case Content::sources_geojson:
        write_sources_geojson(sink, model, centres, spreads, layer_name,
                              system);
        break;
      case Content::centres_geojson:
        write_centres_geojson(sink, centres, single, layer_name, system);
        break;
      case Content::circles_geojson:
        write_circles_geojson(sink, centres, spreads, layer_name, system);
        break;
      case Content::ellipses_geojson:
        write_ellipses_geojson(sink, centres, spreads, layer_name, system);
        break;
      case Content::sources_csv:
        write_sources_csv(sink, model, centres, spreads);
        break;
      case Content::sources_csv_types:
        write_sources_csv_types(sink, model);
        break;
      case Content::centres_csv:
        write_centres_csv(sink, centres, single);
        break;
      case Content::centres_csv_types:
        write_centres_csv_types(sink);
        break;
      case Content::circles_csv:
        write_circles_csv(sink, centres, spreads);
        break;
      case Content::circles_csv_types:
        write_circles_csv_types(sink);
        break;
      case Content::ellipses_csv:
        write_ellipses_csv(sink, centres, spreads);
        break;
      case Content::ellipses_csv_types:
        write_ellipses_csv_types(sink);
        break;
      case Content::csv_system:
        sink.out() += wkt1_text(system);
        break;
      }
    });
  }
}

} // namespace

int main(int argc, char **argv) {
  RunRegistry registry;
  install_run_registry(&registry);
  start_process();
  const Options o = options_of(sys::program_arguments(argc, argv));
  registry.data_file = utf8_of(o.data_file);
  LayoutWarnings warnings;
  const SourceModel model = read_data_file(o, registry, warnings);
  const Extent extent = source_extent(model);
  const std::vector<SubstanceCentre> centres = substance_centres(model);
  const SinglePrecisionCentre single = single_precision_centre(model);
  const std::vector<SubstanceSpread> spreads =
      write_table(registry, model, extent, centres, single, warnings);
  write_files(registry, o, model, extent, centres, single, spreads);
  end_run(status_done);
}
