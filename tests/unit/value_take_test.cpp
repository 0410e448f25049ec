// Unit tests of the take of free-format input: the events it gives for the
// items of a statement (the repeat hand-on, a slash, record ends before and
// after the first value) and for values as they stand.
#include "rio/list/value_take.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "item_kind_letters.h"
#include "record_file.h"
#include "rio/unit/unit.h"
#include "scanned_value_text.h"
#include "test_files.h"

namespace {

using test_files::write_file;

constexpr std::int32_t file_unit = 10;

using pv_test::kind_of;

using pv_test::described;

using ValueTake = test_support::RecordFileTest;

// Takes for the item kinds in turn (i, r, c) and describes each event,
// passing over each record end, until a fault.
std::vector<std::string> taken(const std::string &file,
                               const std::string &kinds, rio::Taking taking) {
  write_file("in.kld", file);
  rio::connect_unit(file_unit, "in.kld", "old", 32);
  rio::FreeRead read = rio::begin_free_read(file_unit, 36);
  std::vector<std::string> events;
  for (const char letter : kinds) {
    const rio::ScannedValue v = rio::take_value(read, kind_of(letter), taking);
    events.push_back(described(v));
    if (v.kind == rio::ValueKind::fault) {
      break;
    }
    if (v.kind == rio::ValueKind::end_of_record ||
        v.kind == rio::ValueKind::blank_record) {
      rio::next_record(read);
    }
  }
  rio::disconnect_unit(file_unit, 43);
  return events;
}

struct TakeCase {
  std::string file;
  std::string kinds;
  rio::Taking taking;
  std::vector<std::string> events;
};

TEST_F(ValueTake, EventsOfStatements) {
  constexpr rio::Taking items = rio::Taking::items;
  constexpr rio::Taking as_they_stand = rio::Taking::as_they_stand;
  const TakeCase cases[] = {
      {"2*5 x\r\n", "irc", items, {"u'5'@2x2", "u'5'@2jh", "u'x'@4"}},
      {"2*5 x\r\n", "ic", as_they_stand, {"u'5'@2x2", "u'x'@4"}},
      {"\r\n \r\n7\r\n", "iii", items, {"b@0", "b@1", "u'7'@0"}},
      {"1\r\n\r\n2\r\n", "iiii", items, {"u'1'@0", "e@1", "e@0", "u'2'@0"}},
      {"3* 1\r\n", "iiii", items, {"n@2x3", "n@2h", "n@2h", "u'1'@3"}},
      {"1/ 2\r\n", "iii", items, {"u'1'@0", "s@1", "s@0"}},
      {"2*/ 2\r\n", "ii", items, {"s@2x2", "s@0"}},
      {"1/ 2\r\n", "iii", as_they_stand, {"u'1'@0", "s@1", "u'2'@3"}},
      {"2*, 9\r\n", "rr", as_they_stand, {"n@2x2", "u'9'@4"}},
      {"1 2*'a'\r\n",
       "icr",
       items,
       {"u'1'@0", "d'a'@4x2", "f character for number@4h"}},
      {"2*abc\r\n", "cc", items, {"u'abc'@2x2", "u'abc'@2jh"}},
      {"2*5\r\n", "ic", items, {"u'5'@2x2", "f number for character@2h"}},
  };
  for (const TakeCase &c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(taken(c.file, c.kinds, c.taking), c.events);
  }
}

} // namespace
