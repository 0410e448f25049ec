// kildekort's model of the sources with repeated emissions kept as runs, the
// centres summed in one pass over them, and the warnings of a file's counts
// of values.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kildekort/model/centres.h"
#include "kildekort/model/source_model.h"
#include "kildekort/read/layout_warnings.h"

namespace {

using namespace kildekort;

// What the source's record gave, substance by substance, through the cursor.
std::vector<std::optional<double>> through_cursor(const SourceModel &m,
                                                  std::size_t i) {
  std::vector<std::optional<double>> got;
  EmissionCursor cursor = m.emissions(i);
  for (std::size_t k = 1; k <= m.substance_count(); ++k) {
    got.push_back(cursor.next());
  }
  return got;
}

TEST(SourceModel, RepeatedValuesAreRunsThatReadAsTheValuesTheyStandFor) {
  SourceModel m;
  m.add_source(1, "A", 0.0F, 0.0F);
  m.add_emissions(2.5F, 3);           // 3*2.5
  m.add_emissions(2.5F, 1);           // 2.5 continues the run
  m.add_emissions(std::nullopt, 999); // 999*
  m.add_emissions(-0.0F, 1);
  m.add_emissions(0.0F, 1); // not the same bits as -0.0
  m.add_source(2, "B", 1.0F, 1.0F);
  m.add_emissions(7.0F, 2000000000); // one run, no storage per value
  EXPECT_EQ(m.substance_count(), 2000000000U);
  EXPECT_EQ(m.first_run(1), 4U); // 2.5, null, -0.0, 0.0
  EXPECT_EQ(m.emission(0, 4), 2.5F);
  EXPECT_FALSE(m.emission(0, 5).has_value());
  EXPECT_FALSE(m.emission(0, 1003).has_value());
  EXPECT_TRUE(std::signbit(*m.emission(0, 1004)));
  EXPECT_FALSE(std::signbit(*m.emission(0, 1005)));
  EXPECT_FALSE(m.emission(0, 1006).has_value()); // beyond its record
  EXPECT_EQ(m.emission(1, 2000000000), 7.0F);

  const std::vector<std::optional<double>> got = [&] {
    SourceModel small;
    small.add_source(1, "A", 0.0F, 0.0F);
    small.add_emissions(1.0F, 2);
    small.add_emissions(std::nullopt, 1);
    small.add_emissions(3.0F, 1);
    small.add_source(2, "B", 0.0F, 0.0F);
    small.add_emissions(4.0F, 5);
    return through_cursor(small, 0);
  }();
  const std::vector<std::optional<double>> want{1.0, 1.0, std::nullopt, 3.0,
                                                std::nullopt};
  EXPECT_EQ(got, want);
}

// The walk over runs, a block of substances at a time, gives every
// substance the centre that a file of that substance alone gives: runs that
// cross a block's end, null values and records of many lengths included.
TEST(Centres, BlocksOfRunsSumAsEachSubstanceAlone) {
  SourceModel m;
  const double xs[] = {575123.45, 575410.2, 574980.0, 576001.75};
  for (int i = 0; i < 4; ++i) {
    m.add_source(i + 1, "S", static_cast<float>(xs[i]), 6223456.7F, xs[i],
                 6223456.7 - i);
    m.add_emissions(0.1 * (i + 1), 60 + static_cast<std::size_t>(i));
    m.add_emissions(std::nullopt, static_cast<std::size_t>(i));
    m.add_emissions(-1.25, 2);
    m.add_emissions(3.5 + i, 70 * static_cast<std::size_t>(i));
  }
  const std::vector<SubstanceCentre> all = substance_centres(m);
  ASSERT_EQ(all.size(), m.substance_count());
  for (std::size_t k = 1; k <= m.substance_count(); ++k) {
    SourceModel alone;
    for (std::size_t i = 0; i < m.source_count(); ++i) {
      const Source &s = m.source(i);
      alone.add_source(s.nr, "S", s.x, s.y, s.file_x, s.file_y);
      alone.add_emission(m.emission(i, k));
    }
    const SubstanceCentre want = substance_centres(alone)[0];
    const SubstanceCentre &c = all[k - 1];
    EXPECT_EQ(c.substance, k);
    EXPECT_EQ(c.sources, want.sources) << "substance " << k;
    EXPECT_EQ(c.state, want.state) << "substance " << k;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(c.sum),
              std::bit_cast<std::uint64_t>(want.sum));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(c.x),
              std::bit_cast<std::uint64_t>(want.x));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(c.y),
              std::bit_cast<std::uint64_t>(want.y));
  }
}

