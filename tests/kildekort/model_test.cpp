// kildekort's model of the sources with repeated emissions kept as runs, the
// exact sums and the centres summed over them, and the warnings of a file's
// counts of values.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "kildekort/model/centres.h"
#include "kildekort/model/exact_sum.h"
#include "kildekort/model/source_model.h"
#include "kildekort/model/substance_measures.h"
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

// A second, deliberately different exact sum: Shewchuk's partials, each
// addition split off exactly, and the sum rounded once at the end with the
// halfway case decided by the partial below.
double reference_sum(const std::vector<double> &values) {
  std::vector<double> partials;
  for (double x : values) {
    std::size_t kept = 0;
    for (double y : partials) {
      if (std::fabs(x) < std::fabs(y)) {
        std::swap(x, y);
      }
      const double hi = x + y;
      const double lo = y - (hi - x);
      if (lo != 0.0) {
        partials[kept++] = lo;
      }
      x = hi;
    }
    partials.resize(kept);
    partials.push_back(x);
  }
  std::size_t n = partials.size();
  if (n == 0) {
    return 0.0;
  }
  double hi = partials[--n];
  double lo = 0.0;
  while (n > 0) {
    const double x = hi;
    const double y = partials[--n];
    hi = x + y;
    lo = y - (hi - x);
    if (lo != 0.0) {
      break;
    }
  }
  if (n > 0 && ((lo < 0.0 && partials[n - 1] < 0.0) ||
                (lo > 0.0 && partials[n - 1] > 0.0))) {
    const double y = lo * 2.0;
    const double x = hi + y;
    if (y == x - hi) {
      hi = x;
    }
  }
  return hi;
}

// a's significand in three parts of at most 18 bits, whose sum is a: the
// products of two such parts are exact doubles.
std::array<double, 3> thirds(double a) {
  int exponent = 0;
  const double f = std::frexp(a, &exponent); // |f| in [1/2, 1)
  const double first = std::ldexp(std::trunc(std::ldexp(f, 18)), -18);
  const double second = std::ldexp(std::trunc(std::ldexp(f - first, 36)), -36);
  const double third = f - first - second;
  return {std::ldexp(first, exponent), std::ldexp(second, exponent),
          std::ldexp(third, exponent)};
}

TEST(ExactSum, KeepsWhatADoubleSumLoses) {
  ExactSum s;
  s.add(1e20);
  s.add(1.0);
  s.add(-1e20);
  EXPECT_EQ(s.rounded(), 1.0);
  // 10 000 times the double nearest 0.1 is 1000 and 5.55e-14, less than
  // half a step of 1000: a double sum ends 1.6e-10 off.
  ExactSum tenths;
  for (int i = 0; i < 10000; ++i) {
    tenths.add(0.1);
  }
  EXPECT_EQ(tenths.rounded(), 1000.0);
  EXPECT_FALSE(tenths.is_zero());
  // A tie goes to the even double; anything beyond it, up.
  ExactSum tie;
  tie.add(1.0);
  tie.add(0x1p-53);
  EXPECT_EQ(tie.rounded(), 1.0);
  tie.add(0x1p-105);
  EXPECT_EQ(tie.rounded(), 1.0 + 0x1p-52);
  // Negative sums, and denormals summed exactly.
  ExactSum negative;
  negative.add(-0.5);
  negative.add(-0x1p-60);
  EXPECT_EQ(negative.rounded(), -0.5);
  EXPECT_EQ(negative.leading().lo, -0x1p-60);
  ExactSum tiny;
  tiny.add(4.9406564584124654e-324);
  tiny.add(4.9406564584124654e-324);
  EXPECT_EQ(tiny.rounded(), 9.8813129168249309e-324);
}

TEST(ExactSum, ProductsBeyondTheDoublesCancelExactly) {
  const SplitDouble big = split(1e300);
  const SplitDouble small = split(1e-300);
  ExactSum s;
  s.add_product(big, big); // 1e600: beyond the doubles
  EXPECT_EQ(s.rounded(), HUGE_VAL);
  s.add_product(split(-1e300), big);
  EXPECT_TRUE(s.is_zero());
  s.add_product(small, small); // 1e-600: below them, but not 0
  EXPECT_EQ(s.rounded(), 0.0);
  EXPECT_FALSE(s.is_zero());
  s.add_product(small, split(-1e-300));
  EXPECT_TRUE(s.is_zero());
  s.add_product(split(3.0), split(0.1));
  EXPECT_EQ(s.leading().hi, 3.0 * 0.1);               // 0.30000000000000004...
  EXPECT_EQ(s.leading().lo, -2.7755575615628914e-17); // exact - hi
}

