// Task-level file operations of the platform layer. Names follow Windows
// conventions (a backslash separates directories); results are small
// {value, error} structs and no system type shows through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sys {

// What the file system says a name denotes.
enum class FileKind { regular, directory, char_device, pipe, other };

struct FileStatus {
  bool exists{false};
  FileKind kind{FileKind::other};
  bool owner_read{false};  // the owner-read permission bit
  bool owner_write{false}; // the owner-write permission bit
};

// A platform error code (0: no error).
struct SysError {
  int code{0};
  explicit operator bool() const { return code != 0; }
};

// An open file; value-typed so that a unit record can hold it. The value is
// the system's own: a descriptor, or a handle's bits; -1 is no file on every
// system.
struct FileHandle {
  std::intptr_t value{-1};
  bool valid() const { return value != -1; }
};

enum class Access { read, write, read_write };

struct OpenResult {
  FileHandle handle;
  SysError error;
};

struct CountResult {
  std::size_t count{0};
  SysError error;
};

// File status by name; exists is false when the name cannot be queried.
FileStatus query_file_status(const char *name);

// Creates the file empty (truncating an existing one) and closes it again:
// on POSIX systems with permission mode 664 (less the umask), on Windows
// readable and writable. The error is the library's error number;
// failed_at_close tells which step failed.
struct CreateResult {
  SysError error;
  bool failed_at_close{false};
};
CreateResult create_empty_file(const char *name);

// Opens the file with the given access, sharing reading and writing, and
// creates it when missing.
OpenResult open_file(const char *name, Access access);

// Opens the console device (the controlling terminal) for writing; an
// invalid handle when the process has none.
FileHandle open_console_device();

// The kind of an open file.
FileKind file_kind(FileHandle handle);

// One read call of at most count bytes at the current offset.
CountResult read_block(FileHandle handle, char *data, std::size_t count);

// One write call of at most count bytes at the current offset.
CountResult write_block(FileHandle handle, const char *data, std::size_t count);

struct SizeResult {
  std::int64_t size{0};
  SysError error;
};
SizeResult file_size(FileHandle handle);

// Cuts the open file to size bytes in place.
SysError truncate_file(FileHandle handle, std::int64_t size);

SysError close_file(FileHandle handle);

// Who may read a file while it is new: on POSIX systems, whoever a new file
// lets (mode 666 less the umask), or its owner alone (600) until it is given
// a mode of its own (give_file_mode); on Windows the folder decides.
enum class NewFileAccess { usual, owner_only };

// Creates the file for writing, which must not exist yet: the create is
// exclusive, so that no other file is ever opened in its place. On Windows
// it is shared for deleting too, so that another thread may remove it while
// it is open.
OpenResult create_new_file(const char *name,
                           NewFileAccess access = NewFileAccess::usual);

// Whether the error of create_new_file says that the name exists already.
bool names_an_existing_file(SysError error);

// Whether the error says that another program holds the file open, so that
// it cannot be replaced now (a sharing or lock violation on Windows); never
// on POSIX systems, where an open file can be replaced.
bool held_by_another_program(SysError error);

// What of an existing file a file that takes its place keeps: on POSIX
// systems its permission bits, owner and group; known is false when the name
// denotes no file, and on Windows, where a file has no mode of its own (its
// access comes from its folder).
struct FileMode {
  bool known{false};
  std::uint32_t permissions{0}; // the mode's permission bits (07777)
  std::uint64_t owner{0};
  std::uint64_t group{0};
};
FileMode query_file_mode(const char *name);

// Gives the open file the mode's permission bits but the set-user and
// set-group ones and, where the process may set them, its owner and group;
// nothing when the mode is not known.
SysError give_file_mode(FileHandle handle, const FileMode &mode);

// Writes what the open file holds to the disk.
SysError sync_file(FileHandle handle);

// Puts the file from in the place of the name to, replacing the file that
// name denotes, in one step of the file system (from and to in one folder).
// On Windows the step is written through to the disk.
SysError replace_file(const char *from, const char *to);

// Writes the entries of the folder that holds the name to the disk (POSIX;
// on Windows replace_file has done so). A folder the process may not open
// for reading (mode 300) cannot be written so, and gives an error.
SysError sync_folder_of(const char *name);

SysError remove_file(const char *name);

// The name a name leads to once its symbolic links are followed, as far as
// they go: the target in place of a link, also a target that does not exist
// yet; the name itself when it is no link. A relative target counts from
// the link's folder. On Windows, where such links are rare and need a
// privilege to make, the name itself.
//   "kort.svg" -> "kort.svg"; a link "k.svg" to "ud/kort.svg" -> "ud/kort.svg"
std::string final_name(const char *name);

// What a name denotes, after following links, so that two names can be
// told to be one file however they are spelt. An existing file is known by
// its volume and its index on it (device and inode on POSIX, volume serial
// number and file index on Windows); a name that does not exist yet by its
// existing parent folder's identity and its last part (of the name it leads
// to, final_name).
struct FileIdentity {
  enum class Presence {
    exists,  // the name denotes a file: volume, index and kind are set
    missing, // it does not, but its folder does: volume and index are the
             // folder's, last_part the name's last part
    unknown, // neither the name nor its folder can be queried
  };
  Presence presence{Presence::unknown};
  FileKind kind{FileKind::other}; // when it exists
  std::uint64_t volume{0};
  std::uint64_t index{0};
  std::string last_part; // when missing
};

FileIdentity identify_file(const char *name);

// Whether two identities denote one file: the same existing file, or the same
// last part in the same folder (on Windows regardless of case). Unknown ones
// denote no file.
bool same_file(const FileIdentity &a, const FileIdentity &b);

} // namespace sys
