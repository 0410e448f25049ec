// A plain model of finding free-format values, for checking the value
// scanner: whole records held as strings, looked at one byte at a time, with
// every rule written out as it reads, and nothing shared with the scanner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv_model {

enum class Kind { integer, real, character };

enum class Found { undelimited, delimited, null, slash, end_of_record };

// The diagnostics the model predicts, by number.
enum class Fault {
  none = 0,
  end_of_file = 21,
  integer_out_of_range = 171,
  invalid_character = 173,
  real_out_of_range = 176,
  character_constant_given = 182,
  invalid_complex_constant = 184,
  invalid_repeat_count = 185,
};

struct Value {
  Found found{Found::end_of_record};
  std::string text; // the whole value (delimited: inside, pairs as one)
  std::uint64_t column{0};
  std::int64_t repeat{1};
  bool past_record_end{false};
  Fault fault{Fault::none}; // when set, the rest is of no meaning
  char fault_character{0};  // the character of a 173
};

// The records of a file: each runs up to its first CR or LF; it ends at the
// next LF, and whatever stands between a lone CR and that LF is lost. A last
// line without a line end is a record too.
inline std::vector<std::string> split_records(std::string_view file) {
  std::vector<std::string> records;
  std::size_t at = 0;
  while (at < file.size()) {
    std::string record;
    while (at < file.size() && file[at] != '\r' && file[at] != '\n') {
      record += file[at];
      ++at;
    }
    while (at < file.size() && file[at] != '\n') {
      ++at;
    }
    if (at < file.size()) {
      ++at; // the LF
    }
    records.push_back(record);
  }
  return records;
}

// The integer a text spells, by the rules for integer values: signs and
// zeros before the first nonzero digit ('-' makes it negative), then digits
// alone; more than ten digits, or ten above 2147483647 (2147483648 when
// negative), is out of range. Sets fault and fault_character.
inline std::int64_t integer_of(const std::string &text, Fault &fault,
                               char &fault_character) {
  bool negative = false;
  std::size_t at = 0;
  while (at < text.size() && !(text[at] >= '1' && text[at] <= '9')) {
    const char c = text[at];
    if (c == '-') {
      negative = true;
    } else if (c != '+' && c != '0') {
      fault = Fault::invalid_character;
      fault_character = c;
      return 0;
    }
    ++at;
  }
  std::string digits;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (!(c >= '0' && c <= '9')) {
      fault = Fault::invalid_character;
      fault_character = c;
      return 0;
    }
    digits += c;
  }
  if (digits.empty()) {
    return 0;
  }
  const std::string limit = negative ? "2147483648" : "2147483647";
  if (digits.size() > 10 || (digits.size() == 10 && digits > limit)) {
    fault = Fault::integer_out_of_range;
    return 0;
  }
  const std::int64_t magnitude = std::stoll(digits);
  return negative ? -magnitude : magnitude;
}

// Reading values from the records, one item at a time.
class Reader {
public:
  explicit Reader(std::vector<std::string> records)
      : records_(std::move(records)) {}

  // The statement's first record; false at end of file.
  bool start() { return record_ < records_.size(); }

  // The next value for an item of the kind, as the scanner hands it over:
  // it stops at the end of a record.
  Value next(Kind kind) {
    for (;;) {
      const std::string &r = records_[record_];
      if (cursor_ == r.size()) {
        return mark(Found::end_of_record, cursor_);
      }
      const char c = r[cursor_];
      if (c == ' ' || c == '\t') {
        ++cursor_;
        continue;
      }
      if (c == ',') {
        ++cursor_;
        if (comma_null_) {
          return mark(Found::null, cursor_ - 1);
        }
        comma_null_ = true;
        continue;
      }
      comma_null_ = false;
      return value_here(kind, false, 1);
    }
  }

  // Goes on to the next record; false at end of file.
  bool next_record() {
    ++record_;
    cursor_ = 0;
    return record_ < records_.size();
  }

private:
  Value mark(Found found, std::size_t column) {
    Value v;
    v.found = found;
    v.column = column;
    return v;
  }

  static Value fault(Fault which) {
    Value v;
    v.fault = which;
    return v;
  }

  bool is_blank(char c) const { return c == ' ' || c == '\t'; }

  // The value that starts at the cursor (no blank, TAB or comma there).
  Value value_here(Kind kind, bool after_count, std::int64_t repeat) {
    const std::string &r = records_[record_];
    const char c = r[cursor_];
    const bool character = kind == Kind::character;
    if (c == '/') {
      Value v = mark(Found::slash, cursor_);
      ++cursor_;
      v.repeat = repeat;
      return v;
    }
    if (c == '\'' || c == '"') {
      if (!character) {
        return fault(Fault::character_constant_given);
      }
      return delimited(repeat);
    }
    if (!character && c == '(') {
      return fault(Fault::invalid_complex_constant);
    }
    if (!character && c == '*') {
      return fault(Fault::invalid_repeat_count);
    }
    return undelimited(kind, after_count, repeat);
  }

  Value undelimited(Kind kind, bool after_count, std::int64_t repeat) {
    const std::string &r = records_[record_];
    const std::size_t start = cursor_;
    std::string text;
    bool star_may_count = !after_count;
    while (cursor_ < r.size()) {
      const char c = r[cursor_];
      if (c == ' ' || c == '\t' || c == ',' || c == '/') {
        break;
      }
      if (c == '*' && star_may_count) {
        star_may_count = false;
        bool digits_alone = !text.empty();
        for (char t : text) {
          digits_alone = digits_alone && t >= '0' && t <= '9';
        }
        if (kind != Kind::character || digits_alone) {
          ++cursor_;
          return after_repeat_count(kind, text);
        }
      }
      text += c;
      ++cursor_;
    }
    Value v = mark(Found::undelimited, start);
    v.text = text;
    v.repeat = repeat;
    return v;
  }

  Value after_repeat_count(Kind kind, const std::string &count) {
    Value v;
    const std::int64_t r = integer_of(count, v.fault, v.fault_character);
    if (v.fault != Fault::none) {
      return v;
    }
    if (r <= 0) {
      return fault(Fault::invalid_repeat_count);
    }
    const std::string &record = records_[record_];
    if (cursor_ == record.size() || is_blank(record[cursor_]) ||
        record[cursor_] == ',') {
      Value null = mark(Found::null, cursor_);
      null.repeat = r;
      if (cursor_ < record.size() && is_blank(record[cursor_])) {
        ++cursor_;
      }
      return null;
    }
    return value_here(kind, true, r);
  }

  Value delimited(std::int64_t repeat) {
    const char d = records_[record_][cursor_];
    Value v = mark(Found::delimited, cursor_);
    v.repeat = repeat;
    ++cursor_;
    for (;;) {
      const std::string &r = records_[record_];
      if (cursor_ == r.size()) {
        if (!next_record()) {
          return fault(Fault::end_of_file);
        }
        v.past_record_end = true;
        continue;
      }
      const char c = r[cursor_];
      ++cursor_;
      if (c != d) {
        v.text += c;
        continue;
      }
      if (cursor_ < r.size() && r[cursor_] == d) {
        v.text += d;
        ++cursor_;
        continue;
      }
      return v;
    }
  }

  std::vector<std::string> records_;
  std::size_t record_{0};
  std::size_t cursor_{0};
  bool comma_null_{true};
};

} // namespace pv_model
