// kildekort's model, centres, table and writers on small models, byte for
// byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/gis/centres_csv.h"
#include "kildekort/gis/centres_geojson.h"
#include "kildekort/gis/sources_csv.h"
#include "kildekort/gis/sources_geojson.h"
#include "kildekort/map/map_legend.h"
#include "kildekort/map/occupancy.h"
#include "kildekort/map/round_length.h"
#include "kildekort/map/spread_ellipse.h"
#include "kildekort/map/svg_map.h"
#include "kildekort/model/centres.h"
#include "kildekort/model/extent.h"
#include "kildekort/model/single_precision_centre.h"
#include "kildekort/model/substance_measures.h"
#include "kildekort/table/measures_table.h"
#include "kildekort/table/table.h"
#include "kildekort/text/json_text.h"
#include "kildekort/text/number_text.h"
#include "kildekort/text/utf8_text.h"
#include "kildekort/text/xml_text.h"

namespace {

using namespace kildekort;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Two sources (0, 0, q = 1, 2) and (10, 20, q = 3, none, 5): centre of
// substance 1 is (7.5, 15).
SourceModel two_sources() {
  SourceModel m;
  m.add_source(1, "A", 0.0F, 0.0F);
  m.add_emission(1.0);
  m.add_emission(2.0);
  m.add_source(2, "K\xE6r \"2\"", 10.0F, 20.0F);
  m.add_emission(3.0);
  m.add_emission(std::nullopt);
  m.add_emission(5.0);
  return m;
}

std::string geojson_of(const SourceModel &m) {
  const std::vector<SubstanceCentre> centres = substance_centres(m);
  TextSink sink;
  write_sources_geojson(sink, m, centres, substance_spreads(m, centres), "lag",
                        *find_coordinate_system(25832));
  return sink.text();
}

std::string csv_of(const SourceModel &m) {
  const std::vector<SubstanceCentre> centres = substance_centres(m);
  TextSink sink;
  write_sources_csv(sink, m, centres, substance_spreads(m, centres));
  return sink.text();
}

std::string centres_geojson_of(const SourceModel &m,
                               const SinglePrecisionCentre &single) {
  TextSink sink;
  write_centres_geojson(sink, substance_centres(m), single, "lag_t",
                        *find_coordinate_system(25832));
  return sink.text();
}

std::string centres_csv_of(const SourceModel &m,
                           const SinglePrecisionCentre &single) {
  TextSink sink;
  write_centres_csv(sink, substance_centres(m), single);
  return sink.text();
}

constexpr const char *utm32 = "ETRS89 / UTM zone 32N (EPSG:25832)";

std::string svg_of(const SourceModel &m, std::size_t substance) {
  TextSink sink;
  const std::vector<SubstanceCentre> centres = substance_centres(m);
  write_svg_map(sink, m, source_extent(m), centres,
                substance_spreads(m, centres), substance, "fil.kld", utm32);
  return sink.text();
}

GroundBox box_of_sources(const SourceModel &m) {
  return sources_box(source_extent(m));
}

// The view of the sources and the centres, without the ellipse.
MapView view_of(const SourceModel &m, std::size_t substance) {
  return map_view_of(
      box_of_sources(m),
      map_centres(box_of_sources(m), substance_centres(m), substance), {});
}

std::size_t occurrences(const std::string &text, const std::string &what) {
  std::size_t count = 0;
  // The search moves on by one byte after each hit, so overlapping hits would count too.
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// Sources at the points given, each with the emissions given.
SourceModel sources_at(const std::vector<std::pair<float, float>> &places,
                       const std::vector<std::vector<double>> &emissions) {
  SourceModel m;
  for (std::size_t i = 0; i < places.size(); ++i) {
    m.add_source(static_cast<std::int32_t>(i + 1), "K", places[i].first,
                 places[i].second);
    for (const double q : emissions[i]) {
      m.add_emission(q);
    }
  }
  return m;
}

// Substance 1's centre at the origin and substance k's at (x, y), so that
// a test places the centres where it wants them.
std::vector<SubstanceCentre>
centres_at(const std::vector<std::pair<double, double>> &places) {
  std::vector<SubstanceCentre> centres;
  for (std::size_t i = 0; i < places.size(); ++i) {
    centres.push_back({.substance = static_cast<std::uint32_t>(i + 1),
                       .state = CentreState::defined,
                       .sources = 1,
                       .sum = 1.0,
                       .x = places[i].first,
                       .y = places[i].second});
  }
  return centres;
}

// The map of the centres given, and of no ellipse unless the spreads are
// given.
std::string svg_with(const SourceModel &m,
                     const std::vector<SubstanceCentre> &centres,
                     std::size_t substance,
                     const std::vector<SubstanceSpread> &spreads = {}) {
  TextSink sink;
  write_svg_map(sink, m, source_extent(m), centres, spreads, substance,
                "fil.kld", utm32);
  return sink.text();
}

// Whether the bytes are UTF-8 (lead bytes followed by their continuation
// bytes).
bool valid_utf8(const std::string &s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 0 || i + length > s.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

// Every attribute name="value" of an SVG text, in order (the writers
// escape a quote in text, so that only attributes hold one).
std::vector<std::pair<std::string, std::string>>
attributes_of(const std::string &svg) {
  std::vector<std::pair<std::string, std::string>> found;
  for (std::size_t at = svg.find("=\""); at != std::string::npos;
       at = svg.find("=\"", at)) {
    const std::size_t name = svg.find_last_of(" \n", at) + 1;
    const std::size_t end = svg.find('"', at + 2);
    found.emplace_back(svg.substr(name, at - name),
                       svg.substr(at + 2, end - at - 2));
    at = end;
  }
  return found;
}

// The words of a text between blanks.
std::vector<std::string> words_of(const std::string &text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// What in an SVG text is not fit for the file: a byte that is not UTF-8, a
// control byte other than TAB, LF and CR, a coordinate (x, y, cx, cy, r,
// width, height, and those of a path) that is not a number within the
// page. Empty when all is well.
std::vector<std::string> page_faults(const std::string &svg) {
  std::vector<std::string> faults;
  if (!valid_utf8(svg)) {
    faults.push_back("not UTF-8");
  }
  for (const char c : svg) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F) {
      faults.push_back("control byte " + std::to_string(byte));
      break;
    }
  }
  const auto attributes = attributes_of(svg);
  // The page's size: the svg element's, the first width and height.
  auto first = [&](const std::string &name) {
    const auto a =
        std::find_if(attributes.begin(), attributes.end(),
                     [&](const auto &each) { return each.first == name; });
    return a == attributes.end() ? -1.0
                                 : std::strtod(a->second.c_str(), nullptr);
  };
  const double width = first("width");
  const double height = first("height");
  auto check = [&](const std::string &text, bool across) {
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(v >= 0.0) ||
        v > (across ? width : height)) {
      faults.push_back("off the page: " + text);
    }
  };
  for (const auto &[name, value] : attributes) {
    if (value.ends_with('%')) {
      continue;
    }
    if (name == "x" || name == "cx" || name == "r" || name == "width") {
      check(value, true);
    } else if (name == "y" || name == "cy" || name == "height") {
      check(value, false);
    } else if (name == "d") {
      // M and L take x y pairs, H an x, V a y.
      char command = 'M';
      bool across = true;
      for (const std::string &w : words_of(value)) {
        if (std::isalpha(static_cast<unsigned char>(w[0]))) {
          command = w[0];
          across = command != 'V';
          continue;
        }
        check(w, across);
        if (command == 'M' || command == 'L') {
          across = !across;
        }
      }
    }
  }
  return faults;
}

TEST(SourceModel, KeepsNamesAndEmissionsPerSource) {
  const SourceModel m = two_sources();
  EXPECT_EQ(m.source_count(), 2U);
  EXPECT_EQ(m.substance_count(), 3U);
  EXPECT_EQ(m.name(0), "A");
  EXPECT_EQ(m.name(1), "K\xE6r \"2\"");
  EXPECT_EQ(m.emission(0, 2), 2.0F);
  EXPECT_FALSE(m.emission(0, 3).has_value()); // beyond its record
  EXPECT_FALSE(m.emission(1, 2).has_value()); // a null value
  EXPECT_EQ(m.emission(1, 3), 5.0F);
}

TEST(Centres, WeightOnlyTheSourcesWithAValue) {
  const std::vector<SubstanceCentre> c = substance_centres(two_sources());
  ASSERT_EQ(c.size(), 3U);
  EXPECT_EQ(c[0].sources, 2U);
  EXPECT_EQ(c[0].x, 7.5);
  EXPECT_EQ(c[0].y, 15.0);
  EXPECT_EQ(c[1].sources, 1U); // source 2 has no value for substance 2
  EXPECT_EQ(c[1].x, 0.0);
  EXPECT_EQ(c[2].sources, 1U);
  EXPECT_EQ(c[2].x, 10.0);
  EXPECT_EQ(c[2].sum, 5.0);
}

// Values that cancel: the exact sum is 0 and the centre undefined, where
// the centroid program's single-precision sums give -Inf and -NaN.
TEST(Centres, ZeroSumIsUndefined) {
  SourceModel m;
  m.add_source(1, "A", 1.0F, 0.0F);
  m.add_emission(1.0);
  m.add_source(2, "B", 3.0F, 0.0F);
  m.add_emission(-1.0);
  const SubstanceCentre c = substance_centres(m)[0];
  EXPECT_EQ(c.sum, 0.0);
  EXPECT_EQ(c.state, CentreState::zero_sum);
  EXPECT_FALSE(c.defined());
  const SinglePrecisionCentre single = single_precision_centre(m);
  EXPECT_EQ(single.x, -inf);                                      // -2 / 0
  EXPECT_EQ(std::bit_cast<std::uint32_t>(single.y), 0xFFC00000U); // 0 / 0
}

// The centroid program's sums round each product-and-sum once to double
// and then to single; a single-precision multiply first would round
// 16777217 * 1 differently. The exact sums lose nothing.
TEST(Centres, SinglePrecisionSumsInDoubleThenRoundToSingle) {
  SourceModel m;
  m.add_source(1, "A", 16777216.0F, 0.0F);
  m.add_emission(1.0);
  m.add_source(2, "B", 1.0F, 0.0F);
  m.add_emission(1.0);
  m.add_source(3, "C", 1.0F, 0.0F);
  m.add_emission(1.0);
  const SinglePrecisionCentre single = single_precision_centre(m);
  // 16777216 + 1 rounds to 16777216 (ties to even), twice.
  EXPECT_EQ(single.xqsum, 16777216.0F);
  EXPECT_EQ(single.qsum, 3.0F);
  EXPECT_EQ(substance_centres(m)[0].x, 16777218.0 / 3.0);
}

// Substance 1's single is the one the reader gives, not the double's
// nearest: the centroid program reads 1E-46 as +0.0.
TEST(Centres, SinglePrecisionCentreTakesTheReadersSingle) {
  SourceModel m;
  m.add_source(1, "A", 10.0F, 20.0F);
  m.add_emission(2.0);
  m.add_source(2, "B", 30.0F, 40.0F);
  m.add_emission(2.0);
  m.set_single_emission(0.0F);
  const SinglePrecisionCentre single = single_precision_centre(m);
  EXPECT_EQ(single.x, 10.0F);
  EXPECT_EQ(substance_centres(m)[0].x, 20.0);
}

TEST(Extent, LeavesOutSourcesWithoutFiniteCoordinates) {
  SourceModel m = two_sources();
  m.add_source(3, "C", inf, 5.0F);
  m.add_emission(1.0);
  const Extent e = source_extent(m);
  EXPECT_EQ(e.placed, 2U);
  EXPECT_EQ(e.unplaced, 1U);
  EXPECT_EQ(e.x_max, 10.0F);
  EXPECT_EQ(e.y_max, 20.0F);
}

TEST(Table, ShowsCountsSumsAndCentres) {
  SourceModel m = two_sources();
  m.add_source(3, "C", 5.0F, 5.0F);
  m.add_emission(-1.0);
  m.add_emission(-2.0);
  EXPECT_EQ(table_text("fil.kld", source_extent(m), substance_centres(m),
                       single_precision_centre(m))
                .bytes(),
            "Kilder i fil.kld: 3\n"
            "Mindste og st\xC3\xB8rste x:           0          10\n"
            "Mindste og st\xC3\xB8rste y:           0          20\n"
            "\n"
            "Stof  Kilder  Sum af emission  Tyngdepunkt x  Tyngdepunkt y\n"
            "   1       3                3           8.33          18.33\n"
            "   2       2                0  udefineret: summen af emission "
            "er 0\n"
            "   3       1                5          10.00          20.00\n"
            "\n"
            "Punktvaegten (enkelt pr\xC3\xA6"
            "cision), stof 1: x 8.3 y 18.3, 0.00 m fra det "
            "n\xC3\xB8jagtige tyngdepunkt\n");
}

TEST(Table, SaysWhyACentreIsUndefined) {
  SourceModel m;
  m.add_source(1, "A", 0.0F, nan);
  m.add_emission(inf);
  m.add_emission(std::nullopt);
  const std::string t = table_text("f", source_extent(m), substance_centres(m),
                                   single_precision_centre(m))
                            .bytes();
  EXPECT_NE(t.find("Kilder uden endelige koordinater: 1\n"), std::string::npos);
  EXPECT_EQ(t.find("Mindste"), std::string::npos);
  EXPECT_NE(t.find("   1       1              inf  udefineret: kilde 1 har "
                   "en v\xC3\xA6rdi, der ikke er endelig\n"),
            std::string::npos);
  EXPECT_NE(t.find("   2       0                0  udefineret: ingen kilde "
                   "har en v\xC3\xA6rdi\n"),
            std::string::npos);
  // Finite values whose single-precision sum is not: the exact centre is
  // defined, and the centroid program's line says what it prints.
  SourceModel big;
  for (int i = 0; i < 2; ++i) {
    big.add_source(i, "B", 1.0F, 1.0F);
    big.add_emission(3e38);
  }
  const std::string b =
      table_text("f", source_extent(big), substance_centres(big),
                 single_precision_centre(big))
          .bytes();
  EXPECT_NE(b.find("   1       2            6e+38           1.00           "
                   "1.00\n"),
            std::string::npos);
  EXPECT_NE(b.find("stof 1: x -NaN y -NaN, ikke endeligt i enkelt "
                   "pr\xC3\xA6"
                   "cision\n"),
            std::string::npos);
}

// Valid UTF-8 is kept, and other bytes are read as Windows-1252: \x80 becomes the euro sign, while
// \x81, which has no character there, becomes U+FFFD. In the cut sequence \xE2 and \x82 are
// therefore read as two separate characters.
TEST(TextForms, DecodeNamesByTheScreenRule) {
  EXPECT_EQ(utf8_of("K\xE6r"), "K\xC3\xA6r");
  EXPECT_EQ(utf8_of("K\xC3\xA6r"), "K\xC3\xA6r");
  EXPECT_EQ(utf8_of("\x80\x81"), "\xE2\x82\xAC\xEF\xBF\xBD");
  EXPECT_EQ(utf8_of("a\xE2\x82"), "a\xC3\xA2\xE2\x80\x9A"); // cut sequence
}

// A name cut at a byte limit: a UTF-8 sequence its end cuts short is left
// out, a byte of Windows-1252 text never.
TEST(TextForms, WholeUtf8CharactersAtACut) {
  EXPECT_EQ(complete_utf8_length("a\xC3"), 1U);
  EXPECT_EQ(complete_utf8_length("a\xC3\xA6"), 3U);
  EXPECT_EQ(complete_utf8_length("\xC3\xA6\xE2\x82"), 2U);
  EXPECT_EQ(complete_utf8_length("\xE6\xE6"), 2U);
  EXPECT_EQ(complete_utf8_length("K\xE6r\xC3"), 4U);
}

TEST(TextForms, EscapeXmlAndJson) {
  std::string xml;
  append_xml_text(xml, "<a & 'b'>\x01\t\xEF\xBF\xBE");
  EXPECT_EQ(xml, "&lt;a &amp; &apos;b&apos;&gt;\xEF\xBF\xBD\t\xEF\xBF\xBD");
  std::string json;
  append_json_string(json, "a\"b\\c\x01\xC3\xA6");
  EXPECT_EQ(json, "\"a\\\"b\\\\c\\u0001\xC3\xA6\"");
  // DEL and the C1 controls: no control byte on the map, kept in JSON.
  xml.clear();
  append_xml_text(xml, "A\x7F"
                       "B\xC2\x85"
                       "C\xC2\xA0");
  EXPECT_EQ(xml, "A\xEF\xBF\xBD"
                 "B\xEF\xBF\xBD"
                 "C\xC2\xA0");
  json.clear();
  append_json_string(json, "A\x7F"
                           "B\xC2\x85"
                           "C\xC2\xA0");
  EXPECT_EQ(json, "\"A\\u007f"
                  "B\\u0085"
                  "C\xC2\xA0\"");
}

// The fixed form written at once gives std::to_chars's bytes: ties and near
// ties, signs and zeros, values too large for it, and random pixels.
TEST(TextForms, FixedFormAsToCharsGivesIt) {
  const auto to_chars_fixed = [](double v, int decimals) {
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, v,
                                 std::chars_format::fixed, decimals);
    return std::string(text, r.ptr);
  };
  std::vector<double> values = {0.25,   12.25, 0.05,    -0.04,  -0.0,
                                0.0,    9.96,  99.995,  0.0005, 1073741.8,
                                1e9,    2e12,  -575.04, 0.15,   2.675,
                                1.0005, 1e300, -1e-300, 405.45, 0.35};
  std::mt19937_64 rng{7};
  std::uniform_real_distribution<double> pixels{-2000.0, 2000.0};
  for (int i = 0; i < 200000; ++i) {
    values.push_back(pixels(rng));
    // Within a few steps of a tie.
    const double tie = (static_cast<double>(rng() % 200000) + 0.5) / 100.0;
    values.push_back(std::nextafter(tie, (rng() % 2 == 0) ? 0.0 : 1e9));
  }
  for (const double v : values) {
    for (const int decimals : {1, 2, 3}) {
      std::string text;
      append_fixed(text, v, decimals);
      ASSERT_EQ(text, to_chars_fixed(v, decimals)) << v << " " << decimals;
    }
  }
}

