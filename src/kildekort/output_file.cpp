// Writing a text file in chunks through the platform layer.
#include "kildekort/output_file.h"

#include <cstdint>
#include <string>

#include "sys/error_text.h"
#include "sys/file.h"

namespace kildekort {
namespace {

// Writes a text file through the sys layer and turns a system error into a FileOutcome. The
// caller's callback fills a sink, whose chunks go to write_block until one fails. Opening,
// writing, the sink's finish, truncation and closing must come in that order.
FileOutcome failure(sys::SysError error) {
  std::string text = sys::user_error_text(error.code);
  return {false, text.empty() ? "fejl " + std::to_string(error.code)
                              : std::move(text)};
}

} // namespace

FileOutcome write_text_file(const std::string &name,
                            const std::function<void(TextSink &)> &write) {
  const sys::FileStatus status = sys::query_file_status(name.c_str());
  if (status.exists && status.kind == sys::FileKind::directory) {
    return {false, "det er en mappe"};
  }
  const sys::OpenResult opened =
      sys::open_file(name.c_str(), sys::Access::write);
  if (opened.error) {
    return failure(opened.error);
  }
  std::int64_t written = 0;
  sys::SysError error;
  TextSink sink{[&](std::string_view chunk) {
    // A write may take only part of the chunk, so the loop goes on with the rest.
    while (!chunk.empty() && !error) {
      const sys::CountResult r =
          sys::write_block(opened.handle, chunk.data(), chunk.size());
      // A count of 0 without an error becomes error -1; otherwise the loop would never end.
      if (r.error || r.count == 0) {
        error = r.error ? r.error : sys::SysError{-1};
        break;
      }
      written += static_cast<std::int64_t>(r.count);
      chunk.remove_prefix(r.count);
    }
    return !error;
  }};
  write(sink);
  const bool ok = sink.finish();
  if (ok && sys::file_kind(opened.handle) == sys::FileKind::regular) {
    // Cuts off what a longer earlier file held beyond the new text.
    error = sys::truncate_file(opened.handle, written);
  }
  const sys::SysError closed = sys::close_file(opened.handle);
  if (!ok || error) {
    return failure(error);
  }
  if (closed) {
    return failure(closed);
  }
  return {};
}

} // namespace kildekort
