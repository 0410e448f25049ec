// The values left on record A, counted for the layout warnings: as the
// free-format take counts them wherever it can, and without a fault or a
// step into the next record where it cannot.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "diag/diagnostic.h"
#include "kildekort/read/record_rest.h"
#include "record_file.h"
#include "rio/list/value_take.h"
#include "rio/unit/records.h"
#include "rio/unit/unit.h"
#include "rio/unit/unit_table.h"
#include "test_files.h"

namespace {

using kildekort::count_values;

struct TakeFailed {};

[[noreturn]] void throw_diagnostic(diag::MessageId, int,
                                   std::initializer_list<diag::Insert>,
                                   const diag::Echo *) {
  throw TakeFailed{};
}

// What the take counts after "1 A 0 0" on a record that ends in tail: every
// value as a character item takes it as it stands, r*v and r* as r; none
// when a value faults or goes on past the record's end.
std::optional<std::uint64_t> counted_by_the_take(const std::string &tail) {
  test_files::write_file("a.kld", "1 A 0 0" + tail + "\nnext\n");
  rio::reset_unit_table();
  diag::install_diagnostic_handler(throw_diagnostic);
  std::optional<std::uint64_t> values = 0;
  try {
    rio::connect_unit(10, "a.kld", "old", 1);
    rio::FreeRead read = rio::begin_free_read(10, 1);
    for (const rio::ItemKind kind :
         {rio::ItemKind::integer, rio::ItemKind::character, rio::ItemKind::real,
          rio::ItemKind::real}) {
      const rio::ScannedValue v =
          rio::take_value(read, kind, rio::Taking::items);
      if (v.kind == rio::ValueKind::fault) {
        throw TakeFailed{};
      }
    }
    for (;;) {
      const rio::ScannedValue v = rio::take_value(
          read, rio::ItemKind::character, rio::Taking::as_they_stand);
      if (v.kind == rio::ValueKind::end_of_record ||
          v.kind == rio::ValueKind::slash) {
        break;
      }
      if (v.kind == rio::ValueKind::fault || v.past_record_end) {
        values.reset();
        break;
      }
      *values += static_cast<std::uint64_t>(v.repeat);
    }
    rio::disconnect_unit(10, 1);
  } catch (const TakeFailed &) {
    values.reset();
  }
  rio::reset_unit_table();
  return values;
}

// What count_rest_of_record counts after "1 A 0 0" on the record, read
// from the file in its pieces, and the next record's value.
std::pair<std::uint64_t, std::string>
counted_on_the_record(const std::string &tail) {
  test_files::write_file("b.kld", "1 A 0 0" + tail + "\nnext\n");
  rio::reset_unit_table();
  rio::connect_unit(10, "b.kld", "old", 1);
  rio::FreeRead read = rio::begin_free_read(10, 1);
  for (const rio::ItemKind kind :
       {rio::ItemKind::integer, rio::ItemKind::character, rio::ItemKind::real,
        rio::ItemKind::real}) {
    rio::take_value(read, kind, rio::Taking::items);
  }
  const std::uint64_t values = kildekort::count_rest_of_record(read);
  rio::next_record(read);
  const rio::ScannedValue next =
      rio::take_value(read, rio::ItemKind::character, rio::Taking::items);
  const std::string text{next.text};
  rio::disconnect_unit(10, 1);
  rio::reset_unit_table();
  return {values, text};
}

class RecordRest : public test_support::RecordFileTest {};

TEST_F(RecordRest, CountedAsTheTakeCountsWhereItCan) {
  const struct {
    const char *tail;
    std::uint64_t values;
  } cases[] = {
      {"", 0},
      {" 120 1.5 20", 3},
      {", 120,,3", 3},
      {" 3*7 2* 'a b' \"c''d\"", 7},
      {" 5/ 6 7", 1},
      {" a'b 'c''d' (x) *y 2**", 6},
      {"\t1\t2 ,\t, 3", 4},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(count_values(c.tail), c.values) << c.tail;
    EXPECT_EQ(counted_by_the_take(c.tail), c.values) << c.tail;
  }
  // Random tails of the bytes that matter to the rules, after a byte that
  // ends y.
  std::mt19937 random{7};
  const std::string alphabet = "a1 2*,/'\"(\t0";
  const std::string after_y = " ,\t/";
  int compared = 0;
  for (int n = 0; n < 4000; ++n) {
    std::string tail(1, after_y[random() % after_y.size()]);
    const int length = static_cast<int>(random() % 14);
    for (int k = 0; k < length; ++k) {
      tail += alphabet[random() % alphabet.size()];
    }
    if (const std::optional<std::uint64_t> taken = counted_by_the_take(tail)) {
      EXPECT_EQ(count_values(tail), *taken) << "tail [" << tail << "]";
      ++compared;
    }
  }
  EXPECT_GT(compared, 2000);
}

// Records of several pieces (the transfer buffer holds 8192 bytes): the
// count as the take's, the value after the record as it stands.
TEST_F(RecordRest, CountedOverThePiecesOfALongRecord) {
  std::mt19937 random{11};
  const char *const snippets[] = {" 12",  ",",    " 'a b'",   " \"c''d\"",
                                  " 3*7", " 5* ", " 2*'x y'", " a*b",
                                  " (p)", "\t9"};
  int compared = 0;
  for (int n = 0; n < 60; ++n) {
    std::string tail;
    const std::size_t length = 7000 + random() % 12000;
    while (tail.size() < length) {
      tail += snippets[random() % std::size(snippets)];
    }
    const auto [values, next] = counted_on_the_record(tail);
    EXPECT_EQ(next, "next");
    if (const std::optional<std::uint64_t> taken = counted_by_the_take(tail)) {
      EXPECT_EQ(values, *taken) << tail.size() << " bytes";
      ++compared;
    }
    // An unclosed quote at the end stays on its record.
    const auto [unclosed, after] = counted_on_the_record(tail + " 'open");
    EXPECT_EQ(after, "next");
    EXPECT_EQ(unclosed, values + 1);
  }
  EXPECT_GT(compared, 50);
}

// What the take refuses or carries into the next record is counted on the
// record alone.
TEST(RecordRestCount, NeverFaultsNorLeavesTheRecord) {
  EXPECT_EQ(count_values(" 120 'gammel skorsten"), 2U);
  EXPECT_EQ(count_values(" 99999999999*1"), 1U);
  EXPECT_EQ(count_values(" 0*1 *"), 2U);
  EXPECT_EQ(count_values(" \"a"), 1U);
  EXPECT_EQ(count_values(" 3*'x"), 3U);
}

} // namespace
