// Tests of record transfer: file records and their line ends, pieces of
// records longer than the transfer buffer, buffered file output with CR LF,
// the line control of the console output unit, and the error unit.
#include "rio/unit/records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "capture.h"
#include "record_file.h"
#include "rio/unit/transfer_buffer.h"
#include "rio/unit/unit.h"
#include "rio/unit/unit_table.h"
#include "test_files.h"
#include "test_text.h"
#include "whole_record.h"

namespace {

using namespace std::string_literals;
using pv_test::capture_stderr;
using pv_test::capture_stdout;
using pv_test::exactly;

constexpr std::int32_t source_unit = 10;
constexpr std::int32_t result_unit = 20;
constexpr std::size_t block = rio::transfer_buffer_size;
using pv_test::exit_level_s;

// The diagnostic for the end of the point-source file at line 33.
const std::string end_of_source =
    "An endfile record was detected in a READ statement (unit=10).\r\n"
    " Error occurs at or near line 33 of _MAIN__   \r\n";

using test_files::field_of;
using test_files::read_file;
using test_files::write_file;

using pv_test::pattern;

// Each test works in a directory of its own.
using RecordFiles = test_support::RecordFileTest;

using RecordFilesDeathTest = RecordFiles;

// The point-source file on unit 10, open for the read of line 33.
rio::Statement open_source(const std::string &path) {
  rio::connect_unit(source_unit, field_of(path), "old", 32);
  return rio::begin_transfer(source_unit, rio::Direction::input, 33);
}

using test_support::read_whole_record;

std::string read_record(rio::Statement &unit) {
  std::vector<std::size_t> pieces;
  return read_whole_record(unit, pieces);
}

// ---------------------------------------------------------------------------
// Reading records from a file.

struct RecordCase {
  const char *what;
  std::string file;
  std::vector<std::string> records; // every record the file holds
};

TEST_F(RecordFilesDeathTest, LineEndsAndContent) {
  const RecordCase cases[] = {
      {"CR LF", "12\r\nAB CD\r\n", {"12", "AB CD"}},
      {"LF", "12\nAB CD\n", {"12", "AB CD"}},
      {"mixed", "12\r\nAB CD\n", {"12", "AB CD"}},
      {"lone CR skips to LF", "12\rskipped\nAB CD\n", {"12", "AB CD"}},
      {"only lone CRs", "12\rAB\rCD\r", {"12"}},
      {"CR at the very end", "12\r", {"12"}},
      {"no terminator at end", "12\nAB CD", {"12", "AB CD"}},
      {"trailing blanks kept", "12  \r\n  \r\n", {"12  ", "  "}},
      {"empty records", "\r\n\n\r\n", {"", "", ""}},
      {"NUL and Ctrl-Z are content",
       "A\0B\x1A\r\n\x1A"s,
       {"A\0B\x1A"s, "\x1A"}},
      {"Latin-1 bytes", "v\xE6gt\r\n", {"v\xE6gt"}},
      {"empty file", "", {}},
  };
  for (const RecordCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = path("punkt.kld");
    write_file(source, c.file);
    rio::Statement unit = open_source(source);
    for (const std::string &expected : c.records) {
      EXPECT_EQ(read_record(unit), expected);
    }
    EXPECT_EXIT(rio::fetch_record(unit),
                ::testing::ExitedWithCode(exit_level_s),
                exactly(end_of_source));
    rio::disconnect_unit(source_unit, 43);
    EXPECT_EQ(read_file(source), c.file) << "the source file was changed";
  }
}

// A record that does not fit into what is left of the buffer comes in
// pieces; a record ends at a LF, or at a CR with the rest up to the next LF
// skipped, even when that LF lies in a later block.
struct LongCase {
  const char *what;
  std::string before;     // records in front of the long one
  std::size_t length;     // of the long record
  std::string terminator; // after it, up to the next record
  bool next;              // a record "NEXT" follows
  std::vector<std::size_t> pieces;
};

TEST_F(RecordFilesDeathTest, LongRecordsInPieces) {
  const LongCase cases[] = {
      {"8191 + CR LF, LF in the next block", "", 8191, "\r\n", true, {8191}},
      {"8192 + CR LF", "", 8192, "\r\n", true, {8192, 0}},
      {"8193 + CR LF", "", 8193, "\r\n", true, {8192, 1}},
      {"8191 + LF, LF ends the block", "", 8191, "\n", true, {8191}},
      {"8192 + LF", "", 8192, "\n", true, {8192, 0}},
      {"8193 + LF", "", 8193, "\n", true, {8192, 1}},
      {"20000 bytes", "", 20000, "\r\n", true, {8192, 8192, 3616}},
      {"after a short record", "AB\n", 10000, "\r\n", true, {8189, 1811}},
      {"lone CR, skipped bytes cross the block",
       "",
       8191,
       "\rskipped bytes\n",
       true,
       {8191}},
      {"lone CR, a whole block skipped",
       "",
       100,
       "\r" + std::string(9000, 'j') + "\n",
       true,
       {100}},
      {"8192 bytes and the end of the file", "", 8192, "", false, {8192, 0}},
      // Subtle: a fill that delivers bytes does not set end of file, so a
      // last record without a terminator ends with an empty piece.
      {"8193 bytes and the end of the file", "", 8193, "", false, {8192, 1, 0}},
      {"short last record", "AB\n", 5, "", false, {5, 0}},
  };
  for (const LongCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = path("punkt.kld");
    const std::string record = pattern(c.length);
    write_file(source,
               c.before + record + c.terminator + (c.next ? "NEXT\r\n" : ""));
    rio::Statement unit = open_source(source);
    if (!c.before.empty()) {
      EXPECT_EQ(read_record(unit), "AB");
    }
    std::vector<std::size_t> pieces;
    EXPECT_EQ(read_whole_record(unit, pieces), record);
    EXPECT_EQ(pieces, c.pieces);
    if (c.next) {
      EXPECT_EQ(read_record(unit), "NEXT");
    }
    EXPECT_EXIT(rio::fetch_record(unit),
                ::testing::ExitedWithCode(exit_level_s),
                exactly(end_of_source));
    rio::disconnect_unit(source_unit, 43);
  }
}

// finish_record in the middle of a long record skips the rest of it.
TEST_F(RecordFiles, FinishSkipsRestOfLongRecord) {
  const std::string source = path("punkt.kld");
  write_file(source, pattern(20000) + "\r\nNEXT\r\n");
  rio::Statement unit = open_source(source);
  rio::Piece first = rio::fetch_record(unit);
  EXPECT_EQ(std::string(first.data, first.length), pattern(block));
  EXPECT_FALSE(first.complete);
  rio::finish_record(unit);
  EXPECT_EQ(read_record(unit), "NEXT");
  rio::disconnect_unit(source_unit, 43);
}

// ---------------------------------------------------------------------------
// Writing records to a file.

struct OutputCase {
  const char *what;
  bool existed;
  std::string old_content;
  std::vector<std::string> records;
};

std::string with_line_ends(const std::vector<std::string> &records) {
  std::string bytes;
  for (const std::string &record : records) {
    bytes += record + "\r\n";
  }
  return bytes;
}

TEST_F(RecordFiles, FileOutputWithCrLfCutAtDisconnect) {
  const std::string name_record = " Filnavn:" + field_of("punkt.kld");
  const OutputCase cases[] = {
      {"new file",
       false,
       "",
       {" Tyngdepunkt for emission.", " x:    123456.7"}},
      {"trailing blanks written", false, "", {name_record, "  "}},
      {"empty record", false, "", {"", "A"}},
      {"longer file cut", true, std::string(500, 'z'), {" x:", " y:"}},
      {"shorter file replaced", true, "old\r\n", {" Tyngdepunkt", " x:  1.0"}},
      {"more than one block, longer file cut",
       true,
       std::string(20000, 'z'),
       {pattern(4000), pattern(4000), pattern(4000)}},
      {"exactly one block", false, "", {pattern(block - 2)}},
      {"one block and a CR", false, "", {pattern(block - 1)}},
  };
  for (const OutputCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string result = path("Punktvaegten.dat");
    std::filesystem::remove(result);
    if (c.existed) {
      write_file(result, c.old_content);
    }
    rio::connect_unit(result_unit, field_of(result), "unknown", 47);
    int line = 48;
    for (const std::string &record : c.records) {
      rio::Statement unit =
          rio::begin_transfer(result_unit, rio::Direction::output, line++);
      rio::put_record(unit, record.data(), record.size(), true);
    }
    const std::string expected = with_line_ends(c.records);
    // Only full blocks have reached the file before the disconnect.
    const std::size_t written = expected.size() / block * block;
    std::string before = expected.substr(0, written);
    if (c.old_content.size() > written) {
      before += c.old_content.substr(written);
    }
    EXPECT_EQ(read_file(result), before);
    rio::disconnect_unit(result_unit, 52);
    EXPECT_EQ(read_file(result), expected);
  }
}

// ---------------------------------------------------------------------------
// The console output unit and the error unit (standard output and standard
// error are not terminals here).

rio::Statement console_output(int line) {
  return rio::begin_transfer(rio::console_output_unit, rio::Direction::output,
                             line);
}

void put(const rio::Statement &unit, const std::string &record,
         bool ends_statement) {
  rio::put_record(unit, record.data(), record.size(), ends_statement);
}

// Starts with no line end pending.
void clear_pending_line_end() {
  capture_stdout([] { rio::complete_console_output(61); });
}

TEST(ConsoleOutput, WorkedExample) {
  clear_pending_line_end();
  const std::string out = capture_stdout([] {
    put(console_output(12), "*ABC", true);
    put(console_output(13), " DEF", true);
    rio::Statement third = console_output(14);
    put(third, "0GHI", false);
    put(third, " JKL", true);
    rio::Statement fourth = console_output(15);
    put(fourth, "", false);
    put(fourth, " MNO", true);
    rio::complete_console_output(61);
  });
  EXPECT_EQ(out, "ABC\r\nDEF\r\n\r\nGHI\r\nJKL\r\n\r\nMNO\r\n");
}

struct ConsoleRecord {
  std::string bytes;
  bool ends_statement;
};

struct ConsoleCase {
  const char *what;
  bool pending; // a line end is pending before the records
  std::vector<ConsoleRecord> records;
  std::string emitted;    // by the records
  std::string at_the_end; // by complete_console_output afterwards
};

TEST(ConsoleOutput, LineControl) {
  const std::string long_text(3 * block, 'x');
  const ConsoleCase cases[] = {
      {"'0' pending", true, {{"0GHI", true}}, "\r\n\r\nGHI", "\r\n"},
      {"'1' pending", true, {{"1GHI", true}}, "\r\n\fGHI", "\r\n"},
      {"'+' pending", true, {{"+GHI", true}}, "\rGHI", "\r\n"},
      {"blank pending", true, {{" GHI", true}}, "\r\nGHI", "\r\n"},
      {"other pending", true, {{"xGHI", true}}, "\r\nGHI", "\r\n"},
      {"'0'", false, {{"0GHI", true}}, "\r\nGHI", "\r\n"},
      {"'1'", false, {{"1GHI", true}}, "\fGHI", "\r\n"},
      {"'+'", false, {{"+GHI", true}}, "GHI", "\r\n"},
      {"blank", false, {{" GHI", true}}, "GHI", "\r\n"},
      {"other", false, {{"*GHI", true}}, "GHI", "\r\n"},
      {"trailing blanks and Latin-1 kept",
       false,
       {{" v\xE6gtes  ", true}},
       "v\xE6gtes  ",
       "\r\n"},
      {"slash follows", false, {{" JKL", false}}, "JKL\r\n", ""},
      {"slash follows, pending",
       true,
       {{"0GHI", false}},
       "\r\n\r\nGHI\r\n",
       ""},
      {"empty record, slash", false, {{"", false}}, "\r\n", ""},
      {"empty record, slash, pending", true, {{"", false}}, "\r\n\r\n", ""},
      {"empty record ends statement", false, {{"", true}}, "", "\r\n"},
      {"slash first", false, {{"", false}, {" A", true}}, "\r\nA", "\r\n"},
      {"longer than the buffer",
       true,
       {{"0" + long_text, true}},
       "\r\n\r\n" + long_text,
       "\r\n"},
  };
  for (const ConsoleCase &c : cases) {
    SCOPED_TRACE(c.what);
    clear_pending_line_end();
    if (c.pending) {
      EXPECT_EQ(capture_stdout([] { put(console_output(12), " P", true); }),
                "P");
    }
    EXPECT_EQ(capture_stdout([&c] {
                rio::Statement unit = console_output(13);
                for (const ConsoleRecord &record : c.records) {
                  put(unit, record.bytes, record.ends_statement);
                }
              }),
              c.emitted);
    EXPECT_EQ(capture_stdout([] { rio::complete_console_output(61); }),
              c.at_the_end);
  }
}

// The error unit has no line control: the record and a line end. A pending
// line end of the console output unit stays pending when the streams are
// not terminals.
TEST(ErrorUnit, RecordAndLineEnd) {
  clear_pending_line_end();
  EXPECT_EQ(capture_stdout([] { put(console_output(12), " P", true); }), "P");
  std::string out;
  bool written = false;
  const std::string err = capture_stderr([&out, &written] {
    out = capture_stdout([&written] {
      written = rio::write_error_record(" Error occurs") &&
                rio::write_error_record("") && rio::write_error_record("0x");
    });
  });
  EXPECT_TRUE(written);
  EXPECT_EQ(err, " Error occurs\r\n\r\n0x\r\n");
  EXPECT_EQ(out, "");
  EXPECT_EQ(capture_stdout([] { rio::complete_console_output(61); }), "\r\n");
}

} // namespace
