// Unit tests of free-format input: read statements on unit 10 over a file
// with exactly the given records, the bytes they store, and the diagnostics
// of malformed input (exit status and the exact standard-error text).
#include "rio/list/free_input.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "record_file.h"
#include "rio/unit/unit.h"
#include "test_files.h"
#include "test_text.h"

namespace {

using namespace std::string_literals;
using pv_test::exit_level_w;
using test_files::write_file;

constexpr std::int32_t file_unit = 10;
constexpr int connect_line = 33;
constexpr int first_read_line = 36; // later statements take 37, 38, ...
constexpr int disconnect_line = 43;
constexpr unsigned char undefined_byte = 0x8B;
constexpr std::size_t storage_size = 112; // room for the longest item, 100
constexpr std::size_t buffer_size = 8192; // the transfer buffer of a file

// Item letters of a statement list: 'i' integer, 'r' real, 'c' character of
// 8 bytes, 'm' of 12, 'C' of 100; '|' starts the next read statement.
struct ItemShape {
  rio::ItemKind kind;
  std::size_t length;
};

ItemShape shape_of(char letter) {
  switch (letter) {
  case 'i':
    return {rio::ItemKind::integer, 4};
  case 'r':
    return {rio::ItemKind::real, 4};
  case 'c':
    return {rio::ItemKind::character, 8};
  case 'm':
    return {rio::ItemKind::character, 12};
  default:
    return {rio::ItemKind::character, 100};
  }
}

std::string item_letters(std::string_view items) {
  std::string letters;
  for (char c : items) {
    if (c != '|') {
      letters += c;
    }
  }
  return letters;
}

using Storage = std::vector<std::array<unsigned char, storage_size>>;

Storage fresh_storage(std::string_view items) {
  std::array<unsigned char, storage_size> undefined;
  undefined.fill(undefined_byte);
  return Storage(item_letters(items).size(), undefined);
}

// Connects unit 10 to in.kld, runs the read statements and disconnects.
void run_statements(std::string_view items, Storage &storage) {
  rio::connect_unit(file_unit, "in.kld", "old", connect_line);
  std::size_t index = 0;
  int line = first_read_line;
  std::size_t start = 0;
  while (start <= items.size()) {
    std::size_t end = items.find('|', start);
    if (end == std::string_view::npos) {
      end = items.size();
    }
    std::vector<rio::ItemDescriptor> list;
    for (std::size_t k = start; k < end; ++k) {
      const ItemShape shape = shape_of(items[k]);
      list.push_back({shape.kind, shape.length, storage[index].data()});
      ++index;
    }
    rio::FreeRead read = rio::begin_free_read(file_unit, line);
    rio::read_free_items(read, list);
    start = end + 1;
    ++line;
  }
  rio::disconnect_unit(file_unit, disconnect_line);
}

// What one item holds after the statements: nothing stored, four bytes of
// an integer or real, or a character value padded with blanks to the item.
struct Want {
  enum class Kind { untouched, bits, text };
  Kind kind{Kind::untouched};
  std::uint32_t bits{0};
  std::string text;
};

const Want untouched{};

Want integer(std::int32_t value) {
  return {Want::Kind::bits, static_cast<std::uint32_t>(value), {}};
}

Want real(float value) {
  return {Want::Kind::bits, std::bit_cast<std::uint32_t>(value), {}};
}

Want bits(std::uint32_t value) { return {Want::Kind::bits, value, {}}; }

Want chars(std::string text) { return {Want::Kind::text, 0, std::move(text)}; }

// The records with their control bytes made visible, cut when long.
std::string shown(std::string_view bytes) {
  constexpr std::size_t shown_length = 120;
  std::string out = pv_test::visible(bytes.substr(0, shown_length));
  if (bytes.size() > shown_length) {
    out += "...";
  }
  return out;
}

// What differs between the items and the wanted values; empty when all
// match.
std::string mismatches(const Storage &storage, std::string_view items,
                       const std::vector<Want> &want) {
  const std::string letters = item_letters(items);
  if (letters.size() != want.size()) {
    return "table row is malformed\n";
  }
  std::string out;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto &bytes = storage[i];
    const std::string item = "item " + std::to_string(i + 1) + ": ";
    std::size_t used = 0;
    if (want[i].kind == Want::Kind::bits) {
      std::uint32_t got = 0;
      std::memcpy(&got, bytes.data(), sizeof got);
      if (got != want[i].bits) {
        char text[64];
        std::snprintf(text, sizeof text, "got 0x%08X, want 0x%08X\n", got,
                      want[i].bits);
        out += item + text;
      }
      used = sizeof got;
    } else if (want[i].kind == Want::Kind::text) {
      const std::size_t width = shape_of(letters[i]).length;
      if (want[i].text.size() > width) {
        return "table row is malformed\n";
      }
      const std::string expected =
          want[i].text + std::string(width - want[i].text.size(), ' ');
      const std::string got(bytes.begin(), bytes.begin() + width);
      if (got != expected) {
        out += item + "got \"" + shown(got) + "\", want \"" + shown(expected) +
               "\"\n";
      }
      used = width;
    }
    if (!std::all_of(bytes.begin() + used, bytes.end(),
                     [](unsigned char b) { return b == undefined_byte; })) {
      out += item + "bytes outside the stored value changed\n";
    }
  }
  return out;
}

