// The take of free-format input: the repeat hand-on.
#include "rio/list/value_take.h"

#include <cstdint>
#include <limits>

#include "rio/number/joined_value.h"
#include "rio/unit/unit.h"
#include "sys/internal_check.h"

namespace rio {

void keep_for_repetition(FreeRead &read, ItemKind kind,
                         const ScannedValue &value) {
  PV_CHECK(value.repeat > 1);
  // The take that scanned the value has already given it once, so "3*7" leaves 2 here.
  read.repeat_left = value.repeat - 1;
  read.kept_kind = value.kind;
  read.kept_column = value.column;
  // A null value has no text to keep; taken_without_scan returns before it uses the scratch, which
  // may still hold an older value.
  if (value.kind == ValueKind::null) {
    read.last = FreeRead::Last::null;
    return;
  }
  // The first item's kind decides for undelimited text: "2*5" taken by a character item is kept as
  // character, so an integer item next gets character_for_number.
  read.last = value.kind == ValueKind::delimited || kind == ItemKind::character
                  ? FreeRead::Last::character
                  : FreeRead::Last::numeric;
  JoinedValue &kept = read.unit->scratch.repeated;
  if (value.joined != nullptr) {
    kept = *value.joined;
  } else {
    kept.clear();
    kept.append(value.text.data(), value.text.size());
  }
}

void note_slash(FreeRead &read) {
  read.slash_seen = true;
  read.repeat_left = std::numeric_limits<std::int64_t>::max();
}

ScannedValue taken_without_scan(FreeRead &read, ItemKind kind) {
  // Tested before the count is touched, so the largest value set by note_slash never runs down.
  if (read.slash_seen) {
    ScannedValue slash;
    slash.kind = ValueKind::slash;
    return slash;
  }
  PV_CHECK(read.repeat_left > 0);
  --read.repeat_left;
  const JoinedValue &kept = read.unit->scratch.repeated;
  ScannedValue value;
  value.kind = read.kept_kind;
  value.column = read.kept_column;
  value.handed_on = true;
  if (read.last == FreeRead::Last::null) {
    return value;
  }
  const bool to_character = kind == ItemKind::character;
  if ((read.last == FreeRead::Last::character) != to_character) {
    read.fault = ReadFault{};
    read.fault.kind = to_character ? ReadFaultKind::number_for_character
                                   : ReadFaultKind::character_for_number;
    read.fault.at = value.column;
    value.kind = ValueKind::fault;
    // Points into read, so the fault is valid only while that statement's state lives.
    value.fault = &read.fault;
    return value;
  }
  value.text = kept.kept();
  // Points at the unit's scratch, which the next keep_for_repetition with a non-null value
  // overwrites.
  value.joined = &kept;
  return value;
}

} // namespace rio
