// The same-file rule of the outputs.
#include "kildekort/files/output_names.h"

#include "kildekort/files/file_names.h"
#include "kildekort/files/output_target.h"
#include "kildekort/text/utf8_text.h"

namespace kildekort {
namespace {

// The output as the user knows it: "--svg kort.svg", "kortet punkter.svg".
std::string shown(const NamedOutput &o) {
  return o.what + " " + utf8_of(o.name);
}

} // namespace

FilesBesideCsv files_beside_csv(const std::string &csv_file) {
  // Whether the name is a stream is asked of the file system at the time of the call; a name that
  // does not exist yet counts as a file and gets both companions.
  if (output_target(csv_file).stream) {
    return {};
  }
  return {name_beside(csv_file, ".csvt"), name_beside(csv_file, ".prj")};
}

std::string layer_beside(const std::string &sources_file,
                         std::string_view suffix) {
  if (output_target(sources_file).stream) {
    return {};
  }
  return name_with_suffix(sources_file, suffix);
}

std::string output_name_conflict(const std::vector<NamedOutput> &outputs,
                                 const std::string &data_file) {
  // targets[i] belongs to outputs[i]. Each name is resolved once here, before the pairs are
  // compared.
  std::vector<OutputTarget> targets;
  for (const NamedOutput &o : outputs) {
    targets.push_back(output_target(o.name));
  }
  const sys::FileIdentity data = sys::identify_file(data_file.c_str());
  // When the data file is not there, this comparison is skipped and the outputs are checked only
  // against each other.
  const bool data_exists = data.presence == sys::FileIdentity::Presence::exists;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const NamedOutput &o = outputs[i];
    // This test stands before the one that lets devices through, so a device that is also the data
    // file is still refused.
    if (data_exists && sys::same_file(targets[i].identity, data)) {
      // The map's name can be made from the data file's: name_beside turns "punkter.svg" with
      // ".svg" into "punkter.svg" again. The user typed no option for it, so the message says
      // which one to give.
      if (!o.named && o.what == "kortet") {
        return "kortets navn " + utf8_of(o.name) + " er datafilens eget: giv " +
               "--svg FIL med et andet navn";
      }
      return shown(o) + " er datafilen " + utf8_of(data_file) +
             ", som ikke overskrives";
    }
    // A device (/dev/null, NUL) takes any number of outputs; a pipe would
    // interleave them.
    if (targets[i].stream && !targets[i].pipe) {
      continue;
    }
    // Looking only at earlier outputs tests each pair once and keeps an output from being compared
    // with itself; the message names the earlier one first.
    for (std::size_t j = 0; j < i; ++j) {
      if (sys::same_file(targets[i].identity, targets[j].identity)) {
        return shown(outputs[j]) + " og " + shown(o) + " er den samme fil";
      }
    }
  }
  return {};
}

std::string read_only_output(const std::vector<NamedOutput> &outputs) {
  for (const NamedOutput &o : outputs) {
    // Folders, streams and names that do not exist yet leave read_only false, so they are passed
    // over here.
    if (output_target(o.name).read_only) {
      return o.name;
    }
  }
  return {};
}

} // namespace kildekort
