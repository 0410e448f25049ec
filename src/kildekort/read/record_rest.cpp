// The values left on a record, counted a byte at a time, so that a record of
// any length is counted in a few bytes of state.
#include "kildekort/read/record_rest.h"

#include <limits>

#include "rio/list/value_scanner.h"
#include "rio/unit/records.h"

namespace kildekort {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_delimiter(char c) { return c == '\'' || c == '"'; }

// Counts the values of a text handed on in pieces: the state between two
// bytes is where the last one left the value rules.
class ValueCounter {
public:
  // Takes the next bytes; false once a slash has ended the values.
  // Subtle: the bytes that only go on a value (or blanks between values) are
  // passed over in a loop of their own, so that a byte costs a compare.
  bool take(std::string_view bytes) {
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
      p = pass_over(p, end);
      if (p == end) {
        break;
      }
      if (!step(*p++)) {
        return false;
      }
    }
    return true;
  }

  // The count once the text has ended.
  std::uint64_t finish() {
    switch (state_) {
    case State::between:
      break;
    case State::undelimited:
    case State::delimited:
    case State::closed_or_doubled:
      add(1);
      break;
    case State::counted:
      add(repeat_); // r* at the end: r null values
      break;
    case State::counted_value:
    case State::counted_delimited:
    case State::counted_closed_or_doubled:
      add(repeat_);
      break;
    }
    state_ = State::between;
    return values_;
  }

private:
  enum class State {
    between,           // looking for the next value
    undelimited,       // in an undelimited value
    delimited,         // in a delimited value
    closed_or_doubled, // just after its delimiter: closed, or doubled
    counted,           // just after a count's asterisk
    counted_value,     // in the undelimited value a count repeats
    counted_delimited, // in the delimited value a count repeats
    counted_closed_or_doubled,
  };

  static bool ends_undelimited(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '/' || c == '*';
  }

  // The digits of an undelimited value that may still be a count.
  void add_digit(char c) {
    repeat_ = repeat_ * 10 + static_cast<std::uint64_t>(c - '0');
    overflowed_ = overflowed_ || repeat_ > largest_count;
    if (overflowed_) {
      repeat_ = 0;
    }
  }

  // The first byte from p on that the state must look at.
  const char *pass_over(const char *p, const char *end) {
    switch (state_) {
    case State::between:
      while (p < end && (*p == ' ' || *p == '\t')) {
        ++p;
      }
      return p;
    case State::undelimited:
      for (; p < end && all_digits_; ++p) {
        if (!is_digit(*p)) {
          if (ends_undelimited(*p)) {
            return p;
          }
          all_digits_ = false;
        } else {
          add_digit(*p);
        }
      }
      [[fallthrough]];
    case State::counted_value:
      while (p < end && !ends_undelimited(*p)) {
        ++p;
      }
      return p;
    case State::delimited:
    case State::counted_delimited:
      while (p < end && *p != delimiter_) {
        ++p;
      }
      return p;
    default:
      return p;
    }
  }

  void add(std::uint64_t values) {
    values_ = values > std::numeric_limits<std::uint64_t>::max() - values_
                  ? std::numeric_limits<std::uint64_t>::max()
                  : values_ + values;
  }

  // What a byte does; false at a slash that ends the values.
  bool step(char c) {
    switch (state_) {
    case State::between:
      return begin(c);
    case State::undelimited:
      return undelimited(c);
    case State::delimited:
    case State::counted_delimited:
      if (c == delimiter_) {
        state_ = state_ == State::delimited ? State::closed_or_doubled
                                            : State::counted_closed_or_doubled;
      }
      return true;
    case State::closed_or_doubled:
    case State::counted_closed_or_doubled: {
      const bool counted = state_ == State::counted_closed_or_doubled;
      if (c == delimiter_) {
        state_ = counted ? State::counted_delimited : State::delimited;
        return true;
      }
      add(counted ? repeat_ : 1);
      state_ = State::between;
      return begin(c);
    }
    case State::counted:
      return after_count(c);
    case State::counted_value:
      if (is_blank(c) || c == ',' || c == '/') {
        add(repeat_);
        state_ = State::between;
        return begin(c);
      }
      return true;
    }
    return true;
  }

  // A byte while looking for a value.
  bool begin(char c) {
    if (is_blank(c)) {
      return true;
    }
    if (c == ',') {
      // A comma after a value separates; one after it is a null value.
      if (comma_null_) {
        add(1);
      }
      comma_null_ = true;
      return true;
    }
    if (c == '/') {
      return false;
    }
    comma_null_ = false;
    if (is_delimiter(c)) {
      delimiter_ = c;
      state_ = State::delimited;
      return true;
    }
    state_ = State::undelimited;
    all_digits_ = is_digit(c);
    overflowed_ = false;
    repeat_ = is_digit(c) ? static_cast<std::uint64_t>(c - '0') : 0;
    return true;
  }

  // A byte of an undelimited value that may still be a count.
  bool undelimited(char c) {
    if (is_blank(c) || c == ',' || c == '/') {
      add(1);
      state_ = State::between;
      return begin(c);
    }
    if (c == '*' && all_digits_) {
      // The count a value could have; one no value could have counts one.
      repeat_ = repeat_ == 0 || overflowed_ ? 1 : repeat_;
      overflowed_ = false;
      state_ = State::counted;
      return true;
    }
    if (c == '*') {
      // An ordinary asterisk: the value goes on, no count in it.
      state_ = State::counted_value;
      repeat_ = 1;
      return true;
    }
    if (all_digits_ && is_digit(c)) {
      add_digit(c);
      return true;
    }
    all_digits_ = false;
    return true;
  }

  // The byte after a count's asterisk: a null value, the slash, or the
  // value the count repeats.
  bool after_count(char c) {
    if (is_blank(c) || c == ',') {
      // r*: a null value r times; a comma after it separates.
      add(repeat_);
      state_ = State::between;
      return c == ',' ? (comma_null_ = true, true) : true;
    }
    if (c == '/') {
      state_ = State::between; // "r*/": the slash ends the values
      return false;
    }
    if (is_delimiter(c)) {
      delimiter_ = c;
      state_ = State::counted_delimited;
      return true;
    }
    state_ = State::counted_value;
    return true;
  }

  static constexpr std::uint64_t largest_count =
      std::numeric_limits<std::int32_t>::max();

  State state_{State::between};
  bool comma_null_{false}; // the values before have been a value
  char delimiter_{'\''};
  bool all_digits_{false};  // the undelimited value has digits alone so far
  bool overflowed_{false};  // its digits are more than a count holds
  std::uint64_t repeat_{0}; // the count's value, or its digits' so far
  std::uint64_t values_{0};
};

} // namespace

std::uint64_t count_values(std::string_view text) {
  ValueCounter counter;
  counter.take(text);
  return counter.finish();
}

std::uint64_t count_rest_of_record(rio::FreeRead &read) {
  ValueCounter counter;
  bool going_on = counter.take(std::string_view{
      read.piece.data + read.cursor, read.piece.length - read.cursor});
  while (!read.piece.complete) {
    read.cursor = read.piece.length;
    read.record_offset += read.piece.length;
    read.window_start = rio::no_window;
    rio::fetch_record_piece(read);
    if (going_on) {
      going_on = counter.take({read.piece.data, read.piece.length});
    }
  }
  read.cursor = read.piece.length;
  return counter.finish();
}

} // namespace kildekort
