// Tests of console input: the text-mode line reader of standard input (CR
// LF across the refills of its 4096-byte buffer, a lone CR, Ctrl-Z, lines
// longer than asked for) and free-format reads on the console unit, whose
// lines longer than 8191 bytes come in pieces.
#include "sys/console.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "capture.h"
#include "record_file.h"
#include "rio/list/free_input.h"
#include "rio/unit/records.h"
#include "rio/unit/unit_table.h"
#include "test_files.h"
#include "test_text.h"
#include "whole_record.h"

namespace {

constexpr std::size_t input_block = 4096;   // the reader's buffer
constexpr std::size_t line_capacity = 8191; // a console record's piece
using pv_test::exit_level_s;

using pv_test::pattern;
using test_files::write_file;

// Each test runs in a directory of its own with standard input served from
// a file holding exactly the given bytes. Subtle: a read of a regular file
// delivers the whole buffer, so a byte at offset 4095 is the last one of a
// read and the byte after it the first of the next.
class ConsoleInput : public test_support::RecordFileTest {
protected:
  void SetUp() override {
    RecordFileTest::SetUp();
    saved_input_ = ::dup(0);
    ASSERT_GE(saved_input_, 0);
  }
  void TearDown() override {
    ::dup2(saved_input_, 0);
    ::close(saved_input_);
    sys::reset_standard_streams();
    rio::reset_unit_table();
    RecordFileTest::TearDown();
  }

