// Free-format input: finding values in records, repeat counts, delimited
// values, and the conversion of each value by the kind of its item.
#include "rio/list/free_input.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "diag/diagnostic.h"
#include "rio/number/integer_input.h"
#include "rio/number/plain_number.h"
#include "rio/number/real_convert.h"
#include "rio/number/real_scan.h"
#include "rio/unit/byte_scan.h"
#include "rio/unit/records.h"
#include "rio/unit/unit_table.h"

namespace rio {
namespace {

// opener: a byte that starts a delimited value or a complex constant.
enum CharClass : unsigned char { ordinary, separator, asterisk, opener };

constexpr std::array<unsigned char, 256> char_classes = [] {
  std::array<unsigned char, 256> classes{};
  classes[' '] = separator;
  classes['\t'] = separator;
  classes[','] = separator;
  classes['/'] = separator;
  classes['*'] = asterisk;
  classes['\''] = opener;
  classes['"'] = opener;
  classes['('] = opener;
  return classes;
}();

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The text of a value, and the record an echo shows it in.
struct ValueText {
  std::string_view text;
  std::string_view record; // the piece holding the value, or the joined value
  std::size_t offset{0};   // where text starts in record
  // The value when it was joined from pieces: text is its kept front, and
  // its numbers come from its scanners.
  const JoinedValue *joined{nullptr};
};

// Makes the next piece current: the next piece of the same record, or the
// next record when this one is complete (step over to it as a separator).
void next_piece(FreeRead &read) {
  if (read.piece.complete) {
    finish_record(read);
    fetch_record(read);
  } else {
    fetch_record_piece(read);
  }
}

std::string_view current_record(const FreeRead &read) {
  return {read.piece.data, read.piece.length};
}

[[noreturn]] void report_with_record(const FreeRead &read, diag::MessageId id) {
  diag::Echo echo{current_record(read), 0, diag::Echo::Lines::record};
  diag::report_diagnostic(id, read.line,
                          {diag::Insert::unit(read.unit->number)}, &echo);
}

[[noreturn]] void report_plain(const FreeRead &read, diag::MessageId id) {
  diag::report_diagnostic(id, read.line,
                          {diag::Insert::unit(read.unit->number)});
}

// Subtle: index may lie beyond the kept front of a joined value, so the
// character comes with it.
[[noreturn]] void report_invalid_character(const FreeRead &read,
                                           const ValueText &value,
                                           std::uint64_t index,
                                           char character) {
  diag::Echo echo{value.record, value.offset + index,
                  diag::Echo::Lines::position_record_marker};
  diag::report_diagnostic(diag::MessageId::invalid_decimal_character, read.line,
                          {diag::Insert::of_text({&character, 1}),
                           diag::Insert::unit(read.unit->number)},
                          &echo);
}

[[noreturn]] void report_out_of_range(const FreeRead &read, diag::MessageId id,
                                      std::string_view text) {
  diag::report_diagnostic(
      id, read.line,
      {diag::Insert::of_text(text), diag::Insert::unit(read.unit->number)});
}

std::int32_t integer_value(const FreeRead &read, const ValueText &value) {
  IntegerResult result =
      value.joined != nullptr
          ? value.joined->integer()
          : convert_integer(value.text.data(), value.text.size());
  if (result.error == IntegerError::invalid_character) {
    report_invalid_character(read, value, result.error_index,
                             result.error_character);
  }
  if (result.error == IntegerError::out_of_range) {
    report_out_of_range(read, diag::MessageId::integer_out_of_range,
                        value.text);
  }
  return result.value;
}

std::uint32_t real_bits(const FreeRead &read, const ValueText &value) {
  RealScan scan = value.joined != nullptr
                      ? value.joined->real()
                      : scan_real(value.text.data(), value.text.size());
  if (scan.error == RealScanError::invalid_character) {
    report_invalid_character(read, value, scan.error_index,
                             scan.error_character);
  }
  if (scan.error == RealScanError::exponent_too_large) {
    report_out_of_range(read, diag::MessageId::real_out_of_range, value.text);
  }
  RealResult result = convert_real(scan);
  if (result.outcome == RealOutcome::out_of_range) {
    report_out_of_range(read, diag::MessageId::real_out_of_range, value.text);
  }
  return result.bits;
}

// Stores a character value into a character item: its first item.length
// bytes, or the value padded with blanks. Subtle: every value text lies
// where the sixteen bytes from its start may be read (a transfer buffer, or
// a joined value's kept bytes), so an item of 8 to 16 bytes is filled from
// two words without library calls.
void assign_character(const ItemDescriptor &item, std::string_view text) {
  char *target = static_cast<char *>(item.address);
  const std::size_t kept =
      text.size() < item.length ? text.size() : item.length;
  if constexpr (std::endian::native == std::endian::little) {
    if (item.length >= sizeof(std::uint64_t) &&
        item.length <= 2 * sizeof(std::uint64_t)) {
      constexpr std::uint64_t blanks = 0x2020202020202020ULL;
      // low_bytes[n]: the low n bytes of a word.
      constexpr std::array<std::uint64_t, 9> low_bytes = {0,
                                                          0xFF,
                                                          0xFFFF,
                                                          0xFFFFFF,
                                                          0xFFFFFFFF,
                                                          0xFFFFFFFFFF,
                                                          0xFFFFFFFFFFFF,
                                                          0xFFFFFFFFFFFFFF,
                                                          ~std::uint64_t{0}};
      std::uint64_t words[2];
      std::memcpy(words, text.data(), sizeof words);
      const std::uint64_t keep_first = low_bytes[kept < 8 ? kept : 8];
      const std::uint64_t keep_second = low_bytes[kept > 8 ? kept - 8 : 0];
      words[0] = (words[0] & keep_first) | (blanks & ~keep_first);
      words[1] = (words[1] & keep_second) | (blanks & ~keep_second);
      // Two stores of eight bytes, overlapping when the item is shorter
      // than sixteen.
      char padded[sizeof words];
      std::memcpy(padded, words, sizeof padded);
      std::memcpy(target, padded, 8);
      std::memcpy(target + item.length - 8, padded + item.length - 8, 8);
      return;
    }
  }
  std::memcpy(target, text.data(), kept);
  std::memset(target + kept, ' ', item.length - kept);
}

// Stores a value into its item: a character value as it stands, a number
// by the full conversion, with its diagnostics (a joined value has been
// read by its scanners already).
[[gnu::noinline]] void assign_value_fully(const FreeRead &read,
                                          const ItemDescriptor &item,
                                          const ValueText &value) {
  if (item.kind == ItemKind::character) {
    assign_character(item, value.text);
  } else if (item.kind == ItemKind::integer) {
    std::int32_t number = integer_value(read, value);
    std::memcpy(item.address, &number, sizeof number);
  } else {
    std::uint32_t bits = real_bits(read, value);
    std::memcpy(item.address, &bits, sizeof bits);
  }
}

// assign_value_fully for the usual value, an undelimited one in the piece:
// a number in its plain spelling is converted at once, which gives the full
// conversion's bits; any other text takes the full conversion.
[[gnu::always_inline]] inline void assign_value(const FreeRead &read,
                                                const ItemDescriptor &item,
                                                const ValueText &value) {
  const char *text = value.text.data();
  const std::size_t length = value.text.size();
  std::uint32_t bits = 0;
  std::int32_t number = 0;
  if (item.kind == ItemKind::character) {
    assign_character(item, value.text);
  } else if (item.kind == ItemKind::real &&
             convert_plain_real(text, length, bits)) {
    std::memcpy(item.address, &bits, sizeof bits);
  } else if (item.kind == ItemKind::integer &&
             convert_plain_integer(text, length, number)) {
    std::memcpy(item.address, &number, sizeof number);
  } else {
    assign_value_fully(read, item, value);
  }
}

// Keeps the value for the items a repeat count hands it on to.
void keep_for_repetition(FreeRead &read, FreeRead::Last kind,
                         const ValueText &value) {
  read.last = kind;
  JoinedValue &kept = read.unit->scratch.repeated;
  if (value.joined != nullptr) {
    kept = *value.joined;
  } else {
    kept.clear();
    kept.append(value.text.data(), value.text.size());
  }
}

// The value joined in the unit's scratch, as a value text.
ValueText joined_text(const JoinedValue &joined) {
  return {joined.kept(), joined.kept(), 0, &joined};
}

struct Scanned {
  ValueText value;
  bool repeat_count{false}; // value is a repeat count; the cursor is past '*'
};

// The end of an undelimited value for an integer or real item: the first
// separator, or the first asterisk when it may end a repeat count.
std::size_t numeric_value_end(const char *p, std::size_t i, std::size_t n,
                              bool count_allowed) {
  for (;;) {
    i = find_value_stop(p, i, n);
    if (i < n && p[i] == '*' && !count_allowed) {
      ++i;
      continue;
    }
    return i;
  }
}

// The end of an undelimited value for a character item: the first
// separator, or the first asterisk when every byte before it in the value is
// a digit (and there is at least one).
std::size_t character_value_end(const char *p, std::size_t i, std::size_t n,
                                bool &count_allowed, bool &all_digits,
                                bool has_text) {
  for (; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    unsigned char cls = char_classes[c];
    if (cls == separator) {
      return i;
    }
    if (cls == asterisk && count_allowed) {
      if (all_digits && has_text) {
        return i;
      }
      count_allowed = false;
    }
    all_digits = all_digits && c >= '0' && c <= '9';
    has_text = true;
  }
  return i;
}

// No position found: the value needs the general reading.
constexpr std::size_t unknown_end = ~std::size_t{0};

// The first step of finding an undelimited value that starts at the cursor:
// where it ends, when that is in this piece, at a blank, TAB, comma, slash
// or the end of its record, with no asterisk before it (so it is no repeat
// count, whatever the item); else unknown_end. known_end is the end of the
// value when the caller has found it already.
[[gnu::always_inline]] inline std::size_t
undelimited_end_in_piece(const FreeRead &read, std::size_t known_end) {
  const char *p = read.piece.data;
  const std::size_t n = read.piece.length;
  const std::size_t end =
      known_end != unknown_end ? known_end : find_value_stop(p, read.cursor, n);
  if (end == n ? !read.piece.complete : p[end] == '*') {
    return unknown_end;
  }
  return end;
}

// The first step of reading a delimited value that opens at the cursor: its
// closing delimiter, when that is in this piece and no doubled delimiter
// stands before it; else unknown_end.
[[gnu::always_inline]] inline std::size_t
delimited_close_in_piece(const FreeRead &read) {
  const char *p = read.piece.data;
  const std::size_t n = read.piece.length;
  const std::size_t start = read.cursor;
  const char d = p[start];
  const std::size_t close = d == '\'' ? find_first<true, '\''>(p, start + 1, n)
                                      : find_first<true, '"'>(p, start + 1, n);
  if (close == n) {
    return unknown_end;
  }
  const std::size_t after = close + 1;
  if (after == n ? !read.piece.complete : p[after] == d) {
    return unknown_end;
  }
  return close;
}

// The value text [start, end) of the current piece.
ValueText text_in_piece(const FreeRead &read, std::size_t start,
                        std::size_t end) {
  return {{read.piece.data + start, end - start}, current_record(read), start};
}

// Scans an undelimited value from the cursor up to a blank, TAB, comma,
// slash or the end of the record, joining the pieces of a long record. The
// first asterisk ends a repeat count when count_allowed (for a character
// item only after one or more digits and nothing else).
Scanned scan_undelimited(FreeRead &read, bool character_item,
                         bool count_allowed) {
  if (const std::size_t end = undelimited_end_in_piece(read, unknown_end);
      end != unknown_end) {
    const std::size_t start = read.cursor;
    read.cursor = end;
    return {text_in_piece(read, start, end), false};
  }
  JoinedValue &joined = read.unit->scratch.joined;
  bool is_joined = false;
  bool all_digits = true;
  std::size_t start = read.cursor;
  for (;;) {
    const char *p = read.piece.data;
    std::size_t n = read.piece.length;
    std::size_t i =
        character_item
            ? character_value_end(p, read.cursor, n, count_allowed, all_digits,
                                  is_joined && joined.length() > 0)
            : numeric_value_end(p, read.cursor, n, count_allowed);
    if (i < n && p[i] == '*') {
      read.cursor = i + 1;
      if (is_joined) {
        joined.append(p + start, i - start);
        return {joined_text(joined), true};
      }
      return {{{p + start, i - start}, current_record(read), start}, true};
    }
    if (i < n || read.piece.complete) {
      read.cursor = i;
      if (is_joined) {
        joined.append(p + start, i - start);
        return {joined_text(joined), false};
      }
      return {{{p + start, i - start}, current_record(read), start}, false};
    }
    // Subtle: the value reaches the end of a piece of a long record; it goes
    // on in the next piece, which replaces this one in the buffer.
    if (!is_joined) {
      joined.clear();
      is_joined = true;
    }
    joined.append(p + start, n - start);
    read.cursor = n;
    next_piece(read);
    start = 0;
  }
}

// A delimited character value from the opening delimiter at the cursor: a
// doubled delimiter stands for one, and the value goes on across records.
ValueText read_delimited(FreeRead &read) {
  if (const std::size_t close = delimited_close_in_piece(read);
      close != unknown_end) {
    const std::size_t start = read.cursor + 1;
    read.cursor = close + 1;
    return text_in_piece(read, start, close);
  }
  const char d = read.piece.data[read.cursor];
  JoinedValue &joined = read.unit->scratch.joined;
  bool is_joined = false;
  auto append = [&](const char *from, std::size_t count) {
    if (!is_joined) {
      joined.clear();
      is_joined = true;
    }
    joined.append(from, count);
  };
  std::size_t start = read.cursor + 1;
  read.cursor = start;
  for (;;) {
    const char *found = static_cast<const char *>(std::memchr(
        read.piece.data + read.cursor, d, read.piece.length - read.cursor));
    if (found == nullptr) {
      append(read.piece.data + start, read.piece.length - start);
      read.cursor = read.piece.length;
      next_piece(read);
      start = 0;
      continue;
    }
    std::size_t at = static_cast<std::size_t>(found - read.piece.data);
    if (at + 1 < read.piece.length && read.piece.data[at + 1] == d) {
      append(read.piece.data + start, at + 1 - start);
      read.cursor = at + 2;
      start = read.cursor;
      continue;
    }
    if (at + 1 == read.piece.length && !read.piece.complete) {
      // Subtle: the end of a piece is no boundary; the pair may go on in the
      // next piece.
      append(read.piece.data + start, at - start);
      read.cursor = read.piece.length;
      next_piece(read);
      if (read.piece.length > 0 && read.piece.data[0] == d) {
        joined.append(&d, 1);
        read.cursor = 1;
        start = 1;
        continue;
      }
      return joined_text(joined);
    }
    read.cursor = at + 1;
    if (is_joined) {
      joined.append(read.piece.data + start, at - start);
      return joined_text(joined);
    }
    const std::string_view text{read.piece.data + start, at - start};
    return {text, text, 0};
  }
}

[[gnu::noinline]] void take_value(FreeRead &read, const ItemDescriptor &item,
                                  bool after_count, std::int64_t keep_count);

// The repeat count r has been read and the cursor is past its asterisk.
void take_after_count(FreeRead &read, const ItemDescriptor &item,
                      const ValueText &count) {
  std::int32_t r = integer_value(read, count);
  if (r <= 0) {
    report_with_record(read, diag::MessageId::invalid_repeat_count);
  }
  if (read.cursor == read.piece.length && !read.piece.complete) {
    next_piece(read);
  }
  if (read.cursor == read.piece.length ||
      is_blank(read.piece.data[read.cursor]) ||
      read.piece.data[read.cursor] == ',') {
    if (read.cursor < read.piece.length &&
        is_blank(read.piece.data[read.cursor])) {
      ++read.cursor;
    }
    read.last = FreeRead::Last::null;
    read.repeat_left = r - 1;
    return;
  }
  take_value(read, item, true, r);
}

// A character that begins a value (not a blank, comma or record end): the
// item receives the value that starts there. When
// keep_count exceeds 1 the value is kept for the next keep_count - 1 items.
void take_value(FreeRead &read, const ItemDescriptor &item, bool after_count,
                std::int64_t keep_count) {
  const bool character_item = item.kind == ItemKind::character;
  const char c = read.piece.data[read.cursor];
  read.comma_null = false;
  if (c == '/') {
    ++read.cursor;
    read.slash_seen = true;
    return;
  }
  if (c == '\'' || c == '"') {
    if (!character_item) {
      report_plain(read, diag::MessageId::character_constant_given);
    }
    const ValueText value = read_delimited(read);
    assign_character(item, value.text);
    if (keep_count > 1) {
      keep_for_repetition(read, FreeRead::Last::character, value);
      read.repeat_left = keep_count - 1;
    }
    return;
  }
  if (!character_item && c == '(') {
    report_with_record(read, diag::MessageId::invalid_complex_constant);
  }
  if (!character_item && c == '*') {
    report_with_record(read, diag::MessageId::invalid_repeat_count);
  }
  Scanned scanned = scan_undelimited(read, character_item, !after_count);
  if (scanned.repeat_count) {
    take_after_count(read, item, scanned.value);
    return;
  }
  assign_value_fully(read, item, scanned.value);
  if (keep_count > 1) {
    keep_for_repetition(read,
                        character_item ? FreeRead::Last::character
                                       : FreeRead::Last::numeric,
                        scanned.value);
    read.repeat_left = keep_count - 1;
  }
}

// The item receives the last value again.
void take_repeated(FreeRead &read, const ItemDescriptor &item) {
  const JoinedValue &kept = read.unit->scratch.repeated;
  switch (read.last) {
  case FreeRead::Last::null:
    return;
  case FreeRead::Last::character:
    if (item.kind != ItemKind::character) {
      report_plain(read, diag::MessageId::character_constant_given);
    }
    assign_character(item, kept.kept());
    return;
  case FreeRead::Last::numeric:
    if (item.kind == ItemKind::character) {
      report_with_record(read, diag::MessageId::character_constant_expected);
    }
    assign_value_fully(read, item, joined_text(kept));
    return;
  }
}

// The usual value, taken by the first steps of take_value alone: an
// undelimited value that ends in the current piece and is no repeat count,
// or a delimited character value closed in the current piece with no
// doubled delimiter. known_end is where an undelimited value ends when the
// caller has found it. Returns false, having changed nothing, when the value
// needs take_value.
bool take_usual_value(FreeRead &read, const ItemDescriptor &item,
                      std::size_t known_end) {
  const std::size_t start = read.cursor;
  const char c = read.piece.data[start];
  // Subtle: blanks, TABs and commas never get here, so an ordinary byte is
  // anything but a slash, an asterisk or an opener.
  if (char_classes[static_cast<unsigned char>(c)] == ordinary) {
    const std::size_t end = undelimited_end_in_piece(read, known_end);
    if (end == unknown_end) {
      return false;
    }
    assign_value(read, item, text_in_piece(read, start, end));
    read.cursor = end;
    read.comma_null = false;
    return true;
  }
  if ((c == '\'' || c == '"') && item.kind == ItemKind::character) {
    const std::size_t close = delimited_close_in_piece(read);
    if (close == unknown_end) {
      return false;
    }
    assign_character(item, text_in_piece(read, start + 1, close).text);
    read.cursor = close + 1;
    read.comma_null = false;
    return true;
  }
  return false;
}

// The search for the next value in one block of sixteen bytes from `at`,
// classified once: indexes in the block of the first byte that is not a
// blank or TAB, of the next such byte after an index, and of the byte that
// ends a value starting at an index. An index of 16 lies beyond the block,
// where the searches over the piece take over.
struct BlockSearch {
  std::size_t at;
  ByteBlock block;