struct ValueCase {
  std::string file; // the exact bytes of in.kld
  std::string items;
  std::vector<Want> want;
  std::string label{}; // names a generated case instead of its bytes
};

// Each row covers one rule of free-format input.
const std::vector<ValueCase> &value_cases() {
  static const std::vector<ValueCase> cases = {
      // Separators, records that supply nothing, several records.
      {"punkter.kld\n", "C", {chars("punkter.kld")}},
      {"\n   \ndata.kld\n", "C", {chars("data.kld")}},
      {"\t \t\n\n4\n", "i", {integer(4)}},
      {"C:\\Mine data\\a.kld\n", "C", {chars("C:\\Mine")}},
      {"data/a.kld\n", "C", {chars("data")}},
      {"1\t'A'\t2\t3\n", "icrr", {integer(1), chars("A"), real(2), real(3)}},
      {"1,A,2,3\n", "icrr", {integer(1), chars("A"), real(2), real(3)}},
      {"1\nA\n2\n3\n", "icrr", {integer(1), chars("A"), real(2), real(3)}},
      {"1 KILDE1\n500,700\n",
       "icrr",
       {integer(1), chars("KILDE1"), real(500), real(700)}},
      {"1 A\n\n2 3\n", "icrr", {integer(1), chars("A"), real(2), real(3)}},
      // The rest of the record is discarded after the last item.
      {"12,5\n7\n", "i|i", {integer(12), integer(7)}},
      {"1 'KILDE 1' 500.0 700.0 9 9\n42\n",
       "icrr|i",
       {integer(1), chars("KILDE 1"), real(500), real(700), integer(42)}},
      {"5 'abc\n6\n", "i|i", {integer(5), integer(6)}},
      // Commas and null values.
      {"1,,2.5,3.5\n", "icrr", {integer(1), untouched, real(2.5f), real(3.5f)}},
      {"1 , , 2.5 , 3.5\n",
       "icrr",
       {integer(1), untouched, real(2.5f), real(3.5f)}},
      {"1 'A' , , 3\n", "icrr", {integer(1), chars("A"), untouched, real(3)}},
      {",5\n7\n", "i|i", {untouched, integer(7)}},
      {",\n", "C", {untouched}},
      {", ,3\n", "iii", {untouched, untouched, integer(3)}},
      {"1\n,2\n", "ii", {integer(1), integer(2)}},
      {"1,\n,2\n", "iii", {integer(1), untouched, integer(2)}},
      // The slash.
      {"/\n", "C", {untouched}},
      {"1 A 2/\n42\n",
       "icrr|i",
       {integer(1), chars("A"), real(2), untouched, integer(42)}},
      {"1/ 2 3 4\n", "irrr", {integer(1), untouched, untouched, untouched}},
      {"1 A\n/\n", "icrr", {integer(1), chars("A"), untouched, untouched}},
      // A last value at the end of the data, in a buffer whose earlier fill
      // left digits after it.
      {"7 " + std::string(8189, '9') + "\n42",
       "i|i",
       {integer(7), integer(42)},
       "\"42\" at the end of the data, after a full buffer of digits"},
      {"7 " + std::string(8189, '9') + "\n4.5",
       "i|r",
       {integer(7), real(4.5f)},
       "\"4.5\" at the end of the data, after a full buffer of digits"},
      // Repeat counts.
      {"3*x.kld\n", "C", {chars("x.kld")}},
      {"a*b\n", "C", {chars("a*b")}},
      {"*x\n", "C", {chars("*x")}},
      {"-2*x\n", "c", {chars("-2*x")}},
      {"2*3*4\n", "cc", {chars("3*4"), chars("3*4")}},
      {"1 X 2*4.5\n", "icrr", {integer(1), chars("X"), real(4.5f), real(4.5f)}},
      {"1 X 2*,9\n", "icrr", {integer(1), chars("X"), untouched, untouched}},
      {"1 X 2* 9\n", "icrr", {integer(1), chars("X"), untouched, untouched}},
      {"1 X 2*\n", "icrr", {integer(1), chars("X"), untouched, untouched}},
      {"2*,9\n", "iii", {untouched, untouched, integer(9)}},
      {"2* 9\n", "iii", {untouched, untouched, integer(9)}},
      {"2*\t9\n", "iii", {untouched, untouched, integer(9)}},
      {"2* ,9\n", "iii", {untouched, untouched, integer(9)}},
      {"3*,,5\n",
       "iiiii",
       {untouched, untouched, untouched, untouched, integer(5)}},
      {"2*\n9\n", "iii", {untouched, untouched, integer(9)}},
      {"3*7\n", "iii", {integer(7), integer(7), integer(7)}},
      {"+2*5 6\n", "iii", {integer(5), integer(5), integer(6)}},
      {"2*5,,6\n", "iiii", {integer(5), integer(5), untouched, integer(6)}},
      {"1*5 6\n", "ii", {integer(5), integer(6)}},
      {"2*7\n", "ir", {integer(7), real(7)}},
      {"2*'AB'\n", "cc", {chars("AB"), chars("AB")}},
      {"2*'ab\ncd'\n", "cc", {chars("abcd"), chars("abcd")}},
      {"2*AB 3*\"x y\"\n",
       "ccccc",
       {chars("AB"), chars("AB"), chars("x y"), chars("x y"), chars("x y")}},
      {"3*7\n8\n", "ii|i", {integer(7), integer(7), integer(8)}},
      {"2*/\n5\n", "ii|i", {untouched, untouched, integer(5)}},
      // Delimited values.
      {"'C:\\Mine data\\a.kld'\n", "C", {chars("C:\\Mine data\\a.kld")}},
      {"'it''s.kld'\n", "C", {chars("it's.kld")}},
      {"\"a'b\"\n", "C", {chars("a'b")}},
      {"\"say \"\"hi\"\"\"\n", "C", {chars("say \"hi\"")}},
      {"'a,b/c*d\te'\n", "C", {chars("a,b/c*d\te")}},
      {"'abc\ndef'\n", "C", {chars("abcdef")}},
      {"'a\n\nb'\n", "C", {chars("ab")}},
      {"'ab\n'\n", "c", {chars("ab")}},
      {"'ab'\n'cd'\n", "cc", {chars("ab"), chars("cd")}},
      {"1 '' 2 3\n", "icrr", {integer(1), chars(""), real(2), real(3)}},
      {"1 'A'2 3\n", "icrr", {integer(1), chars("A"), real(2), real(3)}},
      {"'A'/\n", "cc", {chars("A"), untouched}},
      {"'A',,3\n", "crr", {chars("A"), untouched, real(3)}},
      // Undelimited character values.
      {"1 SOURCE-NAME-LONG 2 3\n",
       "icrr",
       {integer(1), chars("SOURCE-N"), real(2), real(3)}},
      {"'ab' abcdefghijklmnop abcdefghijkl 'abcdefghi' ''\n",
       "mmmmm",
       {chars("ab"), chars("abcdefghijkl"), chars("abcdefghijkl"),
        chars("abcdefghi"), chars("")}},
      {"(x)\n", "c", {chars("(x)")}},
      {"a'b\"c\n", "c", {chars("a'b\"c")}},
      {"\xC6"
       "ble\x01\n",
       "c",
       {chars("\xC6"
              "ble\x01")}},
      {"a\0b\n"s, "c", {chars("a\0b"s)}},
      // Conversions by the kind of the item.
      {"  12  \n", "i", {integer(12)}},
      {"--7\n", "i", {integer(-7)}},
      {"-2147483648\n", "i", {integer(INT32_MIN)}},
      {"7 SKORSTEN 575123.45 6223456.7\n",
       "icrr",
       {integer(7), chars("SKORSTEN"), bits(0x490C6937), bits(0x4ABDECC1)}},
      {"0.1\n", "r", {bits(0x3DCCCCCD)}},
      {"1.5D3\n", "r", {real(1500)}},
      {"1.5-3\n", "r", {real(0.0015f)}},
      {"-INF\n", "r", {bits(0xFF800000)}},
      {"-nan\n", "r", {bits(0xFFFFFFFF)}},
      {"1E-40\n", "r", {bits(0x000116C2)}},
      {"-0.0\n", "r", {bits(0)}},
      {"1,5\n", "r", {real(1)}},
      // Record ends.
      {"1 A\r\n\r\n2 3\r\n42\r\n",
       "icrr|i",
       {integer(1), chars("A"), real(2), real(3), integer(42)}},
      {"1 A\n2 3\r\n42",
       "icrr|i",
       {integer(1), chars("A"), real(2), real(3), integer(42)}},
      {"1 A\r 2 3\n4 5\n", "icrr", {integer(1), chars("A"), real(4), real(5)}},
      {"1\r2\r3\n4\n", "i|i", {integer(1), integer(4)}},
      {"'ab\rcd\nef'\n", "C", {chars("abef")}},
      {"5\n\x1A", "i|c", {integer(5), chars("\x1A")}},
  };
  return cases;
}

