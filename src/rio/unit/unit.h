// The unit record: one connection of a unit number to a file or a standard
// stream, and the operations that connect, open and disconnect it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rio/unit/statement.h"
#include "rio/unit/transfer_buffer.h"
#include "sys/file.h"

namespace rio {

enum class StandardStream { none, input, output, error };
// Unknown is resolved to old or new at connect.
enum class Status { old, new_file, unknown };
enum class Action { read, write, read_write };
enum class Direction { input, output };

struct Unit {
  std::int32_t number{0};
  bool open{false}; // opened by a transfer, until the disconnect
  StandardStream standard{StandardStream::none};
  std::string name; // as connected: without trailing blanks
  Action action{Action::read_write};
  bool first_character_control{false}; // carriage control of console output
  // The status of the name taken at connect: whether it existed and its
  // owner permission bits; its kind is that of the file as opened once it
  // is open.
  sys::FileStatus file_status;
  sys::FileHandle handle; // valid while open
  TransferBuffer buffer;
  // Just after the last byte written, once writing has set it.
  std::optional<std::int64_t> end_of_data;
  // A transfer since the connect has read, or written, the unit. A
  // connection moves data in one direction only; begin_transfer checks it.
  bool read_from{false};
  bool written{false};
  // Indexed by Direction: the unit is open and a transfer in the direction
  // was found permitted since it opened (open_for_transfer), so that the
  // next one begins without more ado. Cleared where what permits it may
  // change: at the connect and the disconnect.
  bool ready_for[2]{false, false};
  StatementScratch scratch; // lent to the statement in progress
};

inline bool &ready_for(Unit &unit, Direction direction) {
  return unit.ready_for[direction == Direction::output ? 1 : 0];
}

// Connects the unit to the file named by the blank-padded field, with status
// "old" or "unknown". A blank field asks for the name on the console.
void connect_unit(std::int32_t number, std::string_view name_field,
                  std::string_view status_keyword, int line);

// Whether a transfer in the direction may start on an open unit without
// more ado: a standard stream, or a file whose status at connect does not
// refuse the direction to its owner (only an existing regular file can).
inline bool transfer_permitted(const Unit &unit, Direction direction) {
  const sys::FileStatus &mode = unit.file_status;
  if (unit.standard != StandardStream::none || !mode.exists ||
      mode.kind != sys::FileKind::regular) {
    return true;
  }
  return direction == Direction::output ? mode.owner_write : mode.owner_read;
}

// Opens the unit at the first transfer of a statement, and reports a file
// that refuses the direction (begin_transfer, in unit_table.h, calls it
// until a transfer in the direction has been found permitted, ready_for).
void open_for_transfer(Unit &unit, Direction direction, int line);

// Disconnects with close status keep: writes out what is buffered and cuts a
// longer file to what was written.
void disconnect_unit(std::int32_t number, int line);

} // namespace rio