// Random values of many sizes and both signs, and random products, against
// the partials over the same values (a product as the nine exact products
// of its parts): the nearest double, in any order.
TEST(ExactSum, AgreesWithAnotherExactSum) {
  std::mt19937_64 rng{39};
  std::uniform_real_distribution<double> unit{-1.0, 1.0};
  for (int run = 0; run < 300; ++run) {
    const std::size_t count = 1 + rng() % 3000;
    const int spread = 1 + static_cast<int>(rng() % 120);
    std::vector<double> values;
    std::vector<double> parts;
    ExactSum sums;
    ExactSum products;
    std::vector<double> product_parts;
    for (std::size_t i = 0; i < count; ++i) {
      const double a =
          std::ldexp(unit(rng), static_cast<int>(rng() % spread) - spread / 2);
      const double b = std::ldexp(unit(rng), static_cast<int>(rng() % 40));
      values.push_back(a);
      sums.add(a);
      products.add_product(split(a), split(b));
      for (const double pa : thirds(a)) {
        for (const double pb : thirds(b)) {
          product_parts.push_back(pa * pb);
        }
      }
    }
    EXPECT_EQ(sums.rounded(), reference_sum(values)) << run;
    EXPECT_EQ(products.rounded(), reference_sum(product_parts)) << run;
    std::shuffle(values.begin(), values.end(), rng);
    ExactSum again;
    for (const double v : values) {
      again.add(v);
    }
    EXPECT_EQ(again.rounded(), sums.rounded()) << run;
    EXPECT_EQ(again.leading().lo, sums.leading().lo) << run;
  }
}

TEST(ExactSum, QuotientOfTwoSumsIsTheNearestOrItsNeighbour) {
  EXPECT_EQ(quotient({1.0, 0.0}, {3.0, 0.0}).hi, 1.0 / 3.0);
  EXPECT_EQ(quotient({575179.7155532358 * 23.95, 0.0}, {23.95, 0.0}).hi,
            575179.7155532358);
  // (1 + 2^-54) / (1 - 2^-54) lies just above the tie between 1 and its
  // next double: either is within an ulp.
  const double q = quotient({1.0, 0x1p-54}, {1.0, -0x1p-54}).hi;
  EXPECT_TRUE(q == 1.0 || q == 1.0 + 0x1p-52) << q;
}

// Sources at the places given, each with one emission of substance 1, and
// their spread.
SubstanceSpread spread_at(const std::vector<std::array<double, 3>> &sources) {
  SourceModel m;
  for (const auto &[x, y, q] : sources) {
    m.add_source(1, "S", static_cast<float>(x), static_cast<float>(y), x, y);
    m.add_emission(q);
  }
  const std::vector<SubstanceCentre> centres = substance_centres(m);
  SubstanceSpread spread;
  for_each_measures_block(m, centres, [&](const MeasuresBlock &block) {
    spread = block.spreads[0];
  });
  return spread;
}

// Sources on both sides of the centre (0, 0) along the bearing given
// (degrees clockwise from north), 3 km out, and across it 1 km out.
std::vector<std::array<double, 3>> cluster_along(double bearing) {
  const double b = bearing * std::numbers::pi / 180.0;
  const double along[2] = {std::sin(b), std::cos(b)};
  const double across[2] = {std::cos(b), -std::sin(b)};
  std::vector<std::array<double, 3>> sources;
  for (const double s : {-1.0, 1.0}) {
    sources.push_back({s * 3000.0 * along[0], s * 3000.0 * along[1], 1.0});
    sources.push_back({s * 1000.0 * across[0], s * 1000.0 * across[1], 1.0});
  }
  return sources;
}

TEST(Spread, EllipsesAlongTheirBearing) {
  for (const double bearing : {30.0, 90.0, 120.0, 0.0}) {
    const SubstanceSpread s = spread_at(cluster_along(bearing));
    EXPECT_EQ(s.state, SpreadState::ellipse) << bearing;
    EXPECT_NEAR(s.rotation, bearing, 1e-9) << bearing;
    // Σw·d² / W = (2 · 9e6 + 2 · 1e6) / 4; λ1 = 4.5e6, λ2 = 0.5e6.
    EXPECT_NEAR(s.standard_distance, std::sqrt(5e6), 1e-6) << bearing;
    EXPECT_NEAR(s.long_semi_axis, std::sqrt(9e6), 1e-6) << bearing;
    EXPECT_NEAR(s.short_semi_axis, std::sqrt(1e6), 1e-6) << bearing;
    EXPECT_NEAR(s.nearest_distance, 1000.0, 1e-9) << bearing;
  }
}

