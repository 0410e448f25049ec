// Which file an output's name denotes.
#include "kildekort/files/output_target.h"

#include "kildekort/text/utf8_text.h"

namespace kildekort {

OutputTarget output_target(const std::string &name) {
  OutputTarget target;
  target.identity = sys::identify_file(name.c_str());
  // The kind is used only together with exists, so a missing name is treated as an ordinary file
  // to be created.
  const bool exists =
      target.identity.presence == sys::FileIdentity::Presence::exists;
  const sys::FileKind kind = target.identity.kind;
  target.pipe = exists && kind == sys::FileKind::pipe;
  target.stream = target.pipe || (exists && kind == sys::FileKind::char_device);
  target.directory = exists && kind == sys::FileKind::directory;
  // For a stream or a folder final_name stays empty, so callers must sort these out before they
  // use it or call temporary_name.
  if (!target.stream && !target.directory) {
    target.final_name = sys::final_name(name.c_str());
    if (exists && kind == sys::FileKind::regular) {
      target.read_only =
          !sys::query_file_status(target.final_name.c_str()).owner_write;
    }
  }
  return target;
}

std::string temporary_name(const OutputTarget &target, std::uint64_t process,
                           int attempt) {
  // The tail is never shortened, as it is what tells processes and attempts apart. Process 4711,
  // attempt 0 gives ".4711-0.tmp", 11 bytes, so a last part of up to 244 bytes is kept whole.
  const std::string tail =
      "." + std::to_string(process) + "-" + std::to_string(attempt) + ".tmp";
  const std::string &name = target.final_name;
  const std::size_t part = name.find_last_of("/\\") + 1; // 0 for none
  // Counts the last part alone, because the limit applies to that and not to the directories
  // before it.
  std::size_t kept = name.size() - part;
  if (kept + tail.size() > longest_name_part) {
    // A name near the system's limit: its temporary shortened, on a
    // character's boundary.
    kept = complete_utf8_length(
        std::string_view{name}.substr(part, longest_name_part - tail.size()));
  }
  return name.substr(0, part + kept) + tail;
}

} // namespace kildekort