class FreeInputDeathTest : public test_support::RecordFileTest {
protected:
  // Subtle: each case runs in a child process, so that a diagnostic raised
  // where a value was wanted fails that case alone and shows the
  // diagnostic; the child reports wrong values on standard error.
  void check_value(const ValueCase &c) {
    SCOPED_TRACE(testing::Message()
                 << (c.label.empty() ? "records \"" + shown(c.file) + "\""
                                     : c.label)
                 << ", items " << c.items);
    write_file("in.kld", c.file);
    EXPECT_EXIT(
        {
          Storage storage = fresh_storage(c.items);
          run_statements(c.items, storage);
          const std::string wrong = mismatches(storage, c.items, c.want);
          std::fputs(wrong.c_str(), stderr);
          std::_Exit(wrong.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), testing::Matcher<const std::string &>(""));
  }
};

TEST_F(FreeInputDeathTest, StoresValues) {
  for (const ValueCase &c : value_cases()) {
    check_value(c);
  }
}

// Records of several buffers: values longer than a buffer are joined, and
// the cursor goes on right after them.
TEST_F(FreeInputDeathTest, JoinsValuesOfRecordsLongerThanTheBuffer) {
  const std::string a(10000, 'a');
  const std::string b(17000, 'b');
  const ValueCase cases[] = {
      {"1 '" + a + "' " + b + " 2.5\n42\n",
       "iCCr|i",
       {integer(1), chars(a.substr(0, 100)), chars(b.substr(0, 100)),
        real(2.5f), integer(42)},
       "values of 10000 and 17000 bytes"},
      {"'" + a + "\n" + a + "''" + a + "'\n7\n",
       "C|i",
       {chars(a.substr(0, 100)), integer(7)},
       "a delimited value over records and pieces"},
      {std::string(20000, ' ') + "5\n", "i", {integer(5)}, "20000 blanks"},
      // Numbers far longer than the part of a value that is kept whole.
      {"+" + std::string(30000, '0') + "42 " + std::string(20000, '0') + "1.5" +
           std::string(20000, '0') + "E-0" + std::string(9000, '0') + "2\n",
       "ir",
       {integer(42), real(0.015f)},
       "numbers of 30000 and 49000 bytes"},
      {"3*" + std::string(20000, '0') + "7\n42\n",
       "irr|i",
       {integer(7), real(7), real(7), integer(42)},
       "a long value repeated into an integer and reals"},
      {std::string(20000, '0') + "2*8 9\n42\n",
       "rrr|i",
       {real(8), real(8), real(9), integer(42)},
       "a long repeat count"},
      {"2*'" + b + "''" + b + "'\n",
       "cC",
       {chars(b.substr(0, 8)), chars(b.substr(0, 100))},
       "a long delimited value repeated"},
  };
  for (const ValueCase &c : cases) {
    ASSERT_GT(c.file.size(), 2 * buffer_size);
    check_value(c);
  }
}

// Values found from one block of sixteen bytes at the cursor: blank runs,
// commas and value ends before, at and after the block's end, and a second
// comma (a null value) inside and beyond it.
TEST_F(FreeInputDeathTest, FindsValuesWhereverTheBlockEnds) {
  const std::string lower = "abcdefghijklmnopqrstuvwxyz0123456789";
  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ9876543210";
  for (std::size_t length : {1, 2, 12, 13, 14, 15, 16, 17, 18, 30}) {
    const std::string first = lower.substr(0, length);
    const std::string second = upper.substr(0, length);
    ValueCase c;
    std::string statements;
    auto add = [&](const std::string &record, const char *items,
                   std::vector<Want> want) {
      c.file += record + "\n";
      if (!statements.empty()) {
        statements += '|';
      }
      statements += items;
      c.want.insert(c.want.end(), want.begin(), want.end());
    };
    for (std::size_t lead : {0, 1, 14, 15, 16, 17}) {
      const std::string blanks(lead, ' ');
      for (std::size_t before : {0, 1, 15}) {
        for (std::size_t after : {0, 1, 14, 15, 16}) {
          const std::string comma =
              std::string(before, ' ') + "," + std::string(after, ' ');
          add(blanks + first + comma + second, "CC",
              {chars(first), chars(second)});
          add(blanks + first + comma + "," + std::string(after, '\t') + second,
              "CCC", {chars(first), untouched, chars(second)});
        }
        add(blanks + first + std::string(before + 1, '\t') + second, "CC",
            {chars(first), chars(second)});
      }
    }
    c.items = statements;
    c.label = "values of " + std::to_string(length) + " characters";
    check_value(c);
  }
}

// Each value is placed at every offset from 8180 to 8200: after blanks in
// the same record, or after empty records so that its own record starts
// there. Among them: the doubled apostrophe split at the buffer end (offset
// 8188), an apostrophe closing the value as the last byte of the buffer
// (8181), a repeat count whose asterisk is the last byte (8189, 8190), and
// a CR LF split by the buffer end.
TEST_F(FreeInputDeathTest, JoinsValuesAcrossTheBufferEnd) {
  struct Placed {
    const char *items;
    const char *value;
    std::vector<Want> want;
  };
  const Placed placed[] = {
      {"i", "123456789", {integer(123456789)}},
      {"r", "1234.5625", {real(1234.5625f)}},
      {"C",
       "abcdefghijklmnopqrstuvwxyz",
       {chars("abcdefghijklmnopqrstuvwxyz")}},
      {"C", "'ab''cd ef'", {chars("ab'cd ef")}},
      {"ii", "12*-7", {integer(-7), integer(-7)}},
      {"cc", "3*xyz", {chars("xyz"), chars("xyz")}},
      {"iii", "2* 5", {untouched, untouched, integer(5)}},
      {"iii", "2*,5", {untouched, untouched, integer(5)}},
      {"iii", "1,,2", {integer(1), untouched, integer(2)}},
      {"ci", "'x'7", {chars("x"), integer(7)}},
      {"cc", "'ab'\n'cd'", {chars("ab"), chars("cd")}},
      {"ii", "1/", {integer(1), untouched}},
  };
  // What follows the value up to the next record, which holds 42; the rest
  // of the record is discarded.
  const char *const record_ends[] = {"\n", "\r\n", "\r9 9\n", " 99 99\n"};
  for (std::size_t offset = buffer_size - 12; offset <= buffer_size + 8;
       ++offset) {
    for (char pad : {' ', '\n'}) {
      for (const Placed &p : placed) {
        for (const char *end : record_ends) {
          ValueCase c{std::string(offset, pad) + p.value + end + "42" + end,
                      std::string(p.items) + "|i", p.want};
          c.want.push_back(integer(42));
          c.label = "\"" + shown(p.value) + "\" at offset " +
                    std::to_string(offset) +
                    (pad == ' ' ? " after blanks" : " after empty records") +
                    ", then \"" + shown(end) + "\"";
          check_value(c);
        }
      }
    }
  }
}

// The standard-error text of a diagnostic: its records, each ended by
// CR LF, then the location line of the statement.
std::string diagnostic(std::initializer_list<std::string> records,
                       int line = first_read_line) {
  std::string out;
  for (const std::string &r : records) {
    out += r + "\r\n";
  }
  return out + " Error occurs at or near line " + std::to_string(line) +
         " of _MAIN__   \r\n";
}

std::string position(std::size_t offset) {
  return "(the relative position causing an error in a record = " +
         std::to_string(offset) + " )";
}

std::string marker(std::size_t offset) {
  return std::string(offset, ' ') + "?";
}

std::string invalid_character(const std::string &character) {
  return "Invalid decimal character " + character + " was detected (unit=10).";
}

std::string integer_out_of_range(const std::string &value) {
  return "Integer(kind=1), integer(kind=2) or integer(kind=4) number (" +
         value + ")is out of range (unit=10).";
}

std::string real_out_of_range(const std::string &value) {
  return "Real number (" + value + ")is out of range (unit=10).";
}

const std::string end_of_file =
    "An endfile record was detected in a READ statement (unit=10).";
const std::string numeric_into_character =
    "The LIST-DIRECTED input data for a character type list item must be a "
    "character constant (unit=10).";
const std::string character_into_numeric =
    "A LIST-DIRECTED input data item for a non-character list item is a "
    "character constant (unit=10).";
const std::string complex_constant =
    "An invalid complex constant was detected in LIST-DIRECTED or NAMELIST "
    "input data (unit=10).";
const std::string repeat_count =
    "The invalid REPEAT count was detected in LIST-DIRECTED or NAMELIST "
    "input data (unit=10).";

struct DiagnosticCase {
  std::string file;
  std::string items;
  int status;
  std::string stderr_text;
  std::string label{};
};

std::vector<DiagnosticCase> diagnostic_cases() {
  const std::string far(8187, ' ');
  return {
      // End of file: at statement start, looking for a value, inside a
      // delimited value, and for the statement after the last record.
      {"", "i", 12, diagnostic({end_of_file})},
      {"1 A\n", "icrr", 12, diagnostic({end_of_file})},
      {"'abc\n", "C", 12, diagnostic({end_of_file})},
      {"5\n", "i|i", 12, diagnostic({end_of_file}, first_read_line + 1)},
      {"1\r2\r3\r", "i|i", 12, diagnostic({end_of_file}, first_read_line + 1)},
      // Repetition into an item of the other kind.
      {"2*7 3*\n", "icrr", 8, diagnostic({numeric_into_character, "2*7 3*"})},
      {"1 2*'AB' 3\n", "icrr", 4, diagnostic({character_into_numeric})},
      {"2*'AB'\n", "cr", 4, diagnostic({character_into_numeric})},
      {"2*AB\n", "ci", 4, diagnostic({character_into_numeric})},
      // Values that cannot begin an integer or real item.
      {"'4'\n", "i", 4, diagnostic({character_into_numeric})},
      {"'1.5'\n", "r", 4, diagnostic({character_into_numeric})},
      {"2*'4'\n", "i", 4, diagnostic({character_into_numeric})},
      {"(4)\n", "i", 8, diagnostic({complex_constant, "(4)"})},
      {"*4\n", "i", 8, diagnostic({repeat_count, "*4"})},
      {"2**5\n", "i", 8, diagnostic({repeat_count, "2**5"})},
      {"0*x\n", "C", 8, diagnostic({repeat_count, "0*x"})},
      {"-2*5\n", "i", 8, diagnostic({repeat_count, "-2*5"})},
      {"0*\n", "i", 8, diagnostic({repeat_count, "0*"})},
      // Invalid characters, echoed with the position in the record.
      {"3.0\n", "i", 4,
       diagnostic({invalid_character("."), position(1), "3.0", marker(1)})},
      {"12A\n", "i", 4,
       diagnostic({invalid_character("A"), position(2), "12A", marker(2)})},
      {"7 SKORSTEN 1.2.3\n", "icr", 4,
       diagnostic({invalid_character("."), position(14), "7 SKORSTEN 1.2.3",
                   marker(14)})},
      {"1\n\t 1e3\n", "ii", 4,
       diagnostic({invalid_character("e"), position(3), "\t 1e3", marker(3)})},
      {"1a*5\n", "i", 4,
       diagnostic({invalid_character("a"), position(1), "1a*5", marker(1)})},
      {"INFINITY\n", "r", 4,
       diagnostic(
           {invalid_character("I"), position(0), "INFINITY", marker(0)})},
      {"1.5E+-3\n", "r", 4,
       diagnostic({invalid_character("-"), position(5), "1.5E+-3", marker(5)})},
      // Out of range, quoting the value with its letters in lower case.
      {"2147483648\n", "i", 8,
       diagnostic({integer_out_of_range("2147483648")})},
      {"99999999999*5\n", "i", 8,
       diagnostic({integer_out_of_range("99999999999")})},
      {"99999999999*x\n", "c", 8,
       diagnostic({integer_out_of_range("99999999999")})},
      {"1E39\n", "r", 8, diagnostic({real_out_of_range("1e39")})},
      {"1E4969\n", "r", 8, diagnostic({real_out_of_range("1e4969")})},
      {"3.4028236E38\n", "r", 8,
       diagnostic({real_out_of_range("3.4028236e38")})},
      // The value quoted whole although the buffer splits it.
      {far + "2147483648\n", "i", 8,
       diagnostic({integer_out_of_range("2147483648")}),
       "2147483648 at offset 8187"},
      {far + "   1E39\n", "r", 8, diagnostic({real_out_of_range("1e39")}),
       "1E39 at offset 8190"},
      {std::string(9000, ' ') + "'abc\n", "C", 12, diagnostic({end_of_file}),
       "an open delimited value in a long record"},
      {"'" + std::string(100000, 'x') + "\n", "C", 12,
       diagnostic({end_of_file}), "an open delimited value of 100000 bytes"},
      // A value longer than what is kept of it is quoted by its first 8192
      // bytes; a character beyond them has no marker to point at it.
      {std::string(8193, '7') + "\n", "i", 8,
       diagnostic({integer_out_of_range(std::string(8192, '7'))}),
       "an integer of 8193 digits"},
      {std::string(8192, '7') + "\n", "i", 8,
       diagnostic({integer_out_of_range(std::string(8192, '7'))}),
       "an integer of 8192 digits"},
      {std::string(9000, '1') + "E\n", "r", 8,
       diagnostic({real_out_of_range(std::string(8192, '1'))}),
       "a real of 9001 bytes"},
      {std::string(10000, '1') + "x\n", "i", 4,
       diagnostic(
           {invalid_character("x"), position(10000), std::string(8192, '1')}),
       "an invalid character beyond the kept bytes"},
      {std::string(8000, ' ') + "1" + std::string(500, '0') + "x\n", "i", 4,
       diagnostic({invalid_character("x"), position(501),
                   "1" + std::string(500, '0') + "x", marker(501)}),
       "an invalid character of a joined value within the kept bytes"},
  };
}

TEST_F(FreeInputDeathTest, ReportsDiagnostics) {
  for (const DiagnosticCase &c : diagnostic_cases()) {
    SCOPED_TRACE(testing::Message()
                 << (c.label.empty() ? "records \"" + shown(c.file) + "\""
                                     : c.label)
                 << ", items " << c.items);
    write_file("in.kld", c.file);
    Storage storage = fresh_storage(c.items);
    EXPECT_EXIT(run_statements(c.items, storage),
                testing::ExitedWithCode(c.status),
                testing::Matcher<const std::string &>(c.stderr_text));
  }
}

// A numeric text repeated into an integer item is converted again and its
// invalid character reported; which record and position the echo shows for
// a repeated value is not pinned down here, only the message.
TEST_F(FreeInputDeathTest, ReportsInvalidCharacterOfRepeatedValue) {
  write_file("in.kld", "2*1.5\n");
  Storage storage = fresh_storage("ri");
  EXPECT_EXIT(
      run_statements("ri", storage), testing::ExitedWithCode(exit_level_w),
      "^Invalid decimal character \\. was detected \\(unit=10\\)\\.\r\n");
}

} // namespace