TEST(Spread, LinesCirclesAndOnePlace) {
  // Two plants 100 km apart, east and west: a line, its bearing 90.
  const SubstanceSpread two =
      spread_at({{500000, 6200000, 21.5}, {600000, 6200000, 78.5}});
  EXPECT_EQ(two.state, SpreadState::one_line);
  EXPECT_NEAR(two.rotation, 90.0, 1e-9);
  EXPECT_NEAR(two.standard_distance, 100000 * std::sqrt(0.215 * 0.785), 1e-6);
  EXPECT_NEAR(two.nearest_distance, 21500.0, 1e-6);
  EXPECT_TRUE(two.centre_between_groups());
  // Three on a line to the north-east.
  const SubstanceSpread three =
      spread_at({{0, 0, 1}, {100, 100, 2}, {300, 300, 1}});
  EXPECT_EQ(three.state, SpreadState::one_line);
  EXPECT_NEAR(three.rotation, 45.0, 1e-9);
  EXPECT_FALSE(three.centre_between_groups());
  // A ring of equal sources: a circle, no rotation.
  std::vector<std::array<double, 3>> ring;
  for (int i = 0; i < 12; ++i) {
    const double a = i * std::numbers::pi / 6.0;
    ring.push_back({5000.0 * std::cos(a), 5000.0 * std::sin(a), 2.0});
  }
  const SubstanceSpread circle = spread_at(ring);
  EXPECT_EQ(circle.state, SpreadState::circle);
  EXPECT_NEAR(circle.standard_distance, 5000.0, 1e-6);
  EXPECT_NEAR(circle.long_semi_axis, 5000.0, 1e-3); // √2 · √(r² / 2)
  EXPECT_TRUE(circle.centre_between_groups()); // the centre inside the ring
  // All emission at one place; a source without emission elsewhere.
  const SubstanceSpread one =
      spread_at({{10, 20, 1}, {10, 20, 3}, {900, 20, 0}});
  EXPECT_EQ(one.state, SpreadState::one_place);
  EXPECT_EQ(one.standard_distance, 0.0);
  EXPECT_EQ(one.nearest_distance, 0.0);
}

// Moments so small that their squares underflow: still a line, not a
// circle, along the bearing of (30, 40).
TEST(Spread, ALineOfTinyMoments) {
  const SubstanceSpread line = spread_at({{0, 0, 1}, {30, 40, 1e-300}});
  EXPECT_EQ(line.state, SpreadState::one_line);
  EXPECT_NEAR(line.rotation, std::atan2(30.0, 40.0) * 180.0 / std::numbers::pi,
              1e-9);
  EXPECT_NEAR(line.long_semi_axis / 5e-149, std::sqrt(2.0), 1e-9);
}

TEST(Spread, UndefinedByANegativeEmissionOrNone) {
  const SubstanceSpread negative =
      spread_at({{0, 0, 1}, {10, 0, -1}, {20, 0, 3}, {30, 5, -2}});
  EXPECT_EQ(negative.state, SpreadState::negative);
  EXPECT_EQ(negative.source, 1U);
  EXPECT_FALSE(negative.measured());
  EXPECT_EQ(spread_at({{0, 0, 0}, {10, 0, 0}}).state, SpreadState::no_emission);
}

TEST(Shares, LargestFirstTiesInFileOrder) {
  SourceModel m;
  const double q[] = {1.0, 3.0, 0.5, 3.0, 2.0, 0.5, 0.0};
  for (std::size_t i = 0; i < std::size(q); ++i) {
    m.add_source(static_cast<std::int32_t>(i + 1), "S", 0.0F, 0.0F);
    m.add_emission(q[i]);
  }
  const std::vector<SubstanceCentre> centres = substance_centres(m);
  SubstanceShares s;
  for_each_measures_block(
      m, centres, [&](const MeasuresBlock &block) { s = block.shares[0]; });
  ASSERT_EQ(s.state, SharesState::defined);
  EXPECT_EQ(s.for_half, 2U);        // 3 + 3 of 10
  EXPECT_EQ(s.for_nine_tenths, 4U); // 3 + 3 + 2 + 1
  ASSERT_EQ(s.largest.size(), 5U);
  const std::size_t order[] = {1, 3, 4, 0, 2};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(s.largest[i].source, order[i]) << i;
    EXPECT_DOUBLE_EQ(s.largest[i].share, q[order[i]] / 10.0) << i;
  }
  // Many equal values: the count of them that reach a half.
  std::vector<SourceValue> equal(1001, SourceValue{0, 1.0, 0.0, 0.0});
  for (std::size_t i = 0; i < equal.size(); ++i) {
    equal[i].source = i;
  }
  SharesOf of{1001.0, 1001};
  for (const SourceValue &v : equal) {
    of.add(v);
  }
  const SubstanceShares e = of.result();
  EXPECT_EQ(e.for_half, 501U);
  EXPECT_EQ(e.for_nine_tenths, 901U);
  EXPECT_EQ(e.largest[4].source, 4U);
}

