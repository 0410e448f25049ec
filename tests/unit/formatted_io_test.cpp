// Tests of formatted statements: the encoded formats and their walker, the
// records a formatted write makes on a file unit (literals, T positioning,
// slashes, A and F fields), and the records a formatted read without a list
// consumes.
#include "rio/edit/formatted_io.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "capture.h"
#include "record_file.h"
#include "rio/edit/format.h"
#include "rio/unit/records.h"
#include "rio/unit/unit.h"
#include "rio/unit/unit_table.h"
#include "test_files.h"
#include "test_text.h"

namespace {

using rio::a_edit;
using rio::encode_format;
using rio::EncodedFormat;
using rio::f_edit;
using rio::FormatCode;
using rio::literal;
using rio::slash;
using rio::tab;
using test_files::field_of;
using test_files::read_file;
using test_files::write_file;

// The expected end-of-file text in end_of_file_at spells out unit=10, so this value and that text
// have to change together.
constexpr std::int32_t source_unit = 10;
constexpr std::int32_t result_unit = 20;
using pv_test::exit_level_s;

// ---------------------------------------------------------------------------
// The encoded format and the walker.

std::vector<unsigned char> bytes_of(const EncodedFormat &format) {
  // Only the first size bytes are copied, so anything the array holds beyond them never takes part
  // in a comparison. Two pointers in the braces select the vector's range constructor, not a list
  // of two elements.
  return {format.bytes, format.bytes + format.size};
}

// Pins the exact bytes. Encoding items and walking them back would still agree if both sides
// changed in the same way; this comparison would not.
TEST(Format, EncodedBytes) {
  EXPECT_EQ(bytes_of(encode_format({literal("  x:"), f_edit(12, 1)})),
            (std::vector<unsigned char>{0x01, 0x20, 0x00, 0x04, 0x20, 0x20,
                                        0x78, 0x3A, 0x08, 0x0C, 0x01, 0x04}));
  EXPECT_EQ(
      bytes_of(encode_format({slash(), slash(), slash(), slash(), tab(2)})),
      (std::vector<unsigned char>{0x01, 0x2A, 0x2A, 0x2A, 0x2A, 0x24, 0x00,
                                  0x02, 0x04}));
}

// The walker hands out every item as it was written, then the closing
// parenthesis; operands above 255 take both bytes.
TEST(Format, WalkerGivesBackEveryItem) {
  // Being constexpr, the format must be encodable at compile time; an encoder that loses this
  // ability stops the test from building. The operands 300 and 260 do not fit in one byte, and the
  // empty literal checks that an item without text is still handed out.
  static constexpr EncodedFormat format =
      encode_format({literal(" Filnavn:"), a_edit(100), slash(), tab(300),
                     f_edit(12, 1), literal(""), a_edit(260), tab(1)});
  // Members left out are value-initialized and are compared too, so a slash that came back with a
  // width, or a T with digits, would fail. The third value holds the field width for A and F but
  // the column for T.
  const rio::FormatItem expected[] = {
      {FormatCode::literal, " Filnavn:"},
      {FormatCode::a_edit, {}, 100},
      {FormatCode::slash},
      {FormatCode::tab, {}, 300},
      {FormatCode::f_edit, {}, 12, 1},
      {FormatCode::literal, ""},
      {FormatCode::a_edit, {}, 260},
      {FormatCode::tab, {}, 1},
      {FormatCode::close},
  };
  // The walk starts at 1 because the first encoded byte belongs to no item. Each call to
  // next_format_item moves position on to the following item.
  std::size_t position = 1;
  for (const rio::FormatItem &want : expected) {
    // The trace keeps the position from before the call, so a failure shows the offset at which
    // the wrong item starts.
    SCOPED_TRACE(position);
    const rio::FormatItem got = rio::next_format_item(format, position);
    EXPECT_EQ(got.code, want.code);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.digits, want.digits);
  }
  // After the closing parenthesis the walk must stand exactly at the end: a smaller position means
  // bytes left unread, a larger one means reading past the format.
  EXPECT_EQ(position, format.size);
}

