// Fault injection through the system-call seam: every failing call that has
// a diagnostic gives its text and exit status, and an interrupted call is
// made again without a trace.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "capture.h"
#include "record_file.h"
#include "rio/unit/records.h"
#include "rio/unit/unit.h"
#include "rio/unit/unit_table.h"
#include "syscall_mock.h"
#include "test_files.h"
#include "test_text.h"

namespace {

using pv_test::capture_stdout;
using pv_test::exactly;

constexpr std::int32_t source_unit = 10;
constexpr std::int32_t result_unit = 20;
using pv_test::exit_level_s;

using test_files::field_of;
using test_files::read_file;
using test_files::write_file;

using pv_test::location;

void put(const rio::Statement &unit, const std::string &record) {
  rio::put_record(unit, record.data(), record.size(), true);
}

std::string piece_text(const rio::Piece &piece) {
  return {piece.data, piece.length};
}

class Faults : public test_support::RecordFileTest {
protected:
  void SetUp() override {
    pv_mock::reset();
    RecordFileTest::SetUp();
  }
  void TearDown() override {
    pv_mock::reset();
    RecordFileTest::TearDown();
  }

  // Unit 20 connected to a new result file, holding two written records.
  rio::Unit &result_with_records(const std::string &result) {
    rio::connect_unit(result_unit, field_of(result), "unknown", 47);
    put(rio::begin_transfer(result_unit, rio::Direction::output, 48),
        " Tyngdepunkt for emission.");
    rio::Statement unit =
        rio::begin_transfer(result_unit, rio::Direction::output, 49);
    put(unit, " x:       1.5");
    return *unit.unit;
  }
};

using FaultsDeathTest = Faults;

const std::string result_records = " Tyngdepunkt for emission.\r\n"
                                   " x:       1.5\r\n";

// ---------------------------------------------------------------------------
// Failing calls and their diagnostics.

TEST_F(FaultsDeathTest, ReadFailsOnSourceUnit) {
  const std::string source = path("punkt.kld");
  write_file(source, std::string(10000, '7') + "\r\n");
  rio::connect_unit(source_unit, field_of(source), "old", 32);
  rio::Statement unit =
      rio::begin_transfer(source_unit, rio::Direction::input, 33);
  const int fd = static_cast<int>(unit.unit->handle.value);
  EXPECT_EXIT(
      {
        pv_mock::fail_call("read", EIO, fd);
        rio::fetch_record(unit);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Input/output error (ReadFile, errno=5, unit=10).\r\n" +
              location(33)));
  // A later block of a long record, in the read of another line.
  rio::Statement again =
      rio::begin_transfer(source_unit, rio::Direction::input, 36);
  EXPECT_FALSE(rio::fetch_record(again).complete);
  EXPECT_EXIT(
      {
        pv_mock::fail_call("read", EIO, fd);
        rio::fetch_record_piece(again);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Input/output error (ReadFile, errno=5, unit=10).\r\n" +
              location(36)));
  rio::disconnect_unit(source_unit, 43);
}

TEST_F(FaultsDeathTest, WriteFailsAtDisconnect) {
  const std::string result = path("Punktvaegten.dat");
  const int fd = static_cast<int>(result_with_records(result).handle.value);
  EXPECT_EXIT(
      {
        pv_mock::fail_call("write", ENOSPC, fd, pv_mock::forever);
        rio::disconnect_unit(result_unit, 52);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("No space left on device (WriteFile, errno=28, unit=20).\r\n" +
              location(52)));
  EXPECT_EQ(read_file(result), "");
  rio::disconnect_unit(result_unit, 52);
  EXPECT_EQ(read_file(result), result_records);
}

TEST_F(FaultsDeathTest, CloseFailsAtDisconnect) {
  const std::string result = path("Punktvaegten.dat");
  const int fd = static_cast<int>(result_with_records(result).handle.value);
  EXPECT_EXIT(
      {
        pv_mock::fail_call("close", EIO, fd);
        rio::disconnect_unit(result_unit, 52);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Input/output error (CloseHandle, errno=5, unit=20).\r\n" +
              location(52)));
  rio::disconnect_unit(result_unit, 52);
}

// The size query and the cut at disconnect, when the result file was longer
// than what was written: a failing call ends the run with its diagnostic.
// Closing the units at the end tries the cut once more; only when the call
// fails again does the old content stay behind the records.
TEST_F(FaultsDeathTest, SizeQueryOrCutFailsAtDisconnect) {
  const struct {
    const char *call;
    int error;
    std::string diagnostic;
  } cases[] = {
      {"fstat", EOVERFLOW,
       "Value too large for defined data type (GetFileSize, errno=75, "
       "unit=20).\r\n"},
      {"ftruncate", EIO,
       "Input/output error (SetEndOfFile, errno=5, unit=20).\r\n"},
  };
  const std::string old_content(500, 'z');
  for (const auto &c : cases) {
    for (const int times : {1, pv_mock::forever}) {
      SCOPED_TRACE(std::string{c.call} + " failing " +
                   (times == 1 ? "once" : "for ever"));
      const std::string result = path("Punktvaegten.dat");
      write_file(result, old_content);
      const int fd = static_cast<int>(result_with_records(result).handle.value);
      EXPECT_EXIT(
          {
            pv_mock::fail_call(c.call, c.error, fd, times);
            rio::disconnect_unit(result_unit, 52);
          },
          ::testing::ExitedWithCode(exit_level_s),
          exactly(c.diagnostic + location(52)));
      EXPECT_EQ(read_file(result),
                times == 1 ? result_records
                           : result_records +
                                 old_content.substr(result_records.size()));
      rio::disconnect_unit(result_unit, 52);
    }
  }
}

// A short write: the rest is offered once more, and the statement fails
// whatever that second call does.
TEST_F(FaultsDeathTest, ShortWriteThenFailingSecondAttempt) {
  const std::string result = path("Punktvaegten.dat");
  const int fd = static_cast<int>(result_with_records(result).handle.value);
  EXPECT_EXIT(
      {
        pv_mock::shorten_call("write", 5, fd);
        pv_mock::fail_call("write", ENOSPC, fd, pv_mock::forever);
        rio::disconnect_unit(result_unit, 52);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("No space left on device (WriteFile, errno=28, unit=20).\r\n" +
              location(52)));
  // What the short write wrote, and nothing after it.
  EXPECT_EQ(read_file(result),
            result_records.substr(0, result_records.size() - 5));
  rio::disconnect_unit(result_unit, 52);
}

TEST_F(FaultsDeathTest, ShortWriteThenCompleteSecondAttempt) {
  const std::string result = path("Punktvaegten.dat");
  const int fd = static_cast<int>(result_with_records(result).handle.value);
  // Subtle: the second call succeeds, so the code shown is whatever the
  // system holds then; the text in front of the call part is the system's
  // message for that code, if it has one.
  EXPECT_EXIT(
      {
        pv_mock::shorten_call("write", 5, fd);
        rio::disconnect_unit(result_unit, 52);
      },
      ::testing::ExitedWithCode(exit_level_s),
      "^([^\r\n]* \\()?WriteFile, errno=[0-9]+, unit=20\\)\\.\r\n" +
          location(52) + "$");
  // Closing the units at the end does not write the records again.
  EXPECT_EQ(read_file(result), result_records);
  rio::disconnect_unit(result_unit, 52);
}

TEST_F(FaultsDeathTest, StandardOutputWriteFails) {
  capture_stdout([] { rio::complete_console_output(61); });
  rio::Statement unit =
      rio::begin_transfer(rio::console_output_unit, rio::Direction::output, 12);
  // Larger than the stream's buffer, so the write happens in the statement.
  const std::string record =
      " " + std::string(3 * rio::transfer_buffer_size, 'x');
  EXPECT_EXIT(
      {
        pv_mock::fail_call("write", EIO, 1, pv_mock::forever);
        put(unit, record);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("An I/O error was detected (C library=fwrite, unit= 6).\r\n" +
              location(12)));
}

// What standard output still holds is written when the units are closed at
// the end, where a failure is still reported.
TEST_F(FaultsDeathTest, StandardOutputFailsAtTheEnd) {
  capture_stdout([] { rio::complete_console_output(61); });
  rio::Statement unit =
      rio::begin_transfer(rio::console_output_unit, rio::Direction::output, 58);
  EXPECT_EXIT(
      {
        pv_mock::fail_call("write", EIO, 1, pv_mock::forever);
        put(unit, " ABC");
        rio::close_all_units(61);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("An I/O error was detected (C library=fwrite, unit= 6).\r\n" +
              location(61)));
}

TEST_F(FaultsDeathTest, CreateAtConnectFails) {
  const std::string result = path("Punktvaegten.dat");
  EXPECT_EXIT(
      {
        pv_mock::fail_call("open", EACCES);
        rio::connect_unit(result_unit, field_of(result), "unknown", 47);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Permission denied (open, errno=13, unit=20).\r\n" +
              location(47)));
  EXPECT_FALSE(std::filesystem::exists(result));
}

TEST_F(FaultsDeathTest, CloseAfterCreateAtConnectFails) {
  const std::string result = path("Punktvaegten.dat");
  EXPECT_EXIT(
      {
        pv_mock::fail_call("close", EIO);
        rio::connect_unit(result_unit, field_of(result), "unknown", 47);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Input/output error (close, errno=5, unit=20).\r\n" +
              location(47)));
}

TEST_F(FaultsDeathTest, OpenFailsInEveryAccess) {
  const std::string source = path("punkt.kld");
  write_file(source, "1\r\n");
  rio::connect_unit(source_unit, field_of(source), "old", 32);
  EXPECT_EXIT(
      {
        pv_mock::fail_call("open", EACCES, pv_mock::any_descriptor,
                           pv_mock::forever);
        rio::begin_transfer(source_unit, rio::Direction::input, 33);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Permission denied (CreateFile, errno=13, unit=10).\r\n" +
              location(33)));
  rio::disconnect_unit(source_unit, 43);
}

// A file opened while a standard stream is closed would take its descriptor;
// it is moved off it, and when that fails the open fails.
TEST_F(FaultsDeathTest, MoveOffStandardDescriptorFails) {
  const std::string source = path("punkt.kld");
  write_file(source, "1\r\n");
  rio::connect_unit(source_unit, field_of(source), "old", 32);
  EXPECT_EXIT(
      {
        ::close(0);
        pv_mock::fail_call("fcntl", EMFILE, 0, pv_mock::forever);
        rio::begin_transfer(source_unit, rio::Direction::input, 33);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Too many open files (CreateFile, errno=24, unit=10).\r\n" +
              location(33)));
  rio::disconnect_unit(source_unit, 43);
}

// The access of the first open: read only for a file without owner write
// permission (even for a user who could open it for writing), else read and
// write for units 10 and 20.
TEST_F(Faults, FirstOpenAccess) {
  const struct {
    int mode;
    int access;
  } cases[] = {{0644, O_RDWR}, {0444, O_RDONLY}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string source = path("punkt.kld");
    std::filesystem::remove(source);
    write_file(source, "1\r\n");
    std::filesystem::permissions(source, std::filesystem::perms(c.mode));
    rio::connect_unit(source_unit, field_of(source), "old", 32);
    const int opens = pv_mock::call_count("open");
    rio::Statement unit =
        rio::begin_transfer(source_unit, rio::Direction::input, 33);
    EXPECT_EQ(pv_mock::call_count("open") - opens, 1);
    EXPECT_EQ(pv_mock::last_open_flags() & O_ACCMODE, c.access);
    EXPECT_EQ(piece_text(rio::fetch_record(unit)), "1");
    rio::finish_record(unit);
    rio::disconnect_unit(source_unit, 43);
  }
}

// Read and write access refused: the open falls back to read only.
TEST_F(Faults, OpenFallsBackToReadOnly) {
  const std::string source = path("punkt.kld");
  write_file(source, "1\r\n");
  rio::connect_unit(source_unit, field_of(source), "old", 32);
  const int opens = pv_mock::call_count("open");
  pv_mock::fail_call("open", EACCES);
  rio::Statement unit =
      rio::begin_transfer(source_unit, rio::Direction::input, 33);
  EXPECT_EQ(pv_mock::call_count("open") - opens, 2);
  EXPECT_EQ(piece_text(rio::fetch_record(unit)), "1");
  rio::finish_record(unit);
  rio::disconnect_unit(source_unit, 43);
}

// ---------------------------------------------------------------------------
// An interrupted call is made again.

TEST_F(Faults, InterruptedReadIsRetried) {
  const std::string source = path("punkt.kld");
  write_file(source, "12\r\n");
  rio::connect_unit(source_unit, field_of(source), "old", 32);
  rio::Statement unit =
      rio::begin_transfer(source_unit, rio::Direction::input, 33);
  const int reads = pv_mock::call_count("read");
  pv_mock::interrupt_call("read", static_cast<int>(unit.unit->handle.value));
  EXPECT_EQ(piece_text(rio::fetch_record(unit)), "12");
  EXPECT_EQ(pv_mock::call_count("read") - reads, 2);
  rio::finish_record(unit);
  rio::disconnect_unit(source_unit, 43);
}

TEST_F(Faults, InterruptedOpensAreRetried) {
  const std::string result = path("Punktvaegten.dat");
  int opens = pv_mock::call_count("open");
  pv_mock::interrupt_call("open");
  rio::connect_unit(result_unit, field_of(result), "unknown", 47);
  EXPECT_EQ(pv_mock::call_count("open") - opens, 2);
  EXPECT_TRUE(std::filesystem::exists(result));
  opens = pv_mock::call_count("open");
  pv_mock::interrupt_call("open");
  put(rio::begin_transfer(result_unit, rio::Direction::output, 48), " A");
  EXPECT_EQ(pv_mock::call_count("open") - opens, 2);
  rio::disconnect_unit(result_unit, 52);
  EXPECT_EQ(read_file(result), " A\r\n");
}

TEST_F(Faults, InterruptedWriteAndCutAreRetried) {
  const std::string result = path("Punktvaegten.dat");
  write_file(result, std::string(500, 'z'));
  const int fd = static_cast<int>(result_with_records(result).handle.value);
  const int writes = pv_mock::call_count("write");
  const int cuts = pv_mock::call_count("ftruncate");
  pv_mock::interrupt_call("write", fd);
  pv_mock::interrupt_call("ftruncate", fd);
  rio::disconnect_unit(result_unit, 52);
  EXPECT_EQ(pv_mock::call_count("write") - writes, 2);
  EXPECT_EQ(pv_mock::call_count("ftruncate") - cuts, 2);
  EXPECT_EQ(read_file(result), result_records);
}

TEST_F(Faults, InterruptedStandardOutputWriteIsRetried) {
  capture_stdout([] { rio::complete_console_output(61); });
  const int writes = pv_mock::call_count("write");
  const std::string out = capture_stdout([] {
    pv_mock::interrupt_call("write", 1);
    put(rio::begin_transfer(rio::console_output_unit, rio::Direction::output,
                            12),
        " ABC");
    rio::complete_console_output(61);
  });
  EXPECT_EQ(out, "ABC\r\n");
  EXPECT_EQ(pv_mock::call_count("write") - writes, 2);
}

// ---------------------------------------------------------------------------
// An interrupted call followed by a call that moves nothing or fails: the
// call made again decides, and a stale interruption never makes it retry.

// What the call does when it is made again after the interruption.
enum class Then { moves_nothing, fails };

struct AfterInterruption {
  Then then;
  int error; // errno of a failing call
  std::string diagnostic;
};

// Arms an interruption of the call on fd, and then, `times` over, a call
// that moves no byte or fails with error.
void interrupt_then(const char *call, int fd, const AfterInterruption &c,
                    int times = 1) {
  pv_mock::interrupt_call(call, fd);
  if (c.then == Then::moves_nothing) {
    pv_mock::shorten_call(call, SIZE_MAX, fd, times);
  } else {
    pv_mock::fail_call(call, c.error, fd, times);
  }
}

std::string told(const AfterInterruption &c) {
  return c.then == Then::moves_nothing
             ? "moves nothing"
             : "fails with " + std::to_string(c.error);
}

TEST_F(FaultsDeathTest, InterruptedConsoleWriteThenNothingOrFailure) {
  const std::string fwrite_error =
      "An I/O error was detected (C library=fwrite, unit= 6).\r\n";
  const AfterInterruption cases[] = {{Then::moves_nothing, 0, fwrite_error},
                                     {Then::fails, EIO, fwrite_error}};
  capture_stdout([] { rio::complete_console_output(61); });
  rio::Statement unit =
      rio::begin_transfer(rio::console_output_unit, rio::Direction::output, 12);
  // Larger than the stream's buffer, so the write happens in the statement.
  const std::string record =
      " " + std::string(3 * rio::transfer_buffer_size, 'x');
  for (const AfterInterruption &c : cases) {
    SCOPED_TRACE(told(c));
    EXPECT_EXIT(
        {
          interrupt_then("write", 1, c);
          put(unit, record);
        },
        ::testing::ExitedWithCode(exit_level_s),
        exactly(c.diagnostic + location(12)));
  }
}

TEST_F(FaultsDeathTest, InterruptedConsoleReadThenNothingOrFailure) {
  const AfterInterruption cases[] = {
      {Then::moves_nothing, 0,
       "An endfile record was detected in a READ statement (unit= 5).\r\n"},
      {Then::fails, EIO,
       "An I/O error was detected (C library=fgets, unit= 5).\r\n"}};
  write_file(path("stdin"), "punkter.kld\n");
  for (const AfterInterruption &c : cases) {
    SCOPED_TRACE(told(c));
    EXPECT_EXIT(
        {
          const int typed = ::open(path("stdin").c_str(), O_RDONLY);
          if (typed < 0 || ::dup2(typed, 0) != 0) {
            std::abort();
          }
          interrupt_then("read", 0, c);
          rio::Statement unit = rio::begin_read(rio::console_input_unit, 27);
          rio::fetch_record(unit);
        },
        ::testing::ExitedWithCode(exit_level_s),
        exactly(c.diagnostic + location(27)));
  }
}

TEST_F(FaultsDeathTest, InterruptedFileReadThenNothingOrFailure) {
  const AfterInterruption cases[] = {
      {Then::moves_nothing, 0,
       "An endfile record was detected in a READ statement (unit=10).\r\n"},
      {Then::fails, EIO,
       "Input/output error (ReadFile, errno=5, unit=10).\r\n"}};
  const std::string source = path("punkt.kld");
  write_file(source, "12\r\n");
  for (const AfterInterruption &c : cases) {
    SCOPED_TRACE(told(c));
    rio::connect_unit(source_unit, field_of(source), "old", 32);
    rio::Statement unit =
        rio::begin_transfer(source_unit, rio::Direction::input, 33);
    const int fd = static_cast<int>(unit.unit->handle.value);
    EXPECT_EXIT(
        {
          interrupt_then("read", fd, c);
          rio::fetch_record(unit);
        },
        ::testing::ExitedWithCode(exit_level_s),
        exactly(c.diagnostic + location(33)));
    rio::disconnect_unit(source_unit, 43);
  }
}

// A write that moves nothing is a short one: the rest is offered once more,
// and when that moves nothing too, the diagnostic names no system error.
// Nothing is written after the diagnostic (the closing of the units tries
// again), so that the file holds what the test's own disconnect writes.
TEST_F(FaultsDeathTest, InterruptedFileWriteThenNothingOrFailure) {
  const AfterInterruption cases[] = {
      {Then::moves_nothing, 0, "Success (WriteFile, errno=0, unit=20).\r\n"},
      {Then::fails, ENOSPC,
       "No space left on device (WriteFile, errno=28, unit=20).\r\n"}};
  for (const AfterInterruption &c : cases) {
    SCOPED_TRACE(told(c));
    const std::string result = path("Punktvaegten.dat");
    const int fd = static_cast<int>(result_with_records(result).handle.value);
    EXPECT_EXIT(
        {
          interrupt_then("write", fd, c, 2);
          pv_mock::fail_call("write", ENOSPC, fd, pv_mock::forever);
          rio::disconnect_unit(result_unit, 52);
        },
        ::testing::ExitedWithCode(exit_level_s),
        exactly(c.diagnostic + location(52)));
    rio::disconnect_unit(result_unit, 52);
    EXPECT_EQ(read_file(result), result_records);
  }
}

// Creating the result file at connect, and opening the point-source file in
// each access in turn.
TEST_F(FaultsDeathTest, InterruptedOpensThenFailure) {
  const AfterInterruption refused{Then::fails, EACCES, ""};
  const std::string result = path("Punktvaegten.dat");
  EXPECT_EXIT(
      {
        interrupt_then("open", pv_mock::any_descriptor, refused);
        rio::connect_unit(result_unit, field_of(result), "unknown", 47);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Permission denied (open, errno=13, unit=20).\r\n" +
              location(47)));
  const std::string source = path("punkt.kld");
  write_file(source, "1\r\n");
  rio::connect_unit(source_unit, field_of(source), "old", 32);
  constexpr int accesses = 3; // read and write, read, write
  EXPECT_EXIT(
      {
        interrupt_then("open", pv_mock::any_descriptor, refused, accesses);
        rio::begin_transfer(source_unit, rio::Direction::input, 33);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Permission denied (CreateFile, errno=13, unit=10).\r\n" +
              location(33)));
  rio::disconnect_unit(source_unit, 43);
}

TEST_F(FaultsDeathTest, InterruptedCutThenFailure) {
  const std::string result = path("Punktvaegten.dat");
  write_file(result, std::string(500, 'z'));
  const int fd = static_cast<int>(result_with_records(result).handle.value);
  EXPECT_EXIT(
      {
        interrupt_then("ftruncate", fd, {Then::fails, EIO, ""});
        rio::disconnect_unit(result_unit, 52);
      },
      ::testing::ExitedWithCode(exit_level_s),
      exactly("Input/output error (SetEndOfFile, errno=5, unit=20).\r\n" +
              location(52)));
  rio::disconnect_unit(result_unit, 52);
  EXPECT_EQ(read_file(result), result_records);
}

} // namespace