// A whole number of up to 128 bits, for exact sums.
struct Wide {
  std::uint64_t high{0};
  std::uint64_t low{0};
  void add(std::uint64_t v) {
    low += v;
    high += low < v ? 1 : 0;
  }
  void add(const Wide &w) {
    add(w.low);
    high += w.high;
  }
  Wide times(int n) const {
    Wide product;
    for (int i = 0; i < n; ++i) {
      product.add(*this);
    }
    return product;
  }
  auto operator<=>(const Wide &) const = default;
};

// How many of the largest values reach num/den of their sum, the sums
// exact: each value is m·2^e with m < 2^20 and e in [-20, 20], so that it
// is a whole number of 2^-20 below 2^60.
std::size_t exact_count(std::vector<double> values, int num, int den) {
  std::sort(values.begin(), values.end(), std::greater<>());
  const auto units = [](double v) {
    return static_cast<std::uint64_t>(std::ldexp(v, 20));
  };
  Wide total;
  for (const double v : values) {
    total.add(units(v));
  }
  Wide sum;
  for (std::size_t k = 0; k < values.size(); ++k) {
    sum.add(units(values[k]));
    if (sum.times(den) >= total.times(num)) {
      return k + 1;
    }
  }
  return values.size();
}

// Where the largest values miss nine tenths by less than a double sum of
// them holds: 10^38 × 2 + 2.5·10^37 is nine tenths of the total less
// 1.8·10^-30.
TEST(Shares, ATieDecidedByTheLeastValues) {
  const double values[] = {1e38, 1e38, 2.5e37, 2.5e37, 1e-30, 1e-30, 0.0, 0.0};
  ExactSum exact;
  for (const double v : values) {
    exact.add(v);
  }
  SharesOf of{exact.rounded(), std::size(values)};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    of.add({i, values[i], 0.0, 0.0});
  }
  const SubstanceShares s = of.result();
  EXPECT_EQ(s.for_half, 2U);
  EXPECT_EQ(s.for_nine_tenths, 4U);
}

TEST(Shares, CountsAsExactSumsDecideThem) {
  std::mt19937_64 rng(41);
  const auto value = [&](int kind) {
    switch (kind) {
    case 0: // of one size, a few digits
      return std::ldexp(static_cast<double>(rng() % 1000 + 1), -3);
    case 1: // many sizes, 2^-20 to 2^40
      return std::ldexp(static_cast<double>(rng() % (1 << 20)),
                        static_cast<int>(rng() % 41) - 20);
    case 2: // few values, whole: ties at the half
      return static_cast<double>(rng() % 4);
    default: // equal
      return 2.0;
    }
  };
  for (int kind = 0; kind < 4; ++kind) {
    for (const std::size_t n : {1UL, 2UL, 7UL, 33UL, 1000UL, 20000UL}) {
      std::vector<double> values(n);
      for (double &v : values) {
        v = value(kind);
      }
      values[0] = std::max(values[0], 1.0); // a total above 0
      ExactSum exact;
      for (const double v : values) {
        exact.add(v);
      }
      SharesOf of{exact.rounded(), n};
      for (std::size_t i = 0; i < n; ++i) {
        of.add({i, values[i], 0.0, 0.0});
      }
      const SubstanceShares s = of.result();
      ASSERT_EQ(s.state, SharesState::defined);
      EXPECT_EQ(s.for_half, exact_count(values, 1, 2)) << kind << " " << n;
      EXPECT_EQ(s.for_nine_tenths, exact_count(values, 9, 10))
          << kind << " " << n;
      // Only sources with emission are among the largest.
      EXPECT_EQ(
          s.largest.size(),
          std::min<std::size_t>(5, static_cast<std::size_t>(std::count_if(
                                       values.begin(), values.end(),
                                       [](double v) { return v > 0.0; }))));
    }
  }
}

} // namespace