// ---------------------------------------------------------------------------
// Formatted writes on a file unit.

// A value of the list: a real, or a character item of its text's length.
struct Value {
  // Selects the member that counts: number when true, text when false. The other one is only a
  // filler.
  bool is_real;
  float number;
  std::string text;
};

Value real(float number) { return {true, number, {}}; }
Value chars(std::string text) { return {false, 0.0F, std::move(text)}; }

// One formatted write. The list may hold fewer values than the format has data items; the write
// then stops at the first item without a value.
struct WriteCase {
  const char *what;
  EncodedFormat format;
  std::vector<Value> list;
  std::string bytes; // the whole file afterwards
};

// The table is built on the first call and lives until the program ends, so the addresses of
// numbers and texts passed to transfer_item stay valid for the whole statement.
const std::vector<WriteCase> &write_cases() {
  // Three results worth tracing: F6.1 of 123.5 gives " 123.5", and an x at column 2 replaces the
  // 1, leaving " x23.5". A4 of "xy" is right-justified to "  xy", and its blanks overwrite old
  // text as well. With the single value 1.0, the last format writes "  1.0X", the slash opens a
  // second record, and the second F ends the statement there, so that record stays empty and Y is
  // not written.
  static const std::vector<WriteCase> cases = {
      // Literals and T.
      {"literal",
       encode_format({literal(" Tyngdepunkt")}),
       {},
       " Tyngdepunkt\r\n"},
      {"empty format", encode_format({}), {}, "\r\n"},
      {"T first", encode_format({tab(4), literal("x")}), {}, "   x\r\n"},
      {"T forwards past the end fills with blanks",
       encode_format({literal("AB"), tab(6), literal("C")}),
       {},
       "AB   C\r\n"},
      {"T backwards, literal over written text",
       encode_format({literal("ABCDEF"), tab(3), literal("xy")}),
       {},
       "ABxyEF\r\n"},
      {"writing goes on from the T position, not the record end",
       encode_format({literal("ABCDEF"), tab(2), literal("x"), literal("y")}),
       {},
       "AxyDEF\r\n"},
      {"T1",
       encode_format({literal("ABC"), tab(1), literal("x")}),
       {},
       "xBC\r\n"},
      {"T beyond the end with nothing after it writes nothing",
       encode_format({literal("AB"), tab(10)}),
       {},
       "AB\r\n"},
      {"of two T items the second counts",
       encode_format({tab(8), tab(3), literal("x")}),
       {},
       "  x\r\n"},
      {"T column above 255",
       encode_format({tab(300), literal("x")}),
       {},
       std::string(299, ' ') + "x\r\n"},
      // Slashes.
      {"slash between literals",
       encode_format({literal("A"), slash(), literal("B")}),
       {},
       "A\r\nB\r\n"},
      {"slash at the start",
       encode_format({slash(), literal("B")}),
       {},
       "\r\nB\r\n"},
      {"slash at the end",
       encode_format({literal("A"), slash()}),
       {},
       "A\r\n\r\n"},
      {"consecutive slashes",
       encode_format({literal("A"), slash(), slash(), slash(), literal("B")}),
       {},
       "A\r\n\r\n\r\nB\r\n"},
      {"slashes alone", encode_format({slash(), slash()}), {}, "\r\n\r\n\r\n"},
      {"a slash drops a pending T",
       encode_format({tab(8), slash(), literal("A")}),
       {},
       "\r\nA\r\n"},
      {"T after a slash counts in the new record",
       encode_format({literal("ABCD"), slash(), tab(3), literal("x")}),
       {},
       "ABCD\r\n  x\r\n"},
      // A and F fields.
      {"F after a literal",
       encode_format({literal(" x:"), f_edit(12, 1)}),
       {real(575179.7F)},
       " x:    575179.7\r\n"},
      {"F after T past the end",
       encode_format({literal("AB"), tab(6), f_edit(5, 1)}),
       {real(2.5F)},
       "AB     2.5\r\n"},
      {"F after T over written text",
       encode_format({literal("ABCDEFGHIJ"), tab(3), f_edit(4, 1)}),
       {real(2.5F)},
       "AB 2.5GHIJ\r\n"},
      {"A after T over written text",
       encode_format({literal("ABCDEFGHIJ"), tab(3), a_edit(4)}),
       {chars("xy")},
       "AB  xyGHIJ\r\n"},
      {"A after T past the end",
       encode_format({tab(4), a_edit(2)}),
       {chars("abcde")},
       "   ab\r\n"},
      {"A wider than 255",
       encode_format({a_edit(300)}),
       {chars("xy")},
       std::string(298, ' ') + "xy\r\n"},
      {"the name record",
       encode_format({literal(" Filnavn:"), a_edit(100)}),
       {chars(field_of("punkter.kld"))},
       " Filnavn:" + field_of("punkter.kld") + "\r\n"},
      {"literal after T over an F field",
       encode_format({f_edit(6, 1), tab(2), literal("x")}),
       {real(123.5F)},
       " x23.5\r\n"},
      {"two items and a slash between",
       encode_format({literal(" x:"), f_edit(6, 1), slash(), literal(" y:"),
                      f_edit(6, 1)}),
       {real(1.5F), real(-2.5F)},
       " x:   1.5\r\n y:  -2.5\r\n"},
      {"literals after the last item up to the next data item",
       encode_format(
           {f_edit(5, 1), literal("X"), slash(), f_edit(5, 1), literal("Y")}),
       {real(1.0F)},
       "  1.0X\r\n\r\n"},
  };
  return cases;
}

