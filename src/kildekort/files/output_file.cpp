// Writing a text file in chunks through the platform layer, beside the old
// file first and then in its place.
#include "kildekort/files/output_file.h"

#include <string>

#include "kildekort/files/output_target.h"
#include "kildekort/text/system_reason.h"
#include "sys/file.h"
#include "sys/process.h"

namespace kildekort {
namespace {

// The temporaries a run tries beside one target before it gives up.
constexpr int most_attempts = 100;

std::string error_text(sys::SysError error) {
  if (sys::held_by_another_program(error)) {
    return "filen er \xC3\xA5"
           "ben i et andet program (fx QGIS eller et regneark); luk den og "
           "pr\xC3\xB8v igen";
  }
  return system_reason(error.code);
}

FileOutcome failure(sys::SysError error) { return {false, error_text(error)}; }

// Writes the chunks of write to the open file; the first error.
sys::SysError write_chunks(sys::FileHandle handle,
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
  return error;
}

// Writes a device or a pipe straight.
FileOutcome write_stream(const std::string &name,
                         const std::function<void(TextSink &)> &write) {
  const sys::OpenResult opened =
      sys::open_file(name.c_str(), sys::Access::write);
  if (opened.error) {
    return failure(opened.error);
  }
  const sys::SysError error = write_chunks(opened.handle, write);
  const sys::SysError closed = sys::close_file(opened.handle);
  return error || closed ? failure(error ? error : closed) : FileOutcome{};
}

// The temporary created, or why not.
struct Created {
  sys::OpenResult opened;
  bool name_too_long{false};
};

// Creates the temporary beside the target under the first name no file
// has, and keeps it in the slot.
Created create_temporary(const OutputTarget &target, sys::NewFileAccess access,
                         TemporaryFile &temporary) {
  const std::uint64_t process = sys::process_id();
  Created created;
  for (int attempt = 0; attempt < most_attempts; ++attempt) {
    if (!temporary.name(temporary_name(target, process, attempt))) {
      created.name_too_long = true;
      return created;
    }
    const sys::StopsHeld held;
    created.opened = sys::create_new_file(temporary.name(), access);
    if (!created.opened.error) {
      temporary.set_exists(true);
      return created;
    }
    if (!sys::names_an_existing_file(created.opened.error)) {
      return created;
    }
  }
  return created;
}

// Writes the open temporary whole, with the mode of the file it replaces,
// onto the disk, and closes it; the first error.
sys::SysError fill_temporary(sys::FileHandle handle, const sys::FileMode &mode,
                             const std::function<void(TextSink &)> &write) {
  sys::SysError error = write_chunks(handle, write);
  if (!error) {
    error = sys::give_file_mode(handle, mode);
  }
  if (!error) {
    error = sys::sync_file(handle);
  }
  const sys::SysError closed = sys::close_file(handle);
  return error ? error : closed;
}

// Puts the filled temporary in the target's place, or removes it when it
// could not be filled or moved; then writes the folder to the disk where it
// can.
sys::SysError settle_temporary(const OutputTarget &target, sys::SysError error,
                               TemporaryFile &temporary) {
  {
    const sys::StopsHeld held;
    if (!error) {
      error = sys::replace_file(temporary.name(), target.final_name.c_str());
    }
    if (error) {
      sys::remove_file(temporary.name());
    }
    temporary.set_exists(false);
  }
  if (!error) {
    // Subtle: the file is whole in its place now; a folder that cannot be
    // written to the disk (one its owner may not read) leaves that to the
    // system, as every program's files there.
    (void)sys::sync_folder_of(target.final_name.c_str());
  }
  return error;
}

} // namespace

FileOutcome write_text_file(const std::string &name,
                            const std::function<void(TextSink &)> &write,
                            TemporaryFile &temporary) {
  const OutputTarget target = output_target(name);
  if (target.directory) {
    return {false, "det er en mappe"};
  }
  if (target.stream) {
    return write_stream(name, write);
  }
  const sys::FileMode mode = sys::query_file_mode(target.final_name.c_str());
  // A file replaced keeps its mode; its temporary is the owner's alone until
  // it has it.
  const Created created = create_temporary(
      target,
      mode.known ? sys::NewFileAccess::owner_only : sys::NewFileAccess::usual,
      temporary);
  if (created.name_too_long) {
    return {false, "navnet er for langt"};
  }
  if (created.opened.error) {
    return failure(created.opened.error);
  }
  const sys::SysError error = settle_temporary(
      target, fill_temporary(created.opened.handle, mode, write), temporary);
  return error ? failure(error) : FileOutcome{};
}

} // namespace kildekort