struct CountsCase {
  const char *what;
  std::vector<std::uint64_t> a; // record A's count per source
  std::vector<std::uint64_t> b; // record B's
  std::string want;
};

class WarningsByCounts : public testing::TestWithParam<CountsCase> {};

TEST_P(WarningsByCounts, NameTheRecordsThatDifferFromMost) {
  const CountsCase &c = GetParam();
  LayoutWarnings w;
  for (std::size_t i = 0; i < c.a.size(); ++i) {
    w.count_values(CountedRecord::a, 7 + 3 * i, i + 1, c.a[i]);
    w.count_values(CountedRecord::b, 8 + 3 * i, i + 1, c.b[i]);
  }
  EXPECT_EQ(w.text(), c.want);
}

const std::vector<std::uint64_t> fives(10, 5);

INSTANTIATE_TEST_SUITE_P(
    LayoutWarnings, WarningsByCounts,
    testing::Values(
        CountsCase{"all alike", fives, fives, ""},
        CountsCase{"one more on record A",
                   {5, 5, 6, 5, 5, 5, 5, 5, 5, 5},
                   fives,
                   "Advarsler:\n"
                   "  linje 13 (kilde 3): post A har 6 v\xC3\xA6rdier, 9 af "
                   "10 kilder har 5: et decimalkomma?\n"},
        CountsCase{"one fewer on record B",
                   fives,
                   {5, 5, 5, 5, 5, 5, 5, 5, 5, 1},
                   "Advarsler:\n"
                   "  linje 35 (kilde 10): post B har 1 v\xC3\xA6rdi, 9 af 10 "
                   "kilder har 5: mangler en v\xC3\xA6rdi?\n"},
        // 7 of 10 is less than 80 %: records B of many lengths.
        CountsCase{
            "no count most share", fives, {5, 5, 5, 5, 5, 5, 5, 6, 7, 8}, ""},
        CountsCase{"fewer than five sources", {5, 5, 5, 6}, {1, 1, 1, 1}, ""}),
    [](const auto &param_info) {
      std::string name = param_info.param.what;
      for (char &ch : name) {
        ch = ch == ' ' ? '_' : ch;
      }
      return name;
    });

TEST(LayoutWarnings, ShowTenInLineOrderThenTheNumberOfTheRest) {
  LayoutWarnings w;
  std::vector<std::uint64_t> a(100, 4);
  for (std::size_t i : {3U, 40U, 41U, 42U, 43U, 44U, 45U, 46U, 47U}) {
    a[i] = 6;
  }
  a[2] = 3;
  for (std::size_t i = 0; i < a.size(); ++i) {
    w.count_values(CountedRecord::a, 7 + 3 * i, i + 1, a[i]);
    w.count_values(CountedRecord::b, 8 + 3 * i, i + 1, 2);
  }
  w.negative_emission(8 + 3 * 99, 100, 2, -0.5F, 3);
  w.negative_emission(8, 1, 1, -2.0F, 1);
  const std::string text = w.text();
  EXPECT_EQ(
      text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
      "Advarsler:\n  linje 8 (kilde 1): negativ emission af stof 1: -2\n");
  EXPECT_NE(text.find("  linje 13 (kilde 3): post A har 3 v\xC3\xA6rdier"),
            std::string::npos);
  // 12 warnings: the 10 of the lowest lines, then the 2 others.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
  EXPECT_TRUE(text.ends_with("  og 2 advarsler mere\n")) << text;
  EXPECT_EQ(text.find("kilde 100"), std::string::npos);
}

TEST(LayoutWarnings, ANegativeEmissionNamesItsFirstAndCountsTheOthers) {
  LayoutWarnings w;
  w.negative_emission(8, 1, 3, -1.5F, 4);
  EXPECT_EQ(w.text(), "Advarsler:\n  linje 8 (kilde 1): negativ emission af "
                      "stof 3: -1.5 (og 3 negative v\xC3\xA6rdier mere)\n");
}

} // namespace