using FormattedWrite = test_support::RecordFileTest;

TEST_F(FormattedWrite, RecordsOnAFile) {
  for (const WriteCase &c : write_cases()) {
    SCOPED_TRACE(c.what);
    // Each case starts without the file left by the one before it.
    std::filesystem::remove("out.dat");
    rio::connect_unit(result_unit, field_of("out.dat"), "unknown", 47);
    // The fourth argument tells whether list items follow. Without a list, this call alone carries
    // the statement to its end, since nothing else is called before the disconnect.
    rio::FormattedStatement s = rio::begin_formatted(
        result_unit, rio::Direction::output, c.format, !c.list.empty(), 48);
    for (std::size_t k = 0; k < c.list.size(); ++k) {
      const Value &v = c.list[k];
      // The flag on the last item completes the statement: trailing literals and slashes are
      // handled then, and no separate closing call exists here.
      const bool last = k + 1 == c.list.size();
      if (v.is_real) {
        rio::transfer_item(
            s, {rio::ListItem::Type::real, sizeof v.number, &v.number, last});
      } else {
        // The length passed is that of the text, not of the field, so padding and cutting are left
        // to the A edit: "abcde" in a field of 2 gives "ab".
        rio::transfer_item(s, {rio::ListItem::Type::character, v.text.size(),
                               v.text.data(), last});
      }
    }
    // Written records may still be held in memory until the unit is disconnected, so the file is
    // read only after this.
    rio::disconnect_unit(result_unit, 52);
    EXPECT_EQ(read_file("out.dat"), c.bytes);
  }
}

// ---------------------------------------------------------------------------
// Formatted reads without a list: each record the format reaches is
// consumed, and nothing is stored.

using pv_test::pattern;

// The next record of the unit, joined from its pieces.
std::string next_record(int line) {
  // At the end of the file this statement ends the process with a diagnostic instead of returning,
  // which is why callers expecting that wrap next_record in EXPECT_EXIT.
  rio::Statement s =
      rio::begin_transfer(source_unit, rio::Direction::input, line);
  rio::Piece piece = rio::fetch_record(s);
  std::string record(piece.data, piece.length);
  // A record longer than the transfer buffer arrives in several pieces, and only the final one is
  // marked complete. Each is copied into the string before the next is fetched.
  while (!piece.complete) {
    piece = rio::fetch_record_piece(s);
    record.append(piece.data, piece.length);
  }
  rio::finish_record(s);
  return record;
}