// A centre to the centimetre from its double and the bits past it: the
// exact value rounded, a tie to the even centimetre, the double's own
// rounding where nothing lies past it.
TEST(TextForms, CentimetresOfAnExactCentre) {
  const struct {
    double value;
    double below;
    const char *text;
  } cases[] = {
      {685243.645000000019, -3.9e-11, "685243.64"}, // a hair under a half
      {685243.645000000019, 0.0, "685243.65"},
      {0.125, 0.0, "0.12"},   // a tie, to even
      {0.375, 0.0, "0.38"},   // a tie, to even
      {0.125, 1e-30, "0.13"}, // past the tie
      {-0.125, -1e-30, "-0.13"},
      {-0.001, 0.0, "-0.00"},
      {9.995, 0.0, "9.99"}, // the double lies under 9.995
      {575179.7155532358, 0.0, "575179.72"},
      {1e37, 0.0, "1e+37"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(centimetres(c.value, c.below), c.text) << c.value;
  }
  std::mt19937_64 rng{45};
  std::uniform_real_distribution<double> coordinate{-1e7, 1e7};
  for (int i = 0; i < 100000; ++i) {
    const double v = coordinate(rng);
    std::string text;
    append_fixed(text, v, 2);
    ASSERT_EQ(centimetres(v), text) << v;
  }
}

// A share to nine digits as std::to_chars writes it, written at once or
// not: ties, powers of ten, the smallest and random shares.
TEST(TextForms, ShareToNineDigitsAsToCharsGivesIt) {
  std::vector<double> shares = {
      1.0,   0.5,          0.1,           1e-5,
      1e-4,  0.9999999995, 0.99999999949, 1.2345678955e-3,
      1e-22, 3e-23,        0.0,           1.5230555724468711e-07};
  std::mt19937_64 rng{9};
  std::uniform_real_distribution<double> unit{0.0, 1.0};
  for (int i = 0; i < 200000; ++i) {
    shares.push_back(std::pow(unit(rng), 1 + static_cast<int>(rng() % 12)));
  }
  // Each side of each power of ten, where the first digit's place turns.
  for (double p = 1.0; p >= 1e-23; p /= 10.0) {
    shares.insert(shares.end(), {std::nextafter(p, 0.0), p * 1.0000000001,
                                 p * 0.9999999999, std::nextafter(p, 2.0)});
  }
  for (const double s : shares) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, s,
                                 std::chars_format::general, 9);
    std::string got;
    append_share(got, s);
    ASSERT_EQ(got, std::string(text, r.ptr)) << s;
  }
}

