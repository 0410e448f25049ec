// Which file an output's name denotes.
#include "kildekort/files/output_target.h"

namespace kildekort {

OutputTarget output_target(const std::string &name) {
  OutputTarget target;
  target.identity = sys::identify_file(name.c_str());
  const bool exists =
      target.identity.presence == sys::FileIdentity::Presence::exists;
  target.stream =
      exists && (target.identity.kind == sys::FileKind::char_device ||
                 target.identity.kind == sys::FileKind::pipe);
  target.directory = exists && target.identity.kind == sys::FileKind::directory;
  if (!target.stream && !target.directory) {
    target.final_name = sys::final_name(name.c_str());
    target.temporary = target.final_name + ".lock";
  }
  return target;
}

} // namespace kildekort