// With no list, begin_formatted consumes the records by itself, so the returned statement is not
// needed.
void skip(const EncodedFormat &format, int line) {
  rio::begin_formatted(source_unit, rio::Direction::input, format, false, line);
}

// The blanks after _MAIN__ are part of the expected text, because the comparison is exact.
std::string end_of_file_at(int line) {
  return "An endfile record was detected in a READ statement (unit=10).\r\n"
         " Error occurs at or near line " +
         std::to_string(line) + " of _MAIN__   \r\n";
}

// Each slash ends one record and the T reaches the next, so four slashes and a T consume five
// records, not four.
constexpr EncodedFormat skip_header =
    encode_format({slash(), slash(), slash(), slash(), tab(2)});
constexpr EncodedFormat skip_record = encode_format({tab(2)});

// One read without a list, followed by a check of where it left the file.
struct ReadCase {
  const char *what;
  std::string file;
  EncodedFormat format;
  const char *next; // the record a read after it gets; null: none is left
};

using FormattedRead = test_support::RecordFileTest;
using FormattedReadDeathTest = FormattedRead;

TEST_F(FormattedReadDeathTest, ConsumesRecords) {
  const ReadCase cases[] = {
      {"T alone: one record", "A\r\nB\r\n", skip_record, "B"},
      {"four slashes and a T: five records",
       "H1\r\nH2\r\nH3\r\nH4\r\nH5\r\nDATA\r\n", skip_header, "DATA"},
      {"slashes over empty records", "\r\n\r\n\r\nDATA\r\n",
       encode_format({slash(), slash()}), "DATA"},
      {"LF record ends", "A\nB\nC\n", encode_format({slash()}), "C"},
      {"a lone CR: the record runs to the LF", "A\rB\nC\n", skip_record, "C"},
      {"T over a record longer than the buffer",
       pattern(20000) + "\r\nNEXT\r\n", skip_record, "NEXT"},
      {"slash over a record longer than the buffer",
       "A\r\n" + pattern(20000) + "\r\nNEXT\r\n", encode_format({slash()}),
       "NEXT"},
      {"T on the last record", "A", skip_record, nullptr},
      {"slash onto the last record", "A\r\nB\r\n", encode_format({slash()}),
       nullptr},
  };
  for (const ReadCase &c : cases) {
    SCOPED_TRACE(c.what);
    write_file("in.kld", c.file);
    rio::connect_unit(source_unit, field_of("in.kld"), "old", 32);
    skip(c.format, 35);
    if (c.next != nullptr) {
      EXPECT_EQ(next_record(36), c.next);
    } else {
      // The failing read runs in a child process, so in this process the unit stays connected and
      // still has to be disconnected below.
      EXPECT_EXIT(next_record(36), ::testing::ExitedWithCode(exit_level_s),
                  pv_test::exactly(end_of_file_at(36)));
    }
    rio::disconnect_unit(source_unit, 43);
    // The unit is opened for writing too where permissions allow, so a disconnect that cut or
    // rewrote the file after a read would show up here.
    EXPECT_EQ(read_file("in.kld"), c.file) << "the file was changed";
  }
}

// A read that needs more records than are left reports the end of the
// file at its own line.
TEST_F(FormattedReadDeathTest, EndOfFileInTheRead) {
  // Here next is unused, since the skip never returns. A T alone already needs one record, one
  // slash needs two, and the header format needs five where the file has three.
  const ReadCase cases[] = {
      {"T on an empty file", "", skip_record, nullptr},
      {"slash past the last record", "A\r\n", encode_format({slash()}),
       nullptr},
      {"header longer than the file", "H1\r\nH2\r\nH3\r\n", skip_header,
       nullptr},
  };
  for (const ReadCase &c : cases) {
    SCOPED_TRACE(c.what);
    write_file("in.kld", c.file);
    rio::connect_unit(source_unit, field_of("in.kld"), "old", 32);
    EXPECT_EXIT(skip(c.format, 35), ::testing::ExitedWithCode(exit_level_s),
                pv_test::exactly(end_of_file_at(35)));
    rio::disconnect_unit(source_unit, 43);
  }
}

} // namespace