// An axis's bearing rounded: one that rounds to 180 is 0, the same axis.
TEST(TextForms, AxisBearingFoldsOneThatRoundsTo180) {
  const struct {
    double degrees;
    int decimals;
    const char *text;
  } cases[] = {
      {147.36033711323853, 9, "147.360337113"},
      {90.0, 9, "90.0"},
      {179.96, 1, "0.0"},
      {179.9999999996, 9, "0.0"},
      {179.999999905, 9, "179.999999905"},
      {0.04, 1, "0.0"},
  };
  for (const auto &c : cases) {
    std::string text;
    append_axis_bearing(text, c.degrees, c.decimals);
    EXPECT_EQ(text, c.text) << c.degrees;
  }
}

// The warning of a centre away from every source, in kilometres to a
// tenth; so large a distance that a double holds no tenths, in its
// shortest form.
TEST(MeasuresTable, CentreBetweenGroupsInKilometres) {
  SubstanceCentre c;
  c.substance = 3;
  SubstanceSpread s;
  s.state = SpreadState::one_line;
  s.standard_distance = 41082.23;
  s.nearest_distance = 21500.0;
  EXPECT_EQ(centre_between_groups_text(c, s),
            "stof 3: den n\xC3\xA6rmeste kilde ligger 21.5 km fra "
            "tyngdepunktet, mere end halvdelen af standardafstanden (41.1 "
            "km): emissionen ligger i adskilte grupper eller i en ring, og "
            "tyngdepunktet mellem dem");
  s.standard_distance = 1e38;
  s.nearest_distance = 2e38;
  const std::string huge = centre_between_groups_text(c, s);
  EXPECT_NE(huge.find("ligger 2e+35 km"), std::string::npos) << huge;
  EXPECT_NE(huge.find("(1e+35 km)"), std::string::npos) << huge;
}

