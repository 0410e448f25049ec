// Unit tests of the value scanner of free-format input: what it hands over
// for each value of a file's records (kind, text, column, repeat count, a
// delimited value over a record end), across the pieces of a long record.
#include "rio/list/value_scanner.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "item_kind_letters.h"
#include "record_file.h"
#include "rio/list/free_input.h"
#include "rio/list/value_conversion.h"
#include "rio/unit/unit.h"
#include "scanned_value_text.h"
#include "test_files.h"

namespace {

using test_files::write_file;

constexpr std::int32_t file_unit = 10;
constexpr std::size_t buffer_size = 8192;

using pv_test::kind_of;

using pv_test::described;

using ValueScanner = test_support::RecordFileTest;

// Scans the file's values for the item kinds in turn (i, r, c), going on to
// the next record after each record end, and describes each.
std::vector<std::string> scanned(const std::string &file,
                                 const std::string &kinds) {
  write_file("in.kld", file);
  rio::connect_unit(file_unit, "in.kld", "old", 32);
  rio::FreeRead read = rio::begin_free_read(file_unit, 36);
  std::vector<std::string> values;
  bool at_record_end = false;
  for (const char letter : kinds) {
    if (at_record_end) {
      rio::next_record(read);
    }
    const rio::ScannedValue value = rio::scan_value(read, kind_of(letter));
    values.push_back(described(value));
    at_record_end = value.kind == rio::ValueKind::end_of_record;
  }
  rio::disconnect_unit(file_unit, 43);
  return values;
}

struct ScanCase {
  std::string file;
  std::string kinds;
  std::vector<std::string> values;
};

TEST_F(ValueScanner, ValuesOfRecords) {
  const ScanCase cases[] = {
      {"  12, 3\r\n", "rrr", {"u'12'@2", "u'3'@6", "e@7"}},
      {",,5\r\n", "iii", {"n@0", "n@1", "u'5'@2"}},
      {"1 , , 2.5\r\n", "iiii", {"u'1'@0", "n@4", "u'2.5'@6", "e@9"}},
      {"3*7 2*\r\n", "iii", {"u'7'@2x3", "n@6x2", "e@6"}},
      {"2*, 9\r\n", "rrr", {"n@2x2", "u'9'@4", "e@5"}},
      {"a*b 2*x *y\r\n", "ccc", {"u'a*b'@0", "u'x'@6x2", "u'*y'@8"}},
      {"'it''s'/x\r\n", "cc", {"d'it's'@0j", "s@7"}},
      {"1 'A'2 \"b'c\"\r\n",
       "iccc",
       {"u'1'@0", "d'A'@2", "u'2'@5", "d'b'c'@7"}},
      {"'abc\r\ndef' 9\r\n", "cr", {"d'abcdef'@0+j", "u'9'@5"}},
      {"1 A\r\n\r\n2\t3\n",
       "icrrr",
       {"u'1'@0", "u'A'@2", "e@3", "e@0", "u'2'@0"}},
      {"7/\r\n", "ii", {"u'7'@0", "s@1"}},
  };
  for (const ScanCase &c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(scanned(c.file, c.kinds), c.values);
  }
}

// What cannot start an item of its kind, and a repeat count that is no
// positive integer, are faults; a count's fault names the count and its
// star.
TEST_F(ValueScanner, FaultsOfValues) {
  const ScanCase cases[] = {
      {"1 'a'\r\n", "ir", {"u'1'@0", "f delimiter@2"}},
      {"2*'a'\r\n", "r", {"f delimiter@2 c0*1"}},
      {" (1,2)\r\n", "r", {"f parenthesis@1"}},
      {" *5\r\n", "i", {"f leading star@1"}},
      {"2**5\r\n", "r", {"f leading star@2 c0*1"}},
      {"  0*5\r\n", "r", {"f count not positive@2 c2*3"}},
      {"-1*5\r\n", "i", {"f count not positive@0 c0*2"}},
      {"a*5\r\n", "r", {"f invalid character@0 'a' in count c0*1"}},
      {"1.5*3\r\n", "i", {"f invalid character@1 '.' in count c0*3"}},
      {"3000000000*1\r\n", "r", {"f integer range@0 in count c0*10"}},
      {"'x'0*5\r\n", "cc", {"d'x'@0", "f count not positive@3 c3*4"}},
      {"(a) *b\r\n", "cc", {"u'(a)'@0", "u'*b'@4"}},
  };
  for (const ScanCase &c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(scanned(c.file, c.kinds), c.values);
  }
}

// A number converts to its value, or to the fault of the character that
// does not belong or of the range, at its column in the record.
TEST(ValueConversion, NumbersAndTheirFaults) {
  struct Case {
    std::string text;
    char kind;
    std::string converted; // the value, or the fault
  };
  const Case cases[] = {
      {"+0012", 'i', "12"},
      {"-7", 'i', "-7"},
      {"123456789", 'i', "123456789"},
      {"3.0", 'i', "invalid character@8 '.'"},
      {"2147483648", 'i', "integer range@7"},
      {"1.5", 'r', "1.5"},
      {"12345678901", 'r', "1.23456788e+10"},
      {"1.5x", 'r', "invalid character@10 'x'"},
      {"1E39", 'r', "real range@7"},
      {"1E5000", 'r', "real range@7"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // The plain paths read past the text's end, as they may in a buffer.
    std::string buffer = c.text + std::string(32, ' ');
    rio::ScannedValue value;
    value.kind = rio::ValueKind::undelimited;
    value.column = 7;
    value.text = {buffer.data(), c.text.size()};
    std::string converted;
    if (c.kind == 'i') {
      const rio::IntegerConversion n = rio::integer_value(value);
      converted = n.fault.kind == rio::ReadFaultKind::none
                      ? std::to_string(n.value)
                      : described(n.fault);
    } else {
      const rio::RealConversion r = rio::real_bits(value);
      char text[32];
      std::snprintf(text, sizeof text, "%.9g",
                    static_cast<double>(std::bit_cast<float>(r.bits)));
      converted =
          r.fault.kind == rio::ReadFaultKind::none ? text : described(r.fault);
    }
    EXPECT_EQ(converted, c.converted);
  }
}

// The scanner finds values from the classes of a word of the record's bytes
// at a time: values and blanks across the end of a word, a record that ends
// where a word does, a word with no value in it, a comma and a count's
// asterisk at a word's last byte, and in a delimited value the other
// delimiter or a doubled one at the last byte of the word its search takes.
TEST_F(ValueScanner, ValuesAcrossWords) {
  const std::string blanks_60(60, ' ');
  const std::string blanks_70(70, ' ');
  const std::string blanks_58(58, ' ');
  const std::string blanks_62(62, ' ');
  const std::string blanks_90(90, ' ');
  const ScanCase cases[] = {
      {blanks_62 + "1," + blanks_90 + "2\r\n", "ii", {"u'1'@62", "u'2'@154"}},
      {blanks_62 + "1,,3\r\n", "iii", {"u'1'@62", "n@64", "u'3'@65"}},
      {blanks_62 + "2*7 8\r\n", "iii", {"u'7'@64x2", "u'8'@66", "e@67"}},
      {blanks_62 + "a*" + blanks_70 + "b\r\n", "cc", {"u'a*'@62", "u'b'@134"}},
      {blanks_60 + "'ab\"" + std::string(70, 'x') + "'9\r\n",
       "ci",
       {"d'ab\"" + std::string(70, 'x') + "'@60", "u'9'@135"}},
      {blanks_60 + "'" + std::string(63, 'x') + "\"yy'9\r\n",
       "ci",
       {"d'" + std::string(63, 'x') + "\"yy'@60", "u'9'@128"}},
      {blanks_60 + "'" + std::string(63, 'x') + "''z' 9\r\n",
       "ci",
       {"d'" + std::string(63, 'x') + "'z'@60j", "u'9'@129"}},
      {blanks_60 + "123456.78 9\r\n",
       "rrr",
       {"u'123456.78'@60", "u'9'@70", "e@71"}},
      {blanks_70 + "5,'ab'\r\n", "icc", {"u'5'@70", "d'ab'@72", "e@76"}},
      {blanks_58 + "123456\r\n7\r\n",
       "iii",
       {"u'123456'@58", "e@64", "u'7'@0"}},
      {blanks_58 + "12 , ,\r\n", "iii", {"u'12'@58", "n@63", "e@64"}},
  };
  for (const ScanCase &c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(scanned(c.file, c.kinds), c.values);
  }
}

// At a record's start the scanner first looks at the sixteen bytes there
// alone: a value that ends within them at a blank, TAB, comma or slash, or at
// the record's end, is found from them; anything else (a value that goes on
// past them, blanks to their end, a count's asterisk, a comma, a delimiter)
// is found as everywhere else, with the same values.
TEST_F(ValueScanner, ValuesAtARecordsStart) {
  const std::string blanks_15(15, ' ');
  const std::string blanks_16(16, ' ');
  const std::string digits_15(15, '1');
  const std::string digits_16(16, '1');
  const ScanCase cases[] = {
      {"   7 x\r\n", "ic", {"u'7'@3", "u'x'@5"}},
      {digits_15 + " 2\r\n", "rr", {"u'" + digits_15 + "'@0", "u'2'@16"}},
      {digits_16 + " 2\r\n", "rr", {"u'" + digits_16 + "'@0", "u'2'@17"}},
      {blanks_15 + "5\r\n", "ii", {"u'5'@15", "e@16"}},
      {blanks_16 + "5\r\n", "ii", {"u'5'@16", "e@17"}},
      {blanks_15 + "56 7\r\n", "ii", {"u'56'@15", "u'7'@18"}},
      {"12\r\n3\r\n", "iii", {"u'12'@0", "e@2", "u'3'@0"}},
      {"\t9,8\r\n", "ii", {"u'9'@1", "u'8'@3"}},
      {"4/5\r\n", "ii", {"u'4'@0", "s@1"}},
      {"3*7 8\r\n", "iii", {"u'7'@2x3", "u'8'@4", "e@5"}},
      {"a*7 8\r\n", "cc", {"u'a*7'@0", "u'8'@4"}},
      {", 5\r\n", "ii", {"n@0", "u'5'@2"}},
      {"'ab' 5\r\n", "ci", {"d'ab'@0", "u'5'@5"}},
      {"(1) 5\r\n", "ci", {"u'(1)'@0", "u'5'@4"}},
      {"x\x01y 5\r\n", "ci", {"u'x\x01y'@0", "u'5'@4"}},
      {"   \r\n 6\r\n", "ii", {"e@3", "u'6'@1"}},
  };
  for (const ScanCase &c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(scanned(c.file, c.kinds), c.values);
  }
}

// The search for a closing delimiter looks at the sixteen bytes after the
// opening one first, then at words of 64: a delimiter closing at the last
// byte of those sixteen and at the first after them, a doubled one and the
// other delimiter across their end, and a record that ends within them.
TEST_F(ValueScanner, DelimitedValuesAcrossTheFirstSixteenBytes) {
  const std::string x_14(14, 'x');
  const std::string x_15(15, 'x');
  const std::string x_16(16, 'x');
  const ScanCase cases[] = {
      {"'" + x_15 + "' 1\r\n", "ci", {"d'" + x_15 + "'@0", "u'1'@18"}},
      {"'" + x_16 + "' 1\r\n", "ci", {"d'" + x_16 + "'@0", "u'1'@19"}},
      {"'" + x_14 + "''y' 1\r\n", "ci", {"d'" + x_14 + "'y'@0j", "u'1'@20"}},
      {"'" + x_15 + "\"y' 1\r\n", "ci", {"d'" + x_15 + "\"y'@0", "u'1'@20"}},
      {"\"" + x_14 + "\r\nab\" 1\r\n",
       "ci",
       {"d'" + x_14 + "ab'@0+j", "u'1'@4"}},
  };
  for (const ScanCase &c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(scanned(c.file, c.kinds), c.values);
  }
}

// Scans as scanned does, each value first by the lanes of the usual value
// on copies of the statement, with more values to follow and without, and
// for a character item where they give none by the lane of the usual
// delimited value: where a lane gives one, it must be the value the
// scanner gives and leave the statement as the scanner does; such a value
// is described with a trailing '*'.
std::vector<std::string> scanned_by_lanes(const std::string &file,
                                          const std::string &kinds) {
  write_file("in.kld", file);
  rio::connect_unit(file_unit, "in.kld", "old", 32);
  rio::FreeRead read = rio::begin_free_read(file_unit, 36);
  std::vector<std::string> values;
  bool at_record_end = false;
  for (const char letter : kinds) {
    if (at_record_end) {
      rio::next_record(read);
    }
    rio::FreeRead lanes[2] = {read, read};
    std::string_view texts[2];
    const bool usual[2] = {rio::scan_usual_value(lanes[0], texts[0], false),
                           rio::scan_usual_value(lanes[1], texts[1], true)};
    // A character item's delimited value, after the lanes gave none.
    rio::FreeRead delimited = lanes[0];
    std::string_view inside;
    const bool usual_delimited = !usual[0] && letter == 'c' &&
                                 rio::scan_usual_delimited(delimited, inside);
    const rio::ScannedValue value = rio::scan_value(read, kind_of(letter));
    std::string description = described(value);
    if (usual_delimited) {
      EXPECT_EQ(value.kind, rio::ValueKind::delimited);
      EXPECT_EQ(value.joined, nullptr);
      EXPECT_EQ(inside.data(), value.text.data());
      EXPECT_EQ(inside.size(), value.text.size());
      EXPECT_EQ(value.column,
                delimited.record_offset +
                    static_cast<std::uint64_t>(inside.data() - 1 -
                                               delimited.piece.data));
      EXPECT_EQ(delimited.cursor, read.cursor);
      EXPECT_EQ(delimited.comma_null, read.comma_null);
      description += '*';
    }
    for (int more_follow = 0; more_follow < 2; ++more_follow) {
      if (usual[more_follow]) {
        EXPECT_EQ(described(rio::scan_steps::lane_value(lanes[more_follow],
                                                        texts[more_follow])),
                  description);
        EXPECT_EQ(texts[more_follow].data(), value.text.data());
        EXPECT_EQ(lanes[more_follow].cursor, read.cursor);
        EXPECT_EQ(lanes[more_follow].comma_null, read.comma_null);
      }
    }
    // Either way the lanes find the same values.
    EXPECT_EQ(usual[0], usual[1]);
    if (usual[0]) {
      description += '*';
    }
    values.push_back(description);
    at_record_end = value.kind == rio::ValueKind::end_of_record;
  }
  rio::disconnect_unit(file_unit, 43);
  return values;
}

// The lanes of the usual value give an undelimited value that ends in its
// piece, within the sixteen bytes at a record's start or within the word
// the scanner has classified, as the scanner gives it; for anything else
// (a comma, a delimiter, a count's asterisk, a value past the word or the
// lane, a record's end, a delimited value that holds a doubled delimiter
// or goes on past its record) they give nothing and the scanner decides.
TEST_F(ValueScanner, UsualValuesByTheLanes) {
  const std::string blanks_60(60, ' ');
  const ScanCase cases[] = {
      {"   7 x 2.5\r\n", "icr", {"u'7'@3*", "u'x'@5*", "u'2.5'@7*"}},
      {"  12, 3\r\n", "rrr", {"u'12'@2*", "u'3'@6", "e@7"}},
      {"  12 ,3\r\n", "rrr", {"u'12'@2*", "u'3'@6", "e@7"}},
      {"1 'A' 2\r\n", "ici", {"u'1'@0*", "d'A'@2*", "u'2'@6*"}},
      {"1 \"b'c\" 'it''s' 'd\r\ne' x\r\n",
       "icccc",
       {"u'1'@0*", "d'b'c'@2*", "d'it's'@8j", "d'de'@16+j", "u'x'@3*"}},
      {"1 3*7 8\r\n", "iiii", {"u'1'@0*", "u'7'@4x3", "u'8'@6*", "e@7"}},
      {"1 a*b 9/\r\n", "icii", {"u'1'@0*", "u'a*b'@2", "u'9'@6*", "s@7"}},
      {blanks_60 + "12 345\r\n", "ii", {"u'12'@60*", "u'345'@63"}},
      {"5 " + blanks_60 + "6\r\n", "ii", {"u'5'@0*", "u'6'@62*"}},
      {"5 " + blanks_60 + " 678\r\n", "ii", {"u'5'@0*", "u'678'@63"}},
      {"1\r\n2\r\n", "iii", {"u'1'@0*", "e@1", "u'2'@0*"}},
  };
  for (const ScanCase &c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(scanned_by_lanes(c.file, c.kinds), c.values);
  }
}

// A record longer than the buffer comes in pieces: columns count from the
// record's start, and a value that runs into the next piece is joined.
TEST_F(ValueScanner, LongRecordInPieces) {
  const std::string blanks_past_piece(buffer_size + 3, ' ');
  EXPECT_EQ(scanned(blanks_past_piece + "42 5\r\n", "rrr"),
            (std::vector<std::string>{"u'42'@8195", "u'5'@8198", "e@8199"}));

  const std::string blanks_before_end(buffer_size - 2, ' ');
  write_file("in.kld", blanks_before_end + "1234.5 6\r\n");
  rio::connect_unit(file_unit, "in.kld", "old", 32);
  rio::FreeRead read = rio::begin_free_read(file_unit, 36);
  const rio::ScannedValue split = rio::scan_value(read, rio::ItemKind::real);
  EXPECT_EQ(described(split), "u'1234.5'@8190j");
  EXPECT_EQ(std::bit_cast<float>(rio::real_bits(split).bits), 1234.5F);
  const rio::ScannedValue next = rio::scan_value(read, rio::ItemKind::integer);
  EXPECT_EQ(described(next), "u'6'@8197");
  EXPECT_EQ(rio::integer_value(next).value, 6);
  rio::disconnect_unit(file_unit, 43);
}

} // namespace
