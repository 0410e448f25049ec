// Writing a text file in chunks through the platform layer, beside the old
// file first and then in its place.
#include "kildekort/files/output_file.h"

#include <string>

#include "kildekort/files/output_target.h"
#include "sys/error_text.h"
#include "sys/file.h"

namespace kildekort {
namespace {

std::string error_text(sys::SysError error) {
  std::string text = sys::user_error_text(error.code);
  return text.empty() ? "fejl " + std::to_string(error.code) : text;
}

FileOutcome failure(sys::SysError error) { return {false, error_text(error)}; }

// Writes the chunks of write to the open file and closes it; the first error.
sys::SysError write_and_close(sys::FileHandle handle,
                              const std::function<void(TextSink &)> &write) {
  sys::SysError error;
  TextSink sink{[&](std::string_view chunk) {
    while (!chunk.empty() && !error) {
      const sys::CountResult r =
          sys::write_block(handle, chunk.data(), chunk.size());
      if (r.error || r.count == 0) {
        error = r.error ? r.error : sys::SysError{-1};
        break;
      }
      chunk.remove_prefix(r.count);
    }
    return !error;
  }};
  write(sink);
  sink.finish();
  const sys::SysError closed = sys::close_file(handle);
  return error ? error : closed;
}

} // namespace

FileOutcome write_text_file(const std::string &name,
                            const std::function<void(TextSink &)> &write) {
  const OutputTarget target = output_target(name);
  if (target.directory) {
    return {false, "det er en mappe"};
  }
  if (target.stream) {
    const sys::OpenResult opened =
        sys::open_file(name.c_str(), sys::Access::write);
    if (opened.error) {
      return failure(opened.error);
    }
    const sys::SysError error = write_and_close(opened.handle, write);
    return error ? failure(error) : FileOutcome{};
  }
  const std::string &lock = target.temporary;
  const sys::OpenResult opened = sys::create_new_file(lock.c_str());
  if (opened.error) {
    const sys::FileIdentity held = sys::identify_file(lock.c_str());
    if (held.presence == sys::FileIdentity::Presence::exists) {
      // Subtle: another run writes the file, or one that failed left its
      // lock; which one, only the user can tell.
      return {false, lock + " findes: et andet kildekort skriver filen, eller "
                            "en tidligere k\xC3\xB8rsel er afbrudt (slet den)"};
    }
    return failure(opened.error);
  }
  sys::SysError error = write_and_close(opened.handle, write);
  if (!error) {
    error = sys::replace_file(lock.c_str(), target.final_name.c_str());
  }
  if (error) {
    sys::remove_file(lock.c_str());
    return failure(error);
  }
  return {};
}

} // namespace kildekort
