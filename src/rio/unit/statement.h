// The state of one transfer statement, from its begin to its end, and the
// storage a unit lends to it.
#pragma once

#include <cstddef>
#include <string>

#include "rio/number/joined_value.h"
#include "rio/number/plain_number.h"
#include "rio/unit/transfer_buffer.h"

namespace rio {

struct Unit;

// A value joined from pieces keeps as many bytes as the buffer holds a
// record's piece.
static_assert(JoinedValue::kept_capacity == transfer_buffer_size);

// A value anywhere in the buffer, or in the kept bytes, may be converted by
// the plain paths, which read past its end.
static_assert(transfer_buffer_slack >= plain_read_past_end);
static_assert(JoinedValue::kept_slack >= plain_read_past_end);

// A window into the transfer buffer: the part of the current record that is
// there now. It stays valid until the next call on the unit.
struct Piece {
  const char *data{nullptr};
  std::size_t length{0};
  bool complete{true}; // the piece reaches the end of its record
};

// What a statement gathers beyond the record in the buffer. The unit holds
// it, so that a statement allocates nothing of its own; only the statement
// in progress uses it.
struct StatementScratch {
  JoinedValue joined;   // a value assembled from several pieces
  JoinedValue repeated; // the value a repeat count hands on
  std::string record;   // the record a formatted write is building
};

// A transfer statement in progress: begin_transfer makes one, and it is gone
// when the statement ends. Nothing of it outlives the statement.
struct Statement {
  Unit *unit{nullptr};
  int line{0};           // the statement line that diagnostics name
  Piece piece;           // the current piece of the current record (input)
  std::size_t cursor{0}; // next byte of the piece not yet examined
};

} // namespace rio
