// Tests of the diagnostics: the printed body of every message with its
// inserts, case folding, the location and position lines, the control
// table, and what report_diagnostic writes and the status it exits with.
#include "diag/message_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "capture.h"
#include "diag/diagnostic.h"
#include "ending/report.h"
#include "test_text.h"

namespace {

using diag::Insert;
using diag::MessageId;
using pv_test::exactly;

using pv_test::exit_level_e;
using pv_test::exit_level_s;
using pv_test::exit_level_w;

// One row of the body table. insert_count says how many of first and second reach the message. A
// row with a single insert still fills second, because the rows are positional aggregates and
// printed comes after it.
struct BodyCase {
  MessageId id;
  int insert_count;
  Insert first;
  Insert second;
  std::string_view printed;
};

// The inserts are passed as a braced list, whose length is fixed where it is written, so each
// count needs a call of its own. Counts other than 0 and 1 take the default branch and pass both
// inserts.
std::string compose(const BodyCase &c) {
  switch (c.insert_count) {
  case 0:
    return diag::compose_body(c.id, {});
  case 1:
    return diag::compose_body(c.id, {c.first});
  default:
    return diag::compose_body(c.id, {c.first, c.second});
  }
}

Insert unit(int number) { return Insert::unit(number); }
Insert text(std::string_view t) { return Insert::of_text(t); }
// Fills the unused second slot of one-insert rows; compose drops it there, so it never becomes
// part of a message.
const Insert none = Insert::of_text("");

TEST(MessageText, EveryBodyAsPrinted) {
  // The unit numbers pin the padding: 5 prints as "unit= 5", 10 as "unit=10", and 2147483647
  // widens the field to ten digits. The text inserts pin which messages fold what they quote:
  // 1E4969 comes out as 1e4969, while the character E and the name XQSUM keep their capitals. In
  // the library rows the literal is split after \xFF because a hex escape takes in every hex digit
  // that follows, so an adjoining C would become part of the escape.
  const BodyCase cases[] = {
      {MessageId::end_of_file, 1, unit(10), none,
       "An endfile record was detected in a READ statement (unit=10)."},
      {MessageId::end_of_file, 1, unit(5), none,
       "An endfile record was detected in a READ statement (unit= 5)."},
      {MessageId::end_of_file, 1, unit(0), none,
       "An endfile record was detected in a READ statement (unit= 0)."},
      {MessageId::end_of_file, 1, unit(2147483647), none,
       "An endfile record was detected in a READ statement "
       "(unit=2147483647)."},
      {MessageId::io_error, 2,
       text("Input/output error (\xFFReadFile\xFF, errno=5, "), unit(10),
       "Input/output error (ReadFile, errno=5, unit=10)."},
      {MessageId::io_error, 2, text("Permission denied (open, errno=13, "),
       unit(20), "Permission denied (open, errno=13, unit=20)."},
      {MessageId::io_error, 2, text("Permission denied ("), unit(20),
       "Permission denied (unit=20)."},
      {MessageId::io_error, 2,
       text("AN \xFFI/O\xFF ERROR WAS DETECTED (\xFF"
            "C\xFF LIBRARY=fwrite, "),
       unit(6), "An I/O error was detected (C library=fwrite, unit= 6)."},
      {MessageId::io_error, 2,
       text("AN \xFFI/O\xFF ERROR WAS DETECTED (\xFF"
            "C\xFF LIBRARY=fgets, "),
       unit(5), "An I/O error was detected (C library=fgets, unit= 5)."},
      {MessageId::directory, 1, unit(10), none,
       "An I/O statement cannot be executed for a directory (unit=10)."},
      {MessageId::directory, 1, unit(20), none,
       "An I/O statement cannot be executed for a directory (unit=20)."},
      {MessageId::invalid_file_name, 1, unit(10), none,
       "The value of the FILE specifier in an OPEN statement is invalid "
       "(unit=10)."},
      {MessageId::status_mismatch, 1, unit(10), none,
       "The value of the STATUS specifier in an OPEN statement does not match "
       "the file status (unit=10)."},
      {MessageId::integer_out_of_range, 2, text("2147483648"), unit(10),
       "Integer(kind=1), integer(kind=2) or integer(kind=4) number "
       "(2147483648)is out of range (unit=10)."},
      {MessageId::invalid_decimal_character, 2, text("."), unit(10),
       "Invalid decimal character . was detected (unit=10)."},
      {MessageId::invalid_decimal_character, 2, text("E"), unit(5),
       "Invalid decimal character E was detected (unit= 5)."},
      {MessageId::real_out_of_range, 2, text("1e39"), unit(10),
       "Real number (1e39)is out of range (unit=10)."},
      {MessageId::real_out_of_range, 2, text("1E4969"), unit(10),
       "Real number (1e4969)is out of range (unit=10)."},
      {MessageId::character_constant_expected, 1, unit(10), none,
       "The LIST-DIRECTED input data for a character type list item must be a "
       "character constant (unit=10)."},
      {MessageId::character_constant_given, 1, unit(10), none,
       "A LIST-DIRECTED input data item for a non-character list item is a "
       "character constant (unit=10)."},
      {MessageId::invalid_complex_constant, 1, unit(10), none,
       "An invalid complex constant was detected in LIST-DIRECTED or NAMELIST "
       "input data (unit=10)."},
      {MessageId::invalid_repeat_count, 1, unit(5), none,
       "The invalid REPEAT count was detected in LIST-DIRECTED or NAMELIST "
       "input data (unit= 5)."},
      {MessageId::undefined_variable, 1, text("ch100"), none,
       "The variable (ch100) has an undefined value."},
      {MessageId::undefined_variable, 1, text("XQSUM"), none,
       "The variable (XQSUM) has an undefined value."},
  };
  for (const BodyCase &c : cases) {
    // Attaches the expected text to a failure inside the loop, which would otherwise show the same
    // source line for whichever row failed.
    SCOPED_TRACE(c.printed);
    EXPECT_EQ(compose(c), c.printed);
  }
}

// Outside marked spans A-Z fold to lower case and nothing else changes; a
// span is kept and loses its markers. The capital at the start is
// compose_body's, not fold_case's.
TEST(MessageText, FoldingRule) {
  // The second row folds AB, keeps CD because it stands between two \xFF markers, and folds EF
  // again, giving abCDef. An empty span disappears and folding resumes right after it, so the A in
  // that row becomes a. The bytes \xC6, \xD8 and \xC5 must pass through unchanged, which rules out
  // folding by a locale's idea of letters.
  const struct {
    std::string_view stored;
    std::string_view folded;
  } cases[] = {
      {"ABC", "abc"},
      {"AB\xFF"
       "CD\xFF"
       "EF",
       "abCDef"},
      {"\xFFXY\xFF", "XY"},
      {"\xFF\xFF"
       "A",
       "a"},
      {"A1-Z9 (x) [@]", "a1-z9 (x) [@]"},
      {"\xC6\xD8\xC5 \xE6", "\xC6\xD8\xC5 \xE6"},
      {"", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string{c.stored});
    EXPECT_EQ(diag::fold_case(c.stored), c.folded);
  }
  // The first byte of a body is made a capital, whatever supplied it.
  EXPECT_EQ(diag::compose_body(MessageId::io_error,
                               {text("permission denied ("), unit(20)}),
            "Permission denied (unit=20).");
  // A first byte that is not a letter has no capital, so the 5 stays as it is and the rest of the
  // body is unaffected.
  EXPECT_EQ(diag::compose_body(MessageId::io_error,
                               {text("5 (x, errno=5, "), unit(20)}),
            "5 (x, errno=5, unit=20).");
}

// The inserts that quote what was read are marked where they stand in the
// folded body; the program's own inserts are not.
TEST(MessageText, InsertsReadAreMarked) {
  // The outside column holds the quoted bytes as they appear after folding, not as they were
  // supplied. The insert 9, marker, Q, marker, 9 is five bytes long but is expected as the three
  // bytes 9Q9, so a length taken from the raw insert would reach past the quoted part.
  const struct {
    MessageId id;
    Insert first;
    std::string_view printed;
    std::string_view outside; // the marked bytes, empty when none
  } cases[] = {
      {MessageId::invalid_decimal_character, text("\x1B"),
       "Invalid decimal character \x1B was detected (unit=10).", "\x1B"},
      {MessageId::real_out_of_range, text("1E4969\x1B[2J"),
       "Real number (1e4969\x1B[2j)is out of range (unit=10).",
       "1e4969\x1B[2j"},
      {MessageId::integer_out_of_range,
       text("9\xFF"
            "Q\xFF"
            "9"),
       "Integer(kind=1), integer(kind=2) or integer(kind=4) number (9Q9)is "
       "out of range (unit=10).",
       "9Q9"},
      {MessageId::io_error, text("Broken\x07 ("), "Broken\x07 (unit=10).", ""},
      {MessageId::undefined_variable, text("x"),
       "The variable (x) has an undefined value.", ""},
  };
  for (const auto &c : cases) {
    // Some rows contain control bytes such as 0x1B, so the trace text goes through visible instead
    // of being used raw.
    SCOPED_TRACE(pv_test::visible(c.printed));
    // Each row gets unit(10) as its second insert, including undefined_variable, whose text has
    // room for one insert only. That row therefore also checks that a surplus insert leaves the
    // body unchanged.
    const diag::MarkedBody body =
        diag::compose_marked_body(c.id, {c.first, unit(10)});
    EXPECT_EQ(body.text, c.printed);
    // The plain and the marked composition must give the same text for the same inserts; marking
    // adds spans beside the text and no bytes to it.
    EXPECT_EQ(diag::compose_body(c.id, {c.first, unit(10)}), c.printed);
    if (c.outside.empty()) {
      EXPECT_EQ(body.outside_count, 0u);
      // Without a span there is no outside[0] to look at, so the row ends here.
      continue;
    }
    // ASSERT rather than EXPECT, because the next check reads outside[0]. A failure here leaves
    // the whole test, not just this row.
    ASSERT_EQ(body.outside_count, 1u);
    // start and length count bytes of the finished body. In the first row "Invalid decimal
    // character " takes up 26 bytes, so the span that yields \x1B starts at 26 and is one byte
    // long.
    EXPECT_EQ(body.text.substr(body.outside[0].start, body.outside[0].length),
              c.outside);
  }
}

TEST(MessageText, LocationAndPositionLines) {
  EXPECT_EQ(diag::location_line(32),
            " Error occurs at or near line 32 of _MAIN__   ");
  EXPECT_EQ(diag::location_line(12),
            " Error occurs at or near line 12 of _MAIN__   ");
  // The numbers 12 to 61 all have two digits, so the length must stay at 46 bytes, the three
  // trailing blanks included.
  for (int line = 12; line <= 61; ++line) {
    EXPECT_EQ(diag::location_line(line).size(), 46u) << line;
  }
  EXPECT_EQ(diag::position_line(0),
            "(the relative position causing an error in a record = 0 )");
  EXPECT_EQ(diag::position_line(123),
            "(the relative position causing an error in a record = 123 )");
  // 2^32 + 1 needs more than 32 bits. A position narrowed on its way to the text would print as 1
  // instead of 4294967297.
  EXPECT_EQ(diag::position_line((std::uint64_t{1} << 32) + 1),
            "(the relative position causing an error in a record = "
            "4294967297 )");
}

// The level decides the exit status seen in the death tests below: 4 ends with exit_level_w, 8
// with exit_level_e and 12 with exit_level_s. The echo column decides whether a record passed to
// report_diagnostic is shown, so a change in this table also changes what those tests must expect.
TEST(MessageText, ControlTable) {
  const struct {
    MessageId id;
    int level;
    bool echo;
  } cases[] = {
      {MessageId::end_of_file, 12, false},
      {MessageId::io_error, 12, false},
      {MessageId::directory, 8, false},
      {MessageId::invalid_file_name, 8, false},
      {MessageId::status_mismatch, 8, false},
      {MessageId::integer_out_of_range, 8, false},
      {MessageId::invalid_decimal_character, 4, true},
      {MessageId::real_out_of_range, 8, false},
      {MessageId::character_constant_expected, 8, true},
      {MessageId::character_constant_given, 4, false},
      {MessageId::invalid_complex_constant, 8, true},
      {MessageId::invalid_repeat_count, 8, true},
      {MessageId::undefined_variable, 4, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    const diag::Control control = diag::control_of(c.id);
    EXPECT_EQ(control.level, c.level);
    // Masking looks at one flag at a time, so other bits in flags do not disturb the comparison.
    EXPECT_EQ((control.flags & diag::flag_echo) != 0, c.echo);
    EXPECT_NE(control.flags & diag::flag_location, 0);
    // Only the lower bound is pinned; the exact limit of a message may change without failing this
    // test.
    EXPECT_GE(control.print_limit, 1);
  }
}

// ---------------------------------------------------------------------------
// report_diagnostic: exact bytes on standard error, then the exit.

TEST(ReportDiagnosticDeathTest, LevelW) {
  // EXPECT_EXIT runs the statement in a child process, since report_diagnostic ends the process it
  // runs in. Both the exit status and the standard error output must match, including the \r\n
  // after each line.
  EXPECT_EXIT(diag::report_diagnostic(MessageId::undefined_variable, 29,
                                      {text("ch100")}),
              ::testing::ExitedWithCode(exit_level_w),
              exactly("The variable (ch100) has an undefined value.\r\n"
                      " Error occurs at or near line 29 of _MAIN__   \r\n"));
}

TEST(ReportDiagnosticDeathTest, LevelE) {
  // status_mismatch has level 8 in the control table, hence exit_level_e.
  EXPECT_EXIT(
      diag::report_diagnostic(MessageId::status_mismatch, 32, {unit(10)}),
      ::testing::ExitedWithCode(exit_level_e),
      exactly("The value of the STATUS specifier in an OPEN statement "
              "does not match the file status (unit=10).\r\n"
              " Error occurs at or near line 32 of _MAIN__   \r\n"));
}

TEST(ReportDiagnosticDeathTest, LevelS) {
  // end_of_file has level 12, hence exit_level_s. The one-digit unit keeps its padding blank in
  // the full report too.
  EXPECT_EXIT(
      diag::report_diagnostic(MessageId::end_of_file, 27, {unit(5)}),
      ::testing::ExitedWithCode(exit_level_s),
      exactly(
          "An endfile record was detected in a READ statement (unit= 5).\r\n"
          " Error occurs at or near line 27 of _MAIN__   \r\n"));
}

TEST(ReportDiagnosticDeathTest, PositionRecordAndMarker) {
  // The echo lines stand between the message and the location line, in the order position, record,
  // marker. The position counts from zero: 1 puts one blank before the question mark, which then
  // stands under the point of 3.0.
  const diag::Echo echo{"3.0", 1, diag::Echo::Lines::position_record_marker};
  EXPECT_EXIT(diag::report_diagnostic(MessageId::invalid_decimal_character, 33,
                                      {text("."), unit(10)}, &echo),
              ::testing::ExitedWithCode(exit_level_w),
              exactly("Invalid decimal character . was detected (unit=10).\r\n"
                      "(the relative position causing an error in a record = "
                      "1 )\r\n"
                      "3.0\r\n"
                      " ?\r\n"
                      " Error occurs at or near line 33 of _MAIN__   \r\n"));
}

TEST(ReportDiagnosticDeathTest, RecordAlone) {
  // Lines::record limits the echo to the record itself. The position 0 is supplied but leads to
  // neither a position line nor a marker.
  const diag::Echo echo{"0*x", 0, diag::Echo::Lines::record};
  EXPECT_EXIT(diag::report_diagnostic(MessageId::invalid_repeat_count, 27,
                                      {unit(5)}, &echo),
              ::testing::ExitedWithCode(exit_level_e),
              exactly("The invalid REPEAT count was detected in LIST-DIRECTED "
                      "or NAMELIST input data (unit= 5).\r\n"
                      "0*x\r\n"
                      " Error occurs at or near line 27 of _MAIN__   \r\n"));
}

// A message without the echo flag shows no record, even when one is given.
TEST(ReportDiagnosticDeathTest, NoEchoWithoutFlag) {
  // This echo asks for all three lines, so their absence from the output can come only from the
  // message's control entry, where echo is false.
  const diag::Echo echo{"'4'", 0, diag::Echo::Lines::position_record_marker};
  EXPECT_EXIT(diag::report_diagnostic(MessageId::character_constant_given, 33,
                                      {unit(10)}, &echo),
              ::testing::ExitedWithCode(exit_level_w),
              exactly("A LIST-DIRECTED input data item for a non-character "
                      "list item is a character constant (unit=10).\r\n"
                      " Error occurs at or near line 33 of _MAIN__   \r\n"));
}

// ---------------------------------------------------------------------------
// The handler slot: the default in place before the program installs the
// full report, and a handler of a test's own.

// The default writes the message and the location line, no echo, and ends
// the process with the status of the message's level.
TEST(DefaultDiagnosticHandlerDeathTest, MessageAndLocationThenExit) {
  // The message and echo match those of PositionRecordAndMarker, where the full report prints
  // three more lines; here the difference comes from the handler alone.
  const diag::Echo echo{"3.0", 1, diag::Echo::Lines::position_record_marker};
  // The handler is installed inside the statement, so it changes the slot of the child process
  // only and the other tests keep theirs.
  EXPECT_EXIT(
      {
        diag::install_diagnostic_handler(diag::write_message_and_exit);
        diag::report_diagnostic(MessageId::invalid_decimal_character, 33,
                                {text("."), unit(10)}, &echo);
      },
      ::testing::ExitedWithCode(exit_level_w),
      exactly("Invalid decimal character . was detected (unit=10).\r\n"
              " Error occurs at or near line 33 of _MAIN__   \r\n"));
}

// Carries what the handler received out to the test, as the thrown object.
struct Reported {
  MessageId id;
  int line;
};

// Throwing lets the handler leave without returning, as [[noreturn]] demands, and without ending
// the test process. The inserts and the echo stay unnamed because the test does not look at them.
[[noreturn]] void throw_reported(MessageId id, int line,
                                 std::initializer_list<Insert>,
                                 const diag::Echo *) {
  throw Reported{id, line};
}

TEST(DiagnosticHandler, InstalledHandlerIsCalled) {
  // This runs in the test process itself, not in a child, so the slot keeps throw_reported until
  // it is set again at the end of the test.
  diag::install_diagnostic_handler(throw_reported);
  try {
    diag::report_diagnostic(MessageId::end_of_file, 27, {unit(5)});
    // Reached only if the call comes back without throwing. The failure is recorded but does not
    // leave the test, so the handler is still put back below.
    ADD_FAILURE() << "report_diagnostic returned";
  } catch (const Reported &reported) {
    // EXPECT is needed here: a failing ASSERT would return from the test and skip the
    // reinstallation that follows.
    EXPECT_EQ(reported.id, MessageId::end_of_file);
    EXPECT_EQ(reported.line, 27);
  }
  // Puts the full report back. Otherwise a later test in the same process that reports a
  // diagnostic would get a thrown Reported instead of the output and exit it expects.
  ending::install_full_report();
}

} // namespace
