// Scanned values and their faults as short texts, as the value tests of
// free-format input write what they expect.
#pragma once

#include <string>

#include "rio/list/value_scanner.h"

namespace pv_test {

// A fault as text: its kind, @ where it stands, its character between
// apostrophes, "in count" and the count's and star's columns (cC*S).
inline std::string described(const rio::ReadFault &f) {
  static constexpr const char *kinds[] = {"none",
                                          "delimiter",
                                          "parenthesis",
                                          "leading star",
                                          "count not positive",
                                          "invalid character",
                                          "integer range",
                                          "real range",
                                          "character for number",
                                          "number for character"};
  std::string d = kinds[static_cast<int>(f.kind)];
  d += "@" + std::to_string(f.at);
  if (f.kind == rio::ReadFaultKind::invalid_character) {
    d += " '" + std::string{f.character} + "'";
  }
  if (f.in_count) {
    d += " in count";
  }
  if (f.counted) {
    d += " c" + std::to_string(f.count_column) + "*" +
         std::to_string(f.star_column);
  }
  return d;
}

// One scanned or taken value as text: u (undelimited), d (delimited),
// n (null), s (slash), e (end of record), b (blank record) or f (fault, then
// the fault); the text between apostrophes; @column; xR for a repeat count
// R above 1; + for a delimited value that went on over a record end; j for
// a value joined from pieces; h for a value a count handed on.
inline std::string described(const rio::ScannedValue &v) {
  if (v.kind == rio::ValueKind::fault) {
    return "f " + described(*v.fault) + (v.handed_on ? "h" : "");
  }
  static constexpr char kinds[] = {'u', 'd', 'n', 's', 'e', 'f', 'b'};
  std::string d{kinds[static_cast<int>(v.kind)]};
  if (v.kind == rio::ValueKind::undelimited ||
      v.kind == rio::ValueKind::delimited) {
    d += "'" + std::string{v.text} + "'";
  }
  d += "@" + std::to_string(v.column);
  if (v.repeat != 1) {
    d += "x" + std::to_string(v.repeat);
  }
  if (v.past_record_end) {
    d += "+";
  }
  if (v.joined != nullptr) {
    d += "j";
  }
  if (v.handed_on) {
    d += "h";
  }
  return d;
}

} // namespace pv_test
