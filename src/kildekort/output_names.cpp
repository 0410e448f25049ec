// The same-file rule of the outputs.
#include "kildekort/output_names.h"

#include <vector>

#include "kildekort/utf8_text.h"
#include "sys/file.h"

namespace kildekort {
namespace {

// Finds outputs whose names denote the data file or one another, and names the files written
// beside a CSV. output_name_conflict first gathers the outputs, each with its file identity, then
// compares each with the data file and with those gathered before it. The first clash in that
// order is the one returned.
struct Output {
  std::string what; // "--svg", or what a name the user did not give is for
  std::string name;
  bool named{true}; // the user gave the name after the option what
  sys::FileIdentity identity;
};

// The output as the user knows it: "--svg kort.svg", "kortet punkter.svg".
std::string shown(const Output &o) { return o.what + " " + utf8_of(o.name); }

// A name that does not exist yet is not exempt, so it is still compared.
bool exempt(const sys::FileIdentity &identity) {
  return identity.presence == sys::FileIdentity::Presence::exists &&
         (identity.kind == sys::FileKind::char_device ||
          identity.kind == sys::FileKind::pipe);
}

} // namespace

FilesBesideCsv files_beside_csv(const std::string &csv_file) {
  if (exempt(sys::identify_file(csv_file.c_str()))) {
    return {};
  }
  return {name_beside(csv_file, ".csvt"), name_beside(csv_file, ".prj")};
}

std::string output_name_conflict(const Options &options) {
  std::vector<Output> outputs;
  auto add = [&](std::string what, const std::string &name, bool named) {
    outputs.push_back(
        {std::move(what), name, named, sys::identify_file(name.c_str())});
  };
  // The map is always an output: without --svg its default name is checked too, under the word
  // "kortet".
  add(options.svg_given ? "--svg" : "kortet", options.svg_file,
      options.svg_given);
  if (options.geojson_file) {
    add("--geojson", *options.geojson_file, true);
  }
  if (options.csv_file) {
    add("--csv", *options.csv_file, true);
    const FilesBesideCsv beside = files_beside_csv(*options.csv_file);
    // files_beside_csv gives both names or neither, so testing one is enough.
    if (!beside.types.empty()) {
      add("kolonnetyperne", beside.types, false);
      add("koordinatsystemet", beside.system, false);
    }
  }
  const sys::FileIdentity data = sys::identify_file(options.data_file.c_str());
  const bool data_exists = data.presence == sys::FileIdentity::Presence::exists;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const Output &o = outputs[i];
    if (exempt(o.identity)) {
      continue;
    }
    if (data_exists && sys::same_file(o.identity, data)) {
      // A default map name was not typed by the user, so the message tells how to choose another.
      if (!o.named && o.what == "kortet") {
        return "kortets navn " + utf8_of(o.name) + " er datafilens eget: giv " +
               "--svg FIL med et andet navn";
      }
      return shown(o) + " er datafilen " + utf8_of(options.data_file) +
             ", som ikke overskrives";
    }
    // Looking only backwards compares each pair once: with --svg a.svg --csv a.svg the clash is
    // found at i = 1, j = 0, the map named first.
    for (std::size_t j = 0; j < i; ++j) {
      if (sys::same_file(o.identity, outputs[j].identity)) {
        return shown(outputs[j]) + " og " + shown(o) + " er den samme fil";
      }
    }
  }
  return {};
}

} // namespace kildekort
