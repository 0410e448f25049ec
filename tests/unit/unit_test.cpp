// Tests of units and file connection: the name field of a connect, the
// status keywords, creation at connect, the directory and permission checks
// of the first transfer, and the unit table.
#include "rio/unit/unit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "capture.h"
#include "diag/diagnostic.h"
#include "record_file.h"
#include "rio/unit/file_name.h"
#include "rio/unit/records.h"
#include "rio/unit/unit_table.h"
#include "test_files.h"
#include "test_text.h"

namespace {

using pv_test::exactly;

constexpr std::int32_t source_unit = 10;
constexpr std::int32_t result_unit = 20;
using pv_test::exit_level_e;
using pv_test::exit_level_s;

using test_files::field_of;
using test_files::read_file;
using test_files::write_file;

// ---------------------------------------------------------------------------
// The name field.

struct NameCase {
  std::string field;
  bool valid;
  std::string name; // when valid
};

// A 100-byte field of letters whose last byte is c. Subtle: built in place,
// as g++ 12 with link-time optimisation takes a concatenation onto a long
// string for a read past a short one.
std::string full_field_ending_in(char c) {
  std::string field(100, 'a');
  field.back() = c;
  return field;
}

TEST(NameField, SeparatorsAndBlanks) {
  const NameCase cases[] = {
      {field_of("punkt.kld"), true, "punkt.kld"},
      {"Punktvaegten.dat", true, "Punktvaegten.dat"},
      {field_of("data\\punkt.kld"), true, "data\\punkt.kld"},
      {field_of("c:\\projekt\\data\\punkt.kld"), true,
       "c:\\projekt\\data\\punkt.kld"},
      {field_of("data\\\\punkt.kld"), true, "data\\\\punkt.kld"},
      {field_of("data/punkt.kld"), true, "data/punkt.kld"},
      {field_of("a/\\b.kld"), true, "a/\\b.kld"},
      {field_of("\\data\\punkt.kld"), true, "\\data\\punkt.kld"},
      {field_of("/tmp/punkt.kld"), true, "/tmp/punkt.kld"},
      {field_of("data\\"), true, "data\\"}, // blanks follow the backslash
      {field_of("  punkt.kld"), true, "  punkt.kld"},
      {field_of("punkt kld"), true, "punkt kld"},
      {field_of("a//b.kld"), false, ""},
      {field_of("a\\/b.kld"), false, ""},
      {field_of("a /b.kld"), false, ""},
      {field_of("a \\b.kld"), false, ""},
      {field_of(" \\punkt.kld"), false, ""},
      {full_field_ending_in('/'), false, ""},
      {full_field_ending_in('\\'), false, ""},
      {"\\", false, ""},
      {"data/", false, ""},
  };
  for (const NameCase &c : cases) {
    SCOPED_TRACE("[" + c.field + "]");
    EXPECT_EQ(rio::is_valid_name_field(c.field), c.valid);
    if (c.valid) {
      EXPECT_EQ(rio::name_of_field(c.field), c.name);
    }
  }
}

// ---------------------------------------------------------------------------
// The unit table.

TEST(UnitTable, ConsoleUnitsAndRecords) {
  EXPECT_EQ(rio::console_unit(rio::Direction::input), 5);
  EXPECT_EQ(rio::console_unit(rio::Direction::output), 6);
  EXPECT_EQ(rio::unit_record(5).standard, rio::StandardStream::input);
  EXPECT_EQ(rio::unit_record(5).action, rio::Action::read);
  EXPECT_EQ(rio::unit_record(6).standard, rio::StandardStream::output);
  EXPECT_EQ(rio::unit_record(6).action, rio::Action::write);
  EXPECT_TRUE(rio::unit_record(6).first_character_control);
  EXPECT_EQ(rio::unit_record(0).standard, rio::StandardStream::error);
  EXPECT_FALSE(rio::unit_record(0).first_character_control);
  for (std::int32_t number : {10, 20, 99, 100, 2147483647}) {
    SCOPED_TRACE(number);
    rio::Unit &unit = rio::unit_record(number);
    EXPECT_EQ(unit.number, number);
    EXPECT_EQ(unit.standard, rio::StandardStream::none);
    EXPECT_EQ(&rio::unit_record(number), &unit);
  }
  EXPECT_FALSE(rio::unit_record(100).open);
}

// ---------------------------------------------------------------------------
// Connecting, opening and disconnecting named files.

using Connect = test_support::RecordFileTest;

using ConnectDeathTest = Connect;

TEST_F(ConnectDeathTest, StatusOldMissingFile) {
  const std::string source = path("missing.kld");
  EXPECT_EXIT(rio::connect_unit(source_unit, field_of(source), "old", 32),
              ::testing::ExitedWithCode(exit_level_e),
              exactly("The value of the STATUS specifier in an OPEN statement "
                      "does not match the file status (unit=10).\r\n"
                      " Error occurs at or near line 32 of _MAIN__   \r\n"));
  EXPECT_FALSE(std::filesystem::exists(source)) << "a file was created";
}

TEST_F(Connect, StatusUnknownCreatesMissingFileEmpty) {
  const std::string result = path("Punktvaegten.dat");
  rio::connect_unit(result_unit, field_of(result), "unknown", 47);
  EXPECT_FALSE(rio::unit_record(result_unit).open);
  ASSERT_TRUE(std::filesystem::is_regular_file(result));
  EXPECT_EQ(std::filesystem::file_size(result), 0u);
  const auto perms = std::filesystem::status(result).permissions();
  EXPECT_NE(perms & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
  // Nothing transferred: the disconnect only changes the state.
  rio::disconnect_unit(result_unit, 52);
  EXPECT_FALSE(rio::unit_record(result_unit).open);
  EXPECT_EQ(std::filesystem::file_size(result), 0u);
}

TEST_F(Connect, StatusUnknownLeavesExistingFileUntilWritten) {
  const std::string result = path("Punktvaegten.dat");
  write_file(result, "old result\r\n");
  rio::connect_unit(result_unit, field_of(result), "unknown", 47);
  EXPECT_EQ(read_file(result), "old result\r\n");
  rio::disconnect_unit(result_unit, 52);
  EXPECT_EQ(read_file(result), "old result\r\n");
}

TEST_F(Connect, StatusKeywordIgnoresCaseAndBlanks) {
  const std::string existing = path("punkt.kld");
  write_file(existing, "1\r\n");
  rio::connect_unit(source_unit, field_of(existing), "  Old ", 32);
  rio::disconnect_unit(source_unit, 43);
  // Taken as old: a missing file is refused, not created.
  const std::string absent = path("absent.kld");
  EXPECT_EXIT(rio::connect_unit(source_unit, field_of(absent), "  Old ", 32),
              ::testing::ExitedWithCode(exit_level_e),
              "does not match the file status");
  EXPECT_FALSE(std::filesystem::exists(absent));

  const std::string missing = path("new.dat");
  rio::connect_unit(result_unit, field_of(missing), " UnKnOwN  ", 47);
  EXPECT_TRUE(std::filesystem::exists(missing));
  rio::disconnect_unit(result_unit, 52);
}

TEST_F(ConnectDeathTest, DirectoryAtFirstTransfer) {
  const std::string directory = path("data.kld");
  std::filesystem::create_directory(directory);
  rio::connect_unit(source_unit, field_of(directory), "old", 32);
  EXPECT_EXIT(rio::begin_transfer(source_unit, rio::Direction::input, 33),
              ::testing::ExitedWithCode(exit_level_e),
              exactly("An I/O statement cannot be executed for a directory "
                      "(unit=10).\r\n"
                      " Error occurs at or near line 33 of _MAIN__   \r\n"));
  rio::disconnect_unit(source_unit, 43);

  rio::connect_unit(result_unit, field_of(directory), "unknown", 47);
  EXPECT_EXIT(rio::begin_transfer(result_unit, rio::Direction::output, 48),
              ::testing::ExitedWithCode(exit_level_e),
              exactly("An I/O statement cannot be executed for a directory "
                      "(unit=20).\r\n"
                      " Error occurs at or near line 48 of _MAIN__   \r\n"));
  rio::disconnect_unit(result_unit, 52);
  EXPECT_TRUE(std::filesystem::is_directory(directory));
}

// The check is on the mode bits taken at connect, so it refuses the write
// even for a user the system would let write.
TEST_F(ConnectDeathTest, ReadOnlyResultFileRefusedAtFirstWrite) {
  const std::string result = path("Punktvaegten.dat");
  write_file(result, "old result\r\n");
  std::filesystem::permissions(result, std::filesystem::perms(0444));
  rio::connect_unit(result_unit, field_of(result), "unknown", 47);
  EXPECT_EXIT(
      {
        rio::Statement unit =
            rio::begin_transfer(result_unit, rio::Direction::output, 48);
        rio::put_record(unit, " Tyngdepunkt", 12, true);
        rio::disconnect_unit(result_unit, 52);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Permission denied (unit=20).\r\n"
              " Error occurs at or near line 48 of _MAIN__   \r\n"));
  EXPECT_EQ(read_file(result), "old result\r\n");
  EXPECT_EQ(std::filesystem::status(result).permissions(),
            std::filesystem::perms(0444));
  rio::disconnect_unit(result_unit, 52);
}

// What permits a transfer is taken again at every connect: a unit once
// written, disconnected and connected again to the file made read-only
// refuses the next write.
TEST_F(ConnectDeathTest, PermissionTakenAgainAtEveryConnect) {
  const std::string result = path("Punktvaegten.dat");
  rio::connect_unit(result_unit, field_of(result), "unknown", 47);
  rio::Statement first =
      rio::begin_transfer(result_unit, rio::Direction::output, 48);
  rio::put_record(first, " first", 6, true);
  rio::disconnect_unit(result_unit, 52);
  std::filesystem::permissions(result, std::filesystem::perms(0444));
  rio::connect_unit(result_unit, field_of(result), "unknown", 47);
  EXPECT_EXIT(
      {
        rio::Statement unit =
            rio::begin_transfer(result_unit, rio::Direction::output, 48);
        rio::put_record(unit, " second", 7, true);
        rio::disconnect_unit(result_unit, 52);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Permission denied (unit=20).\r\n"
              " Error occurs at or near line 48 of _MAIN__   \r\n"));
  EXPECT_EQ(read_file(result), " first\r\n");
  rio::disconnect_unit(result_unit, 52);
}

// A diagnostic closes what is still open: the result file gets what was
// written to it and is cut there, and a pending console line end is
// written.
TEST_F(ConnectDeathTest, DiagnosticClosesOpenUnits) {
  const std::string result = path("Punktvaegten.dat");
  const std::string console = path("stdout");
  write_file(result, std::string(500, 'z'));
  rio::connect_unit(result_unit, field_of(result), "unknown", 47);
  rio::Statement unit =
      rio::begin_transfer(result_unit, rio::Direction::output, 48);
  rio::put_record(unit, " x:", 3, true);
  EXPECT_EXIT(
      {
        int out = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::dup2(out, 1) < 0) {
          std::abort();
        }
        rio::Statement screen = rio::begin_transfer(rio::console_output_unit,
                                                    rio::Direction::output, 49);
        rio::put_record(screen, " P", 2, true);
        diag::report_diagnostic(diag::MessageId::undefined_variable, 50,
                                {diag::Insert::of_text("xc")});
      },
      ::testing::ExitedWithCode(4),
      exactly("The variable (xc) has an undefined value.\r\n"
              " Error occurs at or near line 50 of _MAIN__   \r\n"));
  EXPECT_EQ(read_file(result), " x:\r\n");
  EXPECT_EQ(read_file(console), "P\r\n");
  rio::disconnect_unit(result_unit, 52);
}

TEST_F(Connect, ReadOnlySourceFileIsRead) {
  const std::string source = path("punkt.kld");
  write_file(source, "3\r\nAB\r\n");
  std::filesystem::permissions(source, std::filesystem::perms(0444));
  rio::connect_unit(source_unit, field_of(source), "old", 32);
  rio::Statement first =
      rio::begin_transfer(source_unit, rio::Direction::input, 33);
  rio::Piece piece = rio::fetch_record(first);
  EXPECT_EQ(std::string(piece.data, piece.length), "3");
  rio::finish_record(first);
  rio::Statement second =
      rio::begin_transfer(source_unit, rio::Direction::input, 35);
  piece = rio::fetch_record(second);
  EXPECT_EQ(std::string(piece.data, piece.length), "AB");
  rio::finish_record(second);
  rio::disconnect_unit(source_unit, 43);
  EXPECT_EQ(read_file(source), "3\r\nAB\r\n");
}

// A connection moves data one way: a transfer in the other direction is a
// fault of the program, caught by an internal check, whichever comes first
// (a unit written and then read would drop its buffered output at the
// disconnect).
TEST_F(ConnectDeathTest, SecondDirectionFailsInternalCheck) {
  const std::string file = path("both.dat");
  write_file(file, "1\r\n");
  for (const rio::Direction first :
       {rio::Direction::input, rio::Direction::output}) {
    const rio::Direction second = first == rio::Direction::input
                                      ? rio::Direction::output
                                      : rio::Direction::input;
    EXPECT_DEATH(
        {
          rio::connect_unit(result_unit, field_of(file), "old", 47);
          rio::begin_transfer(result_unit, first, 48);
          rio::begin_transfer(result_unit, second, 49);
        },
        "Internal check failed: !unit\\.(read_from|written)");
  }
}

// Files past 4 GiB (sparse, so they cost no disk): the size and every offset
// are 64-bit whatever the width of the build's addresses. The point-source
// file is read from its start and left as it was; the result file is cut to
// the records written.
TEST_F(Connect, FilesLargerThanFourGiB) {
  constexpr std::uintmax_t large_size = (std::uintmax_t{5} << 30) + 3;
  const std::string source = path("punkt.kld");
  write_file(source, "3\r\nAB\r\n");
  std::filesystem::resize_file(source, large_size);
  rio::connect_unit(source_unit, field_of(source), "old", 32);
  rio::Statement unit =
      rio::begin_transfer(source_unit, rio::Direction::input, 33);
  rio::Piece piece = rio::fetch_record(unit);
  EXPECT_EQ(std::string(piece.data, piece.length), "3");
  rio::finish_record(unit);
  rio::disconnect_unit(source_unit, 43);
  EXPECT_EQ(std::filesystem::file_size(source), large_size);

  const std::string result = path("Punktvaegten.dat");
  write_file(result, "old result\r\n");
  std::filesystem::resize_file(result, large_size);
  rio::connect_unit(result_unit, field_of(result), "unknown", 47);
  rio::Statement out =
      rio::begin_transfer(result_unit, rio::Direction::output, 48);
  rio::put_record(out, " A", 2, true);
  rio::disconnect_unit(result_unit, 52);
  EXPECT_EQ(read_file(result), " A\r\n");
}

// A name with a directory part written with backslashes connects the file
// so named.
TEST_F(Connect, NameWithBackslashDirectoryPart) {
  std::filesystem::create_directory(path("data"));
  write_file(path("data/punkt.kld"), "7\r\n");
  rio::connect_unit(
      source_unit, field_of(directory_name() + "\\data\\punkt.kld"), "old", 32);
  rio::Statement unit =
      rio::begin_transfer(source_unit, rio::Direction::input, 33);
  rio::Piece piece = rio::fetch_record(unit);
  EXPECT_EQ(std::string(piece.data, piece.length), "7");
  rio::finish_record(unit);
  rio::disconnect_unit(source_unit, 43);
}

} // namespace
