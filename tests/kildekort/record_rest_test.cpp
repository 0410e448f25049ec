// The values left on record A, counted for the layout warnings: as the
// free-format take counts them wherever it can, and without a fault or a
// step into the next record where it cannot.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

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
