// Unit tests of the value scanner of free-format input: what it hands over
// for each value of a file's records (kind, text, column, repeat count, a
// delimited value over a record end), across the pieces of a long record.
#include "rio/list/value_scanner.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record_file.h"
#include "rio/list/free_input.h"
#include "rio/list/value_conversion.h"
#include "rio/unit/unit.h"
#include "test_files.h"

namespace {

using test_files::write_file;

constexpr std::int32_t file_unit = 10;
constexpr std::size_t buffer_size = 8192;

rio::ItemKind kind_of(char letter) {
  switch (letter) {
  case 'i':
    return rio::ItemKind::integer;
  case 'r':
    return rio::ItemKind::real;
  default:
    return rio::ItemKind::character;
  }
}

// One scanned value as text: u (undelimited), d (delimited), n (null),
// s (slash) or e (end of record); the text between apostrophes; @column;
// xR for a repeat count R above 1; + for a delimited value that went on over
// a record end; j for a value joined from pieces.
std::string described(const rio::ScannedValue &v) {
  static constexpr char kinds[] = {'u', 'd', 'n', 's', 'e'};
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
  return d;
}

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

// The scanner finds values from the classes of a word of the record's bytes
// at a time: values and blanks across the end of a word, a record that ends
// where a word does, and a word with no value in it.
TEST_F(ValueScanner, ValuesAcrossWords) {
  const std::string blanks_60(60, ' ');
  const std::string blanks_70(70, ' ');
  const std::string blanks_58(58, ' ');
  const ScanCase cases[] = {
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