// A double's shortest form, written at once where it is a short decimal,
// as std::to_chars writes it: decimals of a few digits at every scale,
// halves that a rounding to even turns, and random doubles.
TEST(TextForms, ShortestFormAsToCharsGivesIt) {
  std::vector<double> values = {
      0.5,  1.5,  2.5,      0.25, 1e15, 4503599627370495.5, 4503599627370497.0,
      -0.0, 1e-7, 0.1 + 0.2};
  std::mt19937_64 rng{11};
  const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  for (int i = 0; i < 200000; ++i) {
    const double digits = static_cast<double>(rng() % 10000000);
    values.push_back(digits / powers[rng() % 16]);
    values.push_back(std::ldexp(static_cast<double>(rng() % 100000),
                                -1 - static_cast<int>(rng() % 20)));
    values.push_back(std::bit_cast<double>(rng()));
  }
  for (const double v : values) {
    char text[400];
    auto r =
        std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    if (r.ptr - text > 24) {
      r = std::to_chars(text, text + sizeof text, v);
    }
    std::string got;
    append_shortest(got, v);
    ASSERT_EQ(got, std::string(text, r.ptr)) << v;
  }
}

TEST(TextForms, ShortestFormReadsBackToTheSameSingle) {
  for (const float v : {0.1F, 575123.45F, 6223456.7F, 1e-5F, -0.0F, 3e38F}) {
    std::string text;
    append_shortest(text, v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
  // Written out as a modeller writes numbers, unless that is too long.
  const struct {
    double value;
    bool single;
    const char *text;
  } forms[] = {
      {575123.45, false, "575123.45"}, {6000000.0, false, "6000000"},
      {575123.45, true, "575123.44"},  {500000.0, true, "500000"},
      {5e-4, true, "0.0005"},          {1e-30, true, "1e-30"},
      {1e37, true, "1e+37"},           {1e22, false, "10000000000000000000000"},
      {1e25, false, "1e+25"},
  };
  for (const auto &f : forms) {
    std::string text;
    if (f.single) {
      append_shortest(text, static_cast<float>(f.value));
    } else {
      append_shortest(text, f.value);
    }
    EXPECT_EQ(text, f.text);
  }
}

TEST(Csv, HeaderAndOneRowPerSource) {
  EXPECT_EQ(csv_of(two_sources()),
            "nr,navn,x,y,stof1,stof2,stof3,andel1,andel2,andel3\r\n"
            "1,\"A\",0,0,1,2,,0.25,1,\r\n"
            "2,\"K\xC3\xA6r \"\"2\"\"\",10,20,3,,5,0.75,,1\r\n");
}

// The example's first source: x and y as the file writes them, and where
// cs2cs puts them (EPSG:25832 to OGC:CRS84, 10.209251151679 56.150214652781).
SourceModel one_danish_source() {
  SourceModel m;
  m.add_source(1, "KRAFTV 1", 575123.45F, 6223456.7F, 575123.45, 6223456.7);
  m.add_emission(12.5);
  m.add_emission(std::nullopt);
  m.add_emission(1.2e-2);
  return m;
}

TEST(GeoJson, SourcesLayerByRfc7946WithTheFilesOwnCoordinates) {
  EXPECT_EQ(geojson_of(one_danish_source()),
            "{\n\"type\": \"FeatureCollection\",\n\"name\": \"lag\",\n"
            "\"kildesystem\": \"EPSG:25832\",\n\"features\": [\n"
            "{ \"type\": \"Feature\", \"properties\": { \"nr\": 1, "
            "\"navn\": \"KRAFTV 1\", \"x\": 575123.45, \"y\": 6223456.7, "
            "\"stof1\": 12.5, \"stof2\": null, \"stof3\": 0.012, "
            "\"andel1\": 1.0, \"andel2\": null, \"andel3\": 1.0 }, "
            "\"geometry\": { \"type\": \"Point\", \"coordinates\": [ "
            "10.20925115, 56.15021465 ] } }\n]\n}\n");
}

// The centre is exact, so the source's own place, its geometry from it;
// the centroid program's centre of substance 1 beside it is the source's
// single-precision place (575123.4375, 6223456.5).
TEST(GeoJson, CentresLayerHoldsTheDefinedCentresOnly) {
  const SourceModel m = one_danish_source();
  EXPECT_EQ(centres_geojson_of(m, single_precision_centre(m)),
            "{\n\"type\": \"FeatureCollection\",\n\"name\": \"lag_t\",\n"
            "\"kildesystem\": \"EPSG:25832\",\n\"features\": [\n"
            "{ \"type\": \"Feature\", \"properties\": { \"stof\": 1, "
            "\"kilder\": 1, \"sum\": 12.5, \"x\": 575123.45, \"y\": "
            "6223456.7, \"punktv_x\": 575123.44, \"punktv_y\": 6223456.5 }, "
            "\"geometry\": { \"type\": \"Point\", \"coordinates\": [ "
            "10.20925115, 56.15021465 ] } },\n"
            "{ \"type\": \"Feature\", \"properties\": { \"stof\": 3, "
            "\"kilder\": 1, \"sum\": 0.012, \"x\": 575123.45, \"y\": "
            "6223456.7 }, \"geometry\": { \"type\": \"Point\", "
            "\"coordinates\": [ 10.20925115, 56.15021465 ] } }\n]\n}\n");
  const SinglePrecisionCentre overflowed{.x = inf, .y = -nan};
  const std::string j = centres_geojson_of(m, overflowed);
  EXPECT_NE(j.find("\"punktv_x\": null, \"punktv_y\": null }"),
            std::string::npos)
      << j;
}

TEST(Csv, CentresLayerInTheFilesSystemWithItsColumnTypes) {
  const SourceModel m = two_sources();
  EXPECT_EQ(centres_csv_of(m, single_precision_centre(m)),
            "stof,kilder,sum,x,y,punktv_x,punktv_y\r\n"
            "1,2,4,7.5,15,7.5,15\r\n"
            "2,1,2,0,0,,\r\n"
            "3,1,5,10,20,,\r\n");
  EXPECT_EQ(centres_csv_of(m, {.x = inf, .y = -nan}),
            "stof,kilder,sum,x,y,punktv_x,punktv_y\r\n"
            "1,2,4,7.5,15,,\r\n"
            "2,1,2,0,0,,\r\n"
            "3,1,5,10,20,,\r\n");
  TextSink types;
  write_centres_csv_types(types);
  EXPECT_EQ(types.text(), "\"Integer\",\"Integer\",\"Real\",\"CoordX\","
                          "\"CoordY\",\"Real\",\"Real\"\r\n");
}

TEST(GeoJson, NoInfinityOrNaN) {
  SourceModel m;
  m.add_source(1, "ude", inf, 0.0F);
  m.add_emission(1.0);
  m.add_source(2, "inde", 575000.0F, 6223000.0F);
  m.add_emission(nan);
  const std::string j = geojson_of(m);
  EXPECT_EQ(j.find("ude"), std::string::npos);
  EXPECT_NE(j.find("\"stof1\": null"), std::string::npos);
  EXPECT_EQ(j.find("inf"), std::string::npos);
  EXPECT_EQ(j.find("nan"), std::string::npos);
}

TEST(CheckedChars, AnyNumberInItsForm) {
  auto text = [](auto value, auto... form) {
    std::string out = "<";
    append_chars(out, value, form...);
    return out;
  };
  constexpr double largest = std::numeric_limits<double>::max();
  constexpr double least = std::numeric_limits<double>::denorm_min();
  EXPECT_EQ(text(2.25, std::chars_format::fixed, 1), "<2.2");
  EXPECT_EQ(text(1e32, std::chars_format::fixed),
            "<100000000000000005366162204393472");
  EXPECT_EQ(text(-std::numeric_limits<float>::max()), "<-3.4028235e+38");
  const std::string most = text(-largest, std::chars_format::fixed, 1);
  EXPECT_EQ(most.size(), 1 + 1 + 309 + 2U);
  EXPECT_EQ(most.substr(0, 18), "<-1797693134862315");
  EXPECT_EQ(text(least, std::chars_format::fixed),
            "<0." + std::string(323, '0') + "5");
}

// Sources at the places given (as the file writes them), each with
// substance 1's emission 1.
SourceModel placed_at(const std::vector<std::pair<double, double>> &places) {
  SourceModel m;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const auto [x, y] = places[i];
    m.add_source(static_cast<std::int32_t>(i + 1), "K", static_cast<float>(x),
                 static_cast<float>(y), x, y);
    m.add_emission(1.0);
  }
  return m;
}

TEST(SvgMap, MarksEverySourceByItsEmissionAndKeysThem) {
  SourceModel m = two_sources();
  m.add_source(3, "nul", 5.0F, 5.0F);
  m.add_emission(0.0);
  m.add_source(4, "neg", 6.0F, 5.0F);
  m.add_emission(-2.0);
  m.add_source(5, "ingen", 7.0F, 5.0F);
  m.add_emission(std::nullopt);
  const std::string svg = svg_of(m, 1);
  // The map's marks, and the key's: circles for 3, 0.5 and 0.1, and one of
  // each other kind ("3" is also substance 3's mark, over its halo).
  EXPECT_EQ(occurrences(svg, "<circle class=\"p\""), 2U + 3U);
  EXPECT_EQ(occurrences(svg, "<circle class=\"z\""), 1U + 1U);
  EXPECT_EQ(occurrences(svg, "<circle class=\"n\""), 1U + 1U);
  EXPECT_EQ(occurrences(svg, "<rect class=\"u\""), 1U + 1U);
  EXPECT_EQ(occurrences(svg, "<path class=\"k\""), 1U + 1U);   // the cross
  EXPECT_EQ(occurrences(svg, "<circle class=\"a\""), 2U + 1U); // 2 and 3
  for (const char *key :
       {">Emission af stof 1:<", ">0.5<", ">0.1<", ">Tyngdepunkt for stof 1<",
        ">Andre stoffers tyngdepunkter med stoffets nummer<",
        ">Negativ emission af stof 1<", ">Emissionen 0 af stof 1<",
        ">Ingen v\xC3\xA6rdi for stof 1<",
        ">Koordinatsystem: ETRS89 / UTM zone 32N (EPSG:25832)<"}) {
    EXPECT_EQ(occurrences(svg, key), 1U) << key;
  }
  EXPECT_EQ(occurrences(svg, ">3<"), 1U + 2U);
  EXPECT_NE(svg.find("fil.kld \xE2\x80\x93 stof 1"), std::string::npos);
  EXPECT_NE(svg.find("K\xC3\xA6r &quot;2&quot;"), std::string::npos);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_EQ(svg.find("href"), std::string::npos);
  EXPECT_EQ(page_faults(svg), std::vector<std::string>{});
}

// The key shows only what the map has.
TEST(SvgMap, KeyLeavesOutTheKindsTheMapHasNot) {
  const struct {
    std::vector<std::vector<double>> emissions;
    std::vector<const char *> shown;
    std::vector<const char *> not_shown;
  } cases[] = {
      {{{1}, {2}},
       {">Emission af stof 1:<", ">Tyngdepunkt for stof 1<"},
       {"Negativ", "Emissionen 0", "Ingen v\xC3\xA6rdi", "Andre stoffers",
        "udefineret"}},
      {{{0}, {0}},
       {">Emissionen 0 af stof 1<", ">Tyngdepunktet for stof 1 er udefineret<"},
       {"Emission af stof", "Negativ", "Ingen v\xC3\xA6rdi",
        ">Tyngdepunkt for stof 1<"}},
  };
  for (const auto &c : cases) {
    const std::string svg =
        svg_of(sources_at({{0, 0}, {10, 0}}, c.emissions), 1);
    for (const char *text : c.shown) {
      EXPECT_EQ(occurrences(svg, text), 1U) << text;
    }
    for (const char *text : c.not_shown) {
      EXPECT_EQ(occurrences(svg, text), 0U) << text;
    }
  }
}

TEST(SvgMap, KeyValuesAreTheLargestAndRoundOnesBelowIt) {
  const struct {
    double largest;
    std::vector<std::string> texts;
  } cases[] = {
      {12.5, {"12.5", "2", "0.5"}},
      {10.0, {"10", "2", "0.2"}},
      {0.003, {"0.003", "0.0005", "0.0001"}},
      {0.0, {}},
      {4.9e-324, {"5e-324"}}, // the least denormal: its parts are 0
  };
  for (const auto &c : cases) {
    std::vector<std::string> texts;
    for (const KeyValue &v : key_values(c.largest)) {
      texts.push_back(v.text);
    }
    EXPECT_EQ(texts, c.texts) << c.largest;
  }
}

TEST(RoundLength, LargestRoundLengthInMetresThenKilometres) {
  const struct {
    double length;
    const char *text;
  } cases[] = {
      {7.3, "5 m"},     {0.25, "0.2 m"},    {999.0, "500 m"},
      {1000.0, "1 km"}, {27000.0, "20 km"}, {1e5, "100 km"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ground_text(round_length(c.length)), c.text) << c.length;
  }
}

// The view holds every source with frame_margin pixels to spare, and at
// least 100 m each way.
TEST(SvgMap, ViewHoldsTheSourcesWithAMarginAndAtLeast100Metres) {
  using Places = std::vector<std::pair<double, double>>;
  const struct {
    Places sources;
    double held_width;
    double held_height;
  } cases[] = {
      {{{0, 0}, {10, 20}}, 100, 100},
      {{{0, 0}, {0, 1000}}, 500, 1000},
      {{{575123.45, 6223456.7}}, 100, 100},
      {{{500000, 6200000}, {600000, 6200000}, {550000, 6286603}},
       100000,
       86603},
  };
  for (const auto &c : cases) {
    const SourceModel m = placed_at(c.sources);
    const MapView v = view_of(m, 1);
    const double longer = std::max(c.held_width, c.held_height);
    EXPECT_DOUBLE_EQ(v.scale, (frame_side - 2.0 * frame_margin) / longer);
    EXPECT_DOUBLE_EQ(v.width, c.held_width + 2.0 * frame_margin / v.scale);
    EXPECT_DOUBLE_EQ(v.height, c.held_height + 2.0 * frame_margin / v.scale);
    for (const auto &[x, y] : c.sources) {
      EXPECT_GE(v.pixel_x(x) - v.left, frame_margin - 1e-6) << x;
      EXPECT_GE(v.left + v.frame_width() - v.pixel_x(x), frame_margin - 1e-6);
      EXPECT_GE(v.pixel_y(y) - v.top, frame_margin - 1e-6) << y;
      EXPECT_GE(v.top + v.frame_height() - v.pixel_y(y), frame_margin - 1e-6);
    }
  }
}

// Three flues of one stack: the exact centre is the point the file
// writes, where single-precision sums put it half a metre off.
TEST(SvgMap, StackedSourcesHaveTheCrossOnTheirCircles) {
  SourceModel m;
  for (const double q : {12.5, 3.75, 6.2}) {
    m.add_source(1, "A", 575123.45F, 6223456.7F, 575123.45, 6223456.7);
    m.add_emission(q);
  }
  const SubstanceCentre c = substance_centres(m)[0];
  EXPECT_EQ(c.x, 575123.45);
  EXPECT_EQ(c.y, 6223456.7);
  EXPECT_GT(std::hypot(single_precision_centre(m).x - 575123.45,
                       single_precision_centre(m).y - 6223456.7),
            0.1);
  EXPECT_NE(svg_of(m, 1).find(">20 m</text>"), std::string::npos);
}

// Substance 2's mark on the cross and 4's on 3's are listed; 3's is drawn.
TEST(SvgMap, CrowdedCentreMarksAreListedInstead) {
  const SourceModel m = sources_at({{0, 0}, {40, 0}}, {{1}, {1}});
  const std::vector<SubstanceCentre> centres =
      centres_at({{0, 0}, {0, 1}, {40, 0}, {40.5F, 0}});
  MapCentres mc = map_centres(box_of_sources(m), centres, 1);
  const MapView v = map_view_of(box_of_sources(m), mc, {});
  place_centre_marks(mc, v);
  EXPECT_EQ(listed_lines(mc),
            (std::vector<std::string>{
                "Tyngdepunkt for stof 2 ligger for t\xC3\xA6t p\xC3\xA5 et "
                "andet: x 0.00  y 1.00",
                "Tyngdepunkt for stof 4 ligger for t\xC3\xA6t p\xC3\xA5 et "
                "andet: x 40.50  y 0.00"}));
  const std::string svg = svg_with(m, centres, 1);
  EXPECT_EQ(occurrences(svg, "<circle class=\"a\""), 1U + 1U); // 3, the key
  // The key's mark is numbered as the one the map draws, not as a listed
  // one: each mark's number over its halo.
  EXPECT_EQ(occurrences(svg, ">3</text>"), 2U + 2U);
  EXPECT_EQ(occurrences(svg, ">2</text>"), 0U);
  EXPECT_EQ(page_faults(svg), std::vector<std::string>{});
}

TEST(SvgMap, TicksAtRoundCoordinatesInKilometresFrom2Km) {
  using Places = std::vector<std::pair<double, double>>;
  const struct {
    Places sources;
    std::vector<const char *> ticks;
    const char *unit;
  } cases[] = {
      {{{575000, 6223000}, {576000, 6224000}},
       {">575200 m<", ">6223400 m<"},
       " m<"},
      {{{575000, 6223000}, {578000, 6226000}},
       {">576.0 km<", ">6224.5 km<"},
       " km<"},
      {{{500000, 6200000}, {600000, 6290000}},
       {">540 km<", ">6240 km<"},
       " km<"},
  };
  for (const auto &c : cases) {
    const std::string svg = svg_of(placed_at(c.sources), 1);
    for (const char *tick : c.ticks) {
      EXPECT_EQ(occurrences(svg, tick), 1U) << tick;
    }
    // Every tick label in the unit.
    std::size_t labels = 0;
    for (std::size_t at = svg.find("<text class=\"tk\"");
         at != std::string::npos; at = svg.find("<text class=\"tk\"", at + 1)) {
      const std::size_t end = svg.find("</text>", at);
      EXPECT_NE(svg.substr(at, end - at + 1).find(c.unit), std::string::npos);
      ++labels;
    }
    EXPECT_GE(labels, 6U);
    EXPECT_EQ(page_faults(svg), std::vector<std::string>{});
  }
}

TEST(SvgMap, CoordinateSystemByItsNameAndCode) {
  EXPECT_EQ(coordinate_system_name_and_code(*find_coordinate_system(25832)),
            utm32);
  EXPECT_EQ(coordinate_system_name_and_code(*find_coordinate_system(32633)),
            "WGS 84 / UTM zone 33N (EPSG:32633)");
}

TEST(SvgMap, NamesThatWouldOverprintAreLeftOut) {
  SourceModel m;
  for (int i = 0; i < 50; ++i) {
    m.add_source(i, "SAMME", 100.0F + static_cast<float>(i) * 0.01F, 100.0F);
    m.add_emission(1.0);
  }
  // As heavy as the cluster, so that the centre lies between the two.
  m.add_source(99, "FJERN", 1000.0F, 1000.0F);
  m.add_emission(50.0);
  const std::string svg = svg_of(m, 1);
  // Each over its halo.
  EXPECT_EQ(occurrences(svg, ">SAMME<"), 2U);
  EXPECT_EQ(occurrences(svg, ">FJERN<"), 2U);
}

// A name beside a stack of 100 000 equal marks: placed once, at the cost of
// one kept box, not of one for every mark.
TEST(SvgMap, NameBesideAStackOfEqualMarks) {
  SourceModel m;
  for (int i = 0; i < 100000; ++i) {
    m.add_source(i, "STAK", 500.0F, 700.0F);
    m.add_emission(1.0);
  }
  EXPECT_EQ(occurrences(svg_of(m, 1), ">STAK<"), 2U);
}

TEST(Occupied, KeepsABoxHeldByAnotherOnceAndACrowdedCellFull) {
  Occupied stack(720.0, 720.0);
  for (int i = 0; i < 100000; ++i) {
    stack.take({100, 100, 110, 110});
    stack.take({102, 102, 108, 108}); // within the first
  }
  EXPECT_EQ(stack.kept_at(105, 105), 1U);
  const struct {
    Box box;
    bool free;
  } beside[] = {
      {{110, 100, 130, 110}, true},  // touching
      {{109, 100, 130, 110}, false}, // one pixel over
      {{80, 111, 140, 120}, true},   // below
  };
  for (const auto &b : beside) {
    EXPECT_EQ(stack.free(b.box), b.free) << b.box.x0 << " " << b.box.y0;
  }

  Occupied crowded(720.0, 720.0);
  for (std::int16_t i = 0; i < 1000; ++i) {
    const auto x = static_cast<std::int16_t>(i % 20);
    const auto y = static_cast<std::int16_t>(i / 50);
    crowded.take({x, y, static_cast<std::int16_t>(x + 1),
                  static_cast<std::int16_t>(y + 1)});
  }
  EXPECT_EQ(crowded.kept_at(0, 0), 0U); // full, keeping none
  EXPECT_FALSE(crowded.free({22, 22, 23, 23}));
  EXPECT_TRUE(crowded.free({30, 30, 40, 40})); // the next cell
}

TEST(SvgMap, HandsOnTheTextInChunks) {
  SourceModel m;
  for (int i = 0; i < 5000; ++i) {
    m.add_source(i, "K", static_cast<float>(i % 100),
                 static_cast<float>(i / 100));
    m.add_emission(static_cast<double>(i));
  }
  std::size_t chunks = 0;
  std::size_t largest = 0;
  std::string all;
  TextSink sink{[&](std::string_view chunk) {
    ++chunks;
    largest = std::max(largest, chunk.size());
    all += chunk;
    return true;
  }};
  const std::vector<SubstanceCentre> centres = substance_centres(m);
  write_svg_map(sink, m, source_extent(m), centres,
                substance_spreads(m, centres), 1, "fil.kld", utm32);
  EXPECT_TRUE(sink.finish());
  EXPECT_GT(chunks, 2U);
  EXPECT_LT(largest, 2 * TextSink::chunk_bytes);
  const std::string whole = svg_of(m, 1);
  const auto differ =
      std::mismatch(all.begin(), all.end(), whole.begin(), whole.end());
  EXPECT_TRUE(differ.first == all.end() && differ.second == whole.end())
      << "first difference at byte " << (differ.first - all.begin()) << ": "
      << whole.substr(static_cast<std::size_t>(differ.second - whole.begin()),
                      40);
}

// Substance 1's centre on the first source; substance 2's where the case
// puts it, drawn when it lies within the sources' box grown by its larger
// side, by at least 100 m.
TEST(SvgMap, CentresNearTheSourcesAreDrawnAndTheViewHoldsThem) {
  using Places = std::vector<std::pair<float, float>>;
  const struct {
    Places sources;
    std::pair<float, float> centre;
    bool drawn;
  } cases[] = {
      {{{0, 0}, {100, 0}}, {-100, 0}, true}, // on the grown box's edge
      {{{0, 0}, {100, 0}}, {200, 100}, true},
      {{{0, 0}, {100, 0}}, {200.5F, 0}, false},
      {{{0, 0}, {100, 0}}, {0, -100.5F}, false},
      {{{5, 5}}, {105, -95}, true}, // one point: 100 m around it
      {{{5, 5}}, {5, 105.5F}, false},
      {{{0, 0}, {0, 1000}}, {-1000, 2000}, true}, // grown by 1000 m
      {{{0, 0}, {0, 1000}}, {-1000.5F, 0}, false},
  };
  for (const auto &c : cases) {
    const SourceModel m = sources_at(
        c.sources, std::vector<std::vector<double>>(c.sources.size(), {1.0}));
    const std::vector<SubstanceCentre> centres =
        centres_at({c.sources[0], c.centre});
    const std::string where =
        std::to_string(c.centre.first) + " " + std::to_string(c.centre.second);
    for (const std::size_t substance : {1U, 2U}) {
      const MapCentres mc = map_centres(box_of_sources(m), centres, substance);
      EXPECT_EQ(mc.drawn.size(), c.drawn ? 2U : 1U) << where;
      EXPECT_EQ(mc.listed.size(), c.drawn ? 0U : 1U) << where;
      const MapView v = map_view_of(box_of_sources(m), mc, {});
      if (c.drawn) {
        const double px = v.pixel_x(c.centre.first);
        const double py = v.pixel_y(c.centre.second);
        EXPECT_GE(px, v.left + frame_margin - 1e-6) << where;
        EXPECT_LE(px, v.left + v.frame_width() - frame_margin + 1e-6) << where;
        EXPECT_GE(py, v.top + frame_margin - 1e-6) << where;
        EXPECT_LE(py, v.top + v.frame_height() - frame_margin + 1e-6) << where;
      }
      const std::string svg = svg_with(m, centres, substance);
      EXPECT_EQ(occurrences(svg, "<circle class=\"a\""),
                substance == 1 && !c.drawn ? 0U : 2U)
          << where;
      EXPECT_EQ(occurrences(svg, "<path class=\"k\""),
                substance == 2 && !c.drawn ? 0U : 2U)
          << where;
      EXPECT_EQ(occurrences(svg, "Tyngdepunkt for stof 2 ligger uden for "
                                 "kortet: x "),
                c.drawn ? 0U : 1U)
          << where;
      EXPECT_EQ(page_faults(svg), std::vector<std::string>{}) << where;
    }
  }
}

TEST(SvgMap, AtMostTenCentresListedThenTheNumberOfTheRest) {
  const SourceModel m = sources_at({{0, 0}}, {{1.0F}});
  const struct {
    std::size_t far;
    std::string last;
  } cases[] = {
      {10, "Tyngdepunkt for stof 11 ligger uden for kortet: x 1e+37  y 9.00"},
      {11, "Yderligere 1 tyngdepunkt er ikke tegnet"},
      {13, "Yderligere 3 tyngdepunkter er ikke tegnet"},
  };
  for (const auto &c : cases) {
    std::vector<std::pair<double, double>> places{{0, 0}};
    for (std::size_t k = 0; k < c.far; ++k) {
      places.emplace_back(1e37, static_cast<double>(k));
    }
    const std::vector<SubstanceCentre> centres = centres_at(places);
    const std::vector<std::string> lines =
        listed_lines(map_centres(box_of_sources(m), centres, 1));
    ASSERT_EQ(lines.size(), std::min<std::size_t>(c.far, 11)) << c.far;
    EXPECT_EQ(lines[0],
              "Tyngdepunkt for stof 2 ligger uden for kortet: x 1e+37  y 0.00");
    EXPECT_EQ(lines.back(), c.last);
    const std::string svg = svg_with(m, centres, 1);
    EXPECT_EQ(occurrences(svg, "<circle class=\"a\""), 0U);
    EXPECT_EQ(occurrences(svg, ">Tyngdepunkt for stof "),
              std::min<std::size_t>(c.far, 10) + 1) // and the cross's key
        << c.far;
    EXPECT_NE(svg.find(">" + c.last + "</text>"), std::string::npos);
    EXPECT_EQ(page_faults(svg), std::vector<std::string>{}) << c.far;
  }
}

// Centres and extents far beyond a usual map's: the map is UTF-8 with
// every coordinate on its page, and its scale a round length written out.
TEST(SvgMap, ExtremeCentresAndExtentsStayOnThePage) {
  constexpr float most = std::numeric_limits<float>::max();
  const SourceModel cancelling =
      sources_at({{1, 0}, {0, 0}, {0, 0}}, {{1, 1}, {1, -1}, {1, 1e-37F}});
  const SourceModel wide = sources_at({{0, 0}, {4e32F, 0}}, {{1}, {1}});
  const SourceModel widest =
      sources_at({{-most, -most}, {most, most}}, {{1}, {1}});
  const SourceModel least = sources_at({{0, 0}, {1e-44F, 0}}, {{1}, {1}});
  const SourceModel far_point = sources_at({{3e38F, -3e38F}}, {{1}});
  const SourceModel tall = sources_at({{0, 0}, {0, 1000}}, {{1}, {1}});
  const struct {
    const char *what;
    const SourceModel &model;
    std::vector<SubstanceCentre> centres;
    std::string scale;
  } cases[] = {
      // Substance 2 sums to 1E-37 and x q to 1: its centre near x = 1E37.
      {"cancelling", cancelling, substance_centres(cancelling), "20 m"},
      {"4E32 m wide", wide, substance_centres(wide),
       "1" + std::string(29, '0') + " km"},
      {"widest", widest, substance_centres(widest),
       "2" + std::string(35, '0') + " km"},
      {"least", least, substance_centres(least), "20 m"},
      {"one point at 3E38", far_point, substance_centres(far_point), "20 m"},
      {"tall, a far centre's long line", tall,
       centres_at({{0, 0}, {-most, -most}}), "100 m"},
  };
  for (const auto &c : cases) {
    for (std::size_t substance = 1; substance <= c.centres.size();
         ++substance) {
      const std::string svg = svg_with(c.model, c.centres, substance,
                                       substance_spreads(c.model, c.centres));
      EXPECT_EQ(page_faults(svg), std::vector<std::string>{})
          << c.what << ", substance " << substance;
      EXPECT_NE(svg.find(">" + c.scale + "</text>"), std::string::npos)
          << c.what;
    }
  }
}
// A number attribute of the element the text's first `start` begins.
double attribute_in(const std::string &svg, const std::string &start,
                    const std::string &name) {
  const std::size_t at = svg.find(start);
  const std::size_t end = svg.find('>', at);
  const std::size_t value = svg.find(" " + name + "=\"", at);
  if (at == std::string::npos || value > end) {
    return std::nan("");
  }
  return std::strtod(svg.c_str() + value + name.size() + 3, nullptr);
}

// The chosen substance's ellipse, dashed, under the marks, held by the view
// and in the key: 300 m along 30° and 60 m across it; a circle of 100 m; the
// line of two plants 100 km apart, 70.7 km each way from their middle; none
// for one place or a negative emission.
TEST(SvgMap, ChosenEllipseUnderTheMarksHeldByTheViewAndKeyed) {
  const double r = std::numbers::pi / 6.0;
  const double ux = 300.0 * std::sin(r);
  const double uy = 300.0 * std::cos(r);
  const double vx = 60.0 * std::cos(r);
  const double vy = -60.0 * std::sin(r);
  auto at = [](double x, double y) {
    return std::pair{static_cast<float>(1000.0 + x),
                     static_cast<float>(2000.0 + y)};
  };
  const struct {
    const char *what;
    SourceModel model;
    const char *element; // the map's, or none
    const char *key;     // the key's text, or none
    double long_axis;
    double short_axis;
  } cases[] = {
      {"tilted",
       sources_at({at(ux, uy), at(-ux, -uy), at(vx, vy), at(-vx, -vy)},
                  {{1}, {1}, {1}, {1}}),
       "<ellipse class=\"e\"",
       ">Standardellipse for stof 1 (1 standardafvigelse)<", 300.0, 60.0},
      {"ring",
       sources_at({at(0, 100), at(100, 0), at(0, -100), at(-100, 0)},
                  {{2}, {2}, {2}, {2}}),
       "<ellipse class=\"e\"",
       ">Standardellipse for stof 1 (1 standardafvigelse): en cirkel<", 100.0,
       100.0},
      {"two plants",
       sources_at({{500000, 6200000}, {600000, 6200000}}, {{10}, {10}}),
       "<path class=\"e\"",
       ">Standardellipse for stof 1 (1 standardafvigelse): en linje<",
       50000.0 * std::numbers::sqrt2, 0.0},
      {"one place", sources_at({{5, 5}, {5, 5}}, {{1}, {2}}), nullptr, nullptr,
       0, 0},
      {"negative", sources_at({{0, 0}, {10, 0}, {0, 10}}, {{1}, {2}, {-0.5}}),
       nullptr, nullptr, 0, 0},
  };
  for (const auto &c : cases) {
    const std::string svg = svg_of(c.model, 1);
    EXPECT_EQ(page_faults(svg), std::vector<std::string>{}) << c.what;
    if (c.element == nullptr) {
      EXPECT_EQ(svg.find("class=\"e\""), std::string::npos) << c.what;
      EXPECT_EQ(svg.find("Standardellipse"), std::string::npos) << c.what;
      continue;
    }
    // On the map before the first mark, and once in the key.
    EXPECT_LT(svg.find(c.element), svg.find("<circle class=\"p\"")) << c.what;
    EXPECT_EQ(occurrences(svg, "class=\"e\""), 2U) << c.what;
    EXPECT_EQ(occurrences(svg, c.key), 1U) << c.what;
    // Where the view puts the centre, the axes in pixels.
    const GroundBox box = box_of_sources(c.model);
    const std::vector<SubstanceCentre> centres = substance_centres(c.model);
    const MapCentres mc = map_centres(box, centres, 1);
    const MapView v = map_view_of(
        box, mc, map_ellipse(box, mc, substance_spreads(c.model, centres)));
    const double px = v.pixel_x(centres[0].x);
    const double py = v.pixel_y(centres[0].y);
    const double a = c.long_axis * v.scale;
    if (c.short_axis == 0.0) {
      // East-west: from px - a to px + a, within the frame's margin.
      const std::size_t d = svg.find(c.element);
      const std::vector<std::string> words =
          words_of(svg.substr(d + 19, svg.find('"', d + 19) - d - 19));
      ASSERT_EQ(words.size(), 6U) << c.what;
      EXPECT_NEAR(std::stod(words[1]), px - a, 0.05) << c.what;
      EXPECT_NEAR(std::stod(words[4]), px + a, 0.05) << c.what;
      EXPECT_NEAR(std::stod(words[2]), py, 0.05) << c.what;
      EXPECT_NEAR(std::stod(words[5]), py, 0.05) << c.what;
      EXPECT_GE(px - a, v.left + frame_margin - 0.05) << c.what;
      EXPECT_LE(px + a, v.left + v.frame_width() - frame_margin + 0.05);
      continue;
    }
    EXPECT_NEAR(attribute_in(svg, c.element, "cx"), px, 0.05) << c.what;
    EXPECT_NEAR(attribute_in(svg, c.element, "cy"), py, 0.05) << c.what;
    EXPECT_NEAR(attribute_in(svg, c.element, "ry"), a, 0.05) << c.what;
    EXPECT_NEAR(attribute_in(svg, c.element, "rx"), c.short_axis * v.scale,
                0.05)
        << c.what;
    const std::size_t d = svg.find(c.element);
    const std::string element = svg.substr(d, svg.find('>', d) - d);
    if (c.long_axis == c.short_axis) {
      EXPECT_EQ(element.find("transform"), std::string::npos) << c.what;
    } else {
      EXPECT_NE(element.find(" transform=\"rotate(30.00 "), std::string::npos)
          << element;
      // The long axis's ends, 300 m along 30° from the centre, in the
      // frame's margin.
      for (const double side : {-1.0, 1.0}) {
        const double ex = px + side * a * std::sin(r);
        const double ey = py - side * a * std::cos(r);
        EXPECT_GE(ex, v.left + frame_margin - 0.05);
        EXPECT_LE(ex, v.left + v.frame_width() - frame_margin + 0.05);
        EXPECT_GE(ey, v.top + frame_margin - 0.05);
        EXPECT_LE(ey, v.top + v.frame_height() - frame_margin + 0.05);
      }
    }
  }
}

// Where two names would overprint, the one of the larger emission is
// placed, whatever the sizes of their marks (a zero's ring is larger than
// the least circle); of equal emissions the first in the file. No name fits
// left of these marks, at the frame's west edge.
TEST(SvgMap, NamesOfTheLargestEmissionArePlacedFirst) {
  const struct {
    const char *first;
    double first_emission;
    const char *second;
    double second_emission;
    const char *named;
  } cases[] = {
      {"NULKILDE", 0.0, "LILLEKILDE", 1e-4, "LILLEKILDE"},
      {"LILLEKILDE", 1e-4, "NULKILDE", 0.0, "LILLEKILDE"},
      {"MANGLER", nan, "LILLEKILDE", 1e-4, "LILLEKILDE"},
      {"FOERSTE", 1.0, "ANDEN", 1.0, "FOERSTE"},
      {"ANDEN", 1.0, "FOERSTE", 1.0, "ANDEN"},
  };
  for (const auto &c : cases) {
    SourceModel m;
    m.add_source(1, c.first, 0.0F, 0.0F);
    m.add_emission(std::isnan(c.first_emission)
                       ? std::nullopt
                       : std::optional<double>{c.first_emission});
    m.add_source(2, c.second, 0.0F, 1.0F);
    m.add_emission(c.second_emission);
    m.add_source(3, "STOR", 1000.0F, 0.0F);
    m.add_emission(10.0);
    const std::string svg = svg_of(m, 1);
    const char *other = c.named == c.first ? c.second : c.first;
    EXPECT_EQ(occurrences(svg, std::string{">"} + c.named + "<"), 2U)
        << c.named;
    EXPECT_EQ(occurrences(svg, std::string{">"} + other + "<"), 0U)
        << c.named << " and " << other;
  }
}

} // namespace