  unsigned first_nonblank() const {
    return static_cast<unsigned>(std::countr_zero(block.nonblanks));
  }
  unsigned nonblank_after(unsigned k) const {
    return k < block_bytes ? next_in_block(block.nonblanks, k) : block_bytes;
  }
  unsigned value_end(unsigned k) const {
    return k < block_bytes ? next_in_block(block.stops, k) : block_bytes;
  }
};

// Settles one item by the rules for blanks, commas, null values and record
// ends. cursor is read.cursor, and so is what it returns: the
// caller hands it on to the next item in a register rather than through
// memory, since each item waits for the one before.
[[gnu::always_inline]] inline std::size_t
settle_item(FreeRead &read, const ItemDescriptor &item, std::size_t cursor) {
  for (;; cursor = read.cursor) {
    if (read.slash_seen) {
      return read.cursor;
    }
    if (read.repeat_left > 0) {
      --read.repeat_left;
      take_repeated(read, item);
      return read.cursor;
    }
    // Subtle: one block of sixteen bytes from the cursor, classified once,
    // gives where the next value starts (past blanks, a comma and blanks)
    // and where it ends, so that reaching the next item waits for one load,
    // not for a search each. What lies beyond the block takes the searches.
    const BlockSearch search{
        cursor, classify_block(read.piece.data, cursor, read.piece.length)};
    unsigned k = search.first_nonblank();
    read.cursor = k < block_bytes
                      ? search.at + k
                      : skip_blanks(read.piece.data, search.at + block_bytes,
                                    read.piece.length);
    if (read.cursor == read.piece.length) {
      next_piece(read);
      continue;
    }
    if (read.piece.data[read.cursor] == ',') {
      ++read.cursor;
      if (read.comma_null) {
        return read.cursor;
      }
      read.comma_null = true;
      k = search.nonblank_after(k);
      if (k == block_bytes) {
        continue;
      }
      read.cursor = search.at + k;
      if (read.cursor == read.piece.length) {
        next_piece(read);
        continue;
      }
      if (read.piece.data[read.cursor] == ',') {
        // A second comma: this item's value is null.
        ++read.cursor;
        return read.cursor;
      }
    }
    const unsigned end = search.value_end(k);
    if (!take_usual_value(read, item,
                          end < block_bytes ? search.at + end : unknown_end)) {
      take_value(read, item, false, 1);
    }
    return read.cursor;
  }
}

} // namespace

void read_free_items(FreeRead &read, std::span<const ItemDescriptor> items) {
  std::size_t cursor = read.cursor;
  for (const ItemDescriptor &item : items) {
    cursor = settle_item(read, item, cursor);
  }
  finish_record(read);
}

} // namespace rio
