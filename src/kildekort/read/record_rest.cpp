// The values left on a record, counted.
#include "kildekort/read/record_rest.h"

#include <limits>
#include <string>

#include "rio/list/value_scanner.h"
#include "rio/unit/records.h"

namespace kildekort {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_delimiter(char c) { return c == '\'' || c == '"'; }

// Counts the text's values, a cursor over it.
class ValueCounter {
public:
  explicit ValueCounter(std::string_view text) : t_(text) {}

  std::uint64_t count() {
    for (;;) {
      skip_blanks();
      // A comma after a value separates; one after it is a null value.
      if (at_ < t_.size() && t_[at_] == ',' && !comma_null_) {
        comma_null_ = true;
        ++at_;
        skip_blanks();
      }
      if (at_ == t_.size() || t_[at_] == '/') {
        return values_;
      }
      if (t_[at_] == ',') {
        ++at_;
        add(1);
        continue;
      }
      comma_null_ = false;
      if (is_delimiter(t_[at_])) {
        skip_delimited();
        add(1);
      } else {
        value_or_count();
      }
    }
  }

private:
  void skip_blanks() {
    while (at_ < t_.size() && is_blank(t_[at_])) {
      ++at_;
    }
  }

  void add(std::uint64_t values) {
    values_ = values > std::numeric_limits<std::uint64_t>::max() - values_
                  ? std::numeric_limits<std::uint64_t>::max()
                  : values_ + values;
  }

  // Past a delimited value at the cursor, to its closing delimiter or the
  // text's end.
  void skip_delimited() {
    const char d = t_[at_];
    std::size_t k = at_ + 1;
    for (;;) {
      k = t_.find(d, k);
      if (k == std::string_view::npos) {
        at_ = t_.size();
        return;
      }
      if (k + 1 < t_.size() && t_[k + 1] == d) {
        k += 2;
        continue;
      }
      at_ = k + 1;
      return;
    }
  }

  // Where an undelimited value from the cursor ends: at a blank, a TAB, a
  // comma or a slash, or at an asterisk after digits alone (a count's) when
  // a count may stand there.
  std::size_t undelimited_end(bool count_allowed) const {
    bool digits_only = true;
    for (std::size_t k = at_; k < t_.size(); ++k) {
      const char c = t_[k];
      if (is_blank(c) || c == ',' || c == '/') {
        return k;
      }
      if (c == '*' && count_allowed && digits_only && k > at_) {
        return k;
      }
      if (c == '*') {
        count_allowed = false;
      }
      digits_only = digits_only && is_digit(c);
    }
    return t_.size();
  }

  // An undelimited value, or a count and the value (or null value) it
  // repeats.
  void value_or_count() {
    const std::size_t end = undelimited_end(true);
    if (end == t_.size() || t_[end] != '*') {
      at_ = end;
      add(1);
      return;
    }
    const std::uint64_t repeat = count_of(t_.substr(at_, end - at_));
    at_ = end + 1;
    if (at_ == t_.size() || is_blank(t_[at_]) || t_[at_] == ',') {
      // r*: a null value r times; a comma after it separates.
      add(repeat);
      return;
    }
    if (t_[at_] == '/') {
      return; // the slash ends the values
    }
    if (is_delimiter(t_[at_])) {
      skip_delimited();
    } else {
      at_ = undelimited_end(false);
    }
    add(repeat);
  }

  // The count a repeat count's digits give: 1 for one no value could have.
  static std::uint64_t count_of(std::string_view digits) {
    constexpr std::uint64_t largest = std::numeric_limits<std::int32_t>::max();
    std::uint64_t r = 0;
    for (const char c : digits) {
      r = r * 10 + static_cast<std::uint64_t>(c - '0');
      if (r > largest) {
        return 1;
      }
    }
    return r == 0 ? 1 : r;
  }

  std::string_view t_;
  std::size_t at_{0};
  bool comma_null_{false}; // the values before have been a value
  std::uint64_t values_{0};
};

} // namespace

std::uint64_t count_values(std::string_view text) {
  return ValueCounter{text}.count();
}

std::uint64_t count_rest_of_record(rio::FreeRead &read) {
  std::string rest{read.piece.data + read.cursor,
                   read.piece.length - read.cursor};
  while (!read.piece.complete) {
    read.cursor = read.piece.length;
    read.record_offset += read.piece.length;
    read.window_start = rio::no_window;
    rio::fetch_record_piece(read);
    rest.append(read.piece.data, read.piece.length);
  }
  read.cursor = read.piece.length;
  return count_values(rest);
}

} // namespace kildekort
