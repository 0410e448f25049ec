// The same-file rule of the outputs.
#include "kildekort/output_names.h"

#include <vector>

#include "kildekort/utf8_text.h"
#include "sys/file.h"

namespace kildekort {
namespace {

struct Output {
  std::string option; // "--svg", or empty for the map beside the data file
  std::string name;
  sys::FileIdentity identity;
};

// The output as the user named it: "--svg kort.svg", or the map's own name.
std::string shown(const Output &o) {
  return o.option.empty() ? "kortet " + utf8_of(o.name)
                          : o.option + " " + utf8_of(o.name);
}

bool exempt(const sys::FileIdentity &identity) {
  return identity.presence == sys::FileIdentity::Presence::exists &&
         (identity.kind == sys::FileKind::char_device ||
          identity.kind == sys::FileKind::pipe);
}

} // namespace

std::string output_name_conflict(const Options &options) {
  std::vector<Output> outputs;
  auto add = [&](std::string option, const std::string &name) {
    outputs.push_back(
        {std::move(option), name, sys::identify_file(name.c_str())});
  };
  add(options.svg_given ? "--svg" : "", options.svg_file);
  if (options.geojson_file) {
    add("--geojson", *options.geojson_file);
  }
  if (options.csv_file) {
    add("--csv", *options.csv_file);
  }
  const sys::FileIdentity data = sys::identify_file(options.data_file.c_str());
  const bool data_exists = data.presence == sys::FileIdentity::Presence::exists;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const Output &o = outputs[i];
    if (exempt(o.identity)) {
      continue;
    }
    if (data_exists && sys::same_file(o.identity, data)) {
      if (o.option.empty()) {
        return "kortets navn " + utf8_of(o.name) + " er datafilens eget: giv " +
               "--svg FIL med et andet navn";
      }
      return shown(o) + " er datafilen " + utf8_of(options.data_file) +
             ", som ikke overskrives";
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (sys::same_file(o.identity, outputs[j].identity)) {
        return shown(outputs[j]) + " og " + shown(o) + " er den samme fil";
      }
    }
  }
  return {};
}

} // namespace kildekort