  // Makes the bytes standard input, as the process would receive them.
  void feed(const std::string &bytes) {
    write_file("stdin", bytes);
    const int fd = ::open("stdin", O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::dup2(fd, 0), 0);
    ::close(fd);
    sys::reset_standard_streams();
    rio::reset_unit_table();
  }

private:
  int saved_input_{-1};
};

using ConsoleInputDeathTest = ConsoleInput;

// ---------------------------------------------------------------------------
// The line reader.

// One call of read_line: the bytes stored and how they ended: a whole line
// (its line feed read), the last bytes of the input, or a part of a line
// longer than the capacity.
struct Line {
  std::string text;
  bool newline;
  bool at_end;
};

Line whole(std::string text) { return {std::move(text), true, false}; }
Line last(std::string text) { return {std::move(text), false, true}; }
Line part(std::string text) { return {std::move(text), false, false}; }

struct LineCase {
  const char *what;
  std::string input;
  std::vector<Line> lines; // every call before the end of the input
};

TEST_F(ConsoleInput, ReadLine) {
  const std::string before_cr(input_block - 1, 'a'); // CR at offset 4095
  const LineCase cases[] = {
      {"CR LF", "AB\r\nCD\r\n", {whole("AB"), whole("CD")}},
      {"LF", "AB\nCD\n", {whole("AB"), whole("CD")}},
      {"CR LF split across a refill",
       before_cr + "\r\nB\r\n",
       {whole(before_cr), whole("B")}},
      {"CR LF split across the second refill",
       "A\r\n" + std::string(2 * input_block - 4, 'b') + "\r\nC\r\n",
       {whole("A"), whole(std::string(2 * input_block - 4, 'b')), whole("C")}},
      {"CR at a refill, something else after it",
       before_cr + "\rX\r\n",
       {whole(before_cr + "\rX")}},
      {"CR not followed by LF kept", "AB\rCD\r\n", {whole("AB\rCD")}},
      {"CR before CR LF kept", "AB\r\r\n", {whole("AB\r")}},
      {"CR the last byte of the input", "AB\r", {last("AB\r")}},
      {"CR the last byte of the input, at a refill",
       before_cr + "\r",
       {last(before_cr + "\r")}},
      {"no line end at the end", "AB\r\nCD", {whole("AB"), last("CD")}},
      {"empty lines", "\r\n\n", {whole(""), whole("")}},
      {"Ctrl-Z ends the input mid-line",
       "AB\x1A"
       "CD\r\nEF\r\n",
       {last("AB")}},
      {"Ctrl-Z ends the input for good",
       "AB\x1A" + std::string(input_block, 'x') + "\r\nEF\r\n",
       {last("AB")}},
      {"Ctrl-Z at the start of a line", "AB\r\n\x1A\r\nEF\r\n", {whole("AB")}},
      {"Ctrl-Z after a CR at a refill",
       before_cr + "\r\x1A",
       {last(before_cr + "\r")}},
      {"line of the capacity and its CR LF",
       pattern(line_capacity) + "\r\nB\r\n",
       {part(pattern(line_capacity)), whole(""), whole("B")}},
      {"line longer than the capacity",
       pattern(20000) + "\r\nB\r\n",
       {part(pattern(20000).substr(0, line_capacity)),
        part(pattern(20000).substr(line_capacity, line_capacity)),
        whole(pattern(20000).substr(2 * line_capacity)), whole("B")}},
      {"empty input", "", {}},
  };
  std::vector<char> data(line_capacity);
  for (const LineCase &c : cases) {
    SCOPED_TRACE(c.what);
    feed(c.input);
    for (const Line &want : c.lines) {
      const sys::LineResult got = sys::read_line(data.data(), data.size());
      EXPECT_EQ(got.status, sys::LineStatus::ok);
      EXPECT_EQ(std::string(data.data(), got.length), want.text);
      EXPECT_EQ(got.newline, want.newline);
      EXPECT_EQ(got.at_end, want.at_end);
    }
    const sys::LineResult end = sys::read_line(data.data(), data.size());
    EXPECT_EQ(end.status, sys::LineStatus::end_of_input);
    EXPECT_EQ(end.length, 0U);
  }
}

// ---------------------------------------------------------------------------
// Console records: a line comes in pieces of at most 8191 bytes.

std::string end_of_input_at(int line) {
  return "An endfile record was detected in a READ statement (unit= 5).\r\n"
         " Error occurs at or near line " +
         std::to_string(line) + " of _MAIN__   \r\n";
}

// Reads one console record whole, as a statement does; the length of every
// piece delivered goes to pieces.
std::string read_console_record(int line, std::vector<std::size_t> &pieces) {
  rio::Statement s =
      rio::begin_transfer(rio::console_input_unit, rio::Direction::input, line);
  return test_support::read_whole_record(s, pieces);
}

struct PiecesCase {
  const char *what;
  std::size_t length; // of the long line
  std::string rest;   // the input after it
  bool next;          // the next read gets "NEXT"; else the input has ended
  std::vector<std::size_t> pieces;
};

TEST_F(ConsoleInputDeathTest, LongLinesInPieces) {
  const PiecesCase cases[] = {
      {"8190 bytes", 8190, "\r\nNEXT\r\n", true, {8190}},
      {"8191 bytes", 8191, "\r\nNEXT\r\n", true, {8191, 0}},
      {"8192 bytes", 8192, "\r\nNEXT\r\n", true, {8191, 1}},
      {"8192 bytes, LF", 8192, "\nNEXT\n", true, {8191, 1}},
      {"20000 bytes", 20000, "\r\nNEXT\r\n", true, {8191, 8191, 3618}},
      {"10000 bytes, Ctrl-Z", 10000, "\x1ANEXT\r\n", false, {8191, 1809}},
      {"10000 bytes, end of the input", 10000, "", false, {8191, 1809}},
  };
  for (const PiecesCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string long_line = pattern(c.length);
    feed(long_line + c.rest);
    std::vector<std::size_t> pieces;
    EXPECT_EQ(read_console_record(30, pieces), long_line);
    EXPECT_EQ(pieces, c.pieces);
    if (c.next) {
      EXPECT_EQ(read_console_record(31, pieces), "NEXT");
    } else {
      EXPECT_EXIT(read_console_record(31, pieces),
                  ::testing::ExitedWithCode(exit_level_s),
                  pv_test::exactly(end_of_input_at(31)));
    }
  }
}

// ---------------------------------------------------------------------------
// Free-format reads on the console unit.

// One read statement with one item: 'C' a 100-character item, 'c' an
// 8-character one, 'i' an integer; what it stores, as text.
struct Read {
  char item;
  std::string stored; // characters without the padding, or the integer
};

struct ConsoleReadCase {
  const char *what;
  std::string input;
  std::vector<Read> reads; // then the input has no value left
};

std::string read_statement(char item, int line) {
  std::string text(100, ' ');
  std::int32_t integer = 0;
  rio::ItemDescriptor list{rio::ItemKind::integer, sizeof integer, &integer};
  if (item != 'i') {
    list = {rio::ItemKind::character, item == 'C' ? 100U : 8U, text.data()};
  }
  rio::FreeRead read = rio::begin_free_read(rio::console_input_unit, line);
  rio::read_free_items(read, {&list, 1});
  if (item == 'i') {
    return std::to_string(integer);
  }
  std::string stored = text.substr(0, list.length);
  stored.erase(stored.find_last_not_of(' ') + 1);
  return stored;
}

TEST_F(ConsoleInputDeathTest, FreeFormatReads) {
  const std::string long_name = pattern(20000);
  const ConsoleReadCase cases[] = {
      {"a 20000-byte name keeps its first 100 bytes; the next read starts "
       "at the next line",
       long_name + "\r\n42 43\r\n",
       {{'C', long_name.substr(0, 100)}, {'i', "42"}}},
      {"the rest of a long line after the value is discarded",
       pattern(100) + " " + long_name + "\r\n42\r\n",
       {{'C', pattern(100)}, {'i', "42"}}},
      {"a name across the pieces is joined",
       std::string(line_capacity - 41, ' ') + pattern(100) + "\r\n7\r\n",
       {{'C', pattern(100)}, {'i', "7"}}},
      {"a number across the pieces is joined",
       std::string(line_capacity - 2, ' ') + "12345\r\n6\r\n",
       {{'i', "12345"}, {'i', "6"}}},
      {"CR LF split across the refill of standard input",
       std::string(input_block - 5, ' ') + "1234\r\n5\r\n",
       {{'i', "1234"}, {'i', "5"}}},
      {"CR not followed by LF kept", "AB\rCD\r\n", {{'c', "AB\rCD"}}},
      {"Ctrl-Z ends the input mid-line",
       "AB\x1A"
       "CD\r\nEF\r\n",
       {{'c', "AB"}}},
      {"Ctrl-Z in the second piece of a long line",
       long_name.substr(0, 10000) + "\x1A" + "rest\r\n",
       {{'C', long_name.substr(0, 100)}}},
  };
  for (const ConsoleReadCase &c : cases) {
    SCOPED_TRACE(c.what);
    feed(c.input);
    int statement_line = 30;
    for (const Read &r : c.reads) {
      EXPECT_EQ(read_statement(r.item, statement_line++), r.stored);
    }
    EXPECT_EXIT(read_statement('c', statement_line),
                ::testing::ExitedWithCode(exit_level_s),
                pv_test::exactly(end_of_input_at(statement_line)));
  }
}

} // namespace
