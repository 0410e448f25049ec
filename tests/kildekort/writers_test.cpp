// kildekort's model, centres, table and writers on small models, byte for
// byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "kildekort/centres.h"
#include "kildekort/checked_chars.h"
#include "kildekort/csv.h"
#include "kildekort/geojson.h"
#include "kildekort/markup_text.h"
#include "kildekort/number_text.h"
#include "kildekort/svg_map.h"
#include "kildekort/table.h"
#include "kildekort/utf8_text.h"

namespace {

using namespace kildekort;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Two sources (0, 0, q = 1, 2) and (10, 20, q = 3, none, 5): centre of
// substance 1 is (7.5, 15).
SourceModel two_sources() {
  SourceModel m;
  m.add_source(1, "A", 0.0F, 0.0F);
  m.add_emission(1.0F);
  m.add_emission(2.0F);
  m.add_source(2, "K\xE6r \"2\"", 10.0F, 20.0F);
  m.add_emission(3.0F);
  m.add_emission(std::nullopt);
  m.add_emission(5.0F);
  return m;
}

std::string geojson_of(const SourceModel &m) {
  TextSink sink;
  write_geojson(sink, m, substance_centres(m), "lag",
                *find_coordinate_system(25832));
  return sink.text();
}

std::string csv_of(const SourceModel &m) {
  TextSink sink;
  write_csv(sink, m);
  return sink.text();
}

std::string svg_of(const SourceModel &m, std::size_t substance) {
  TextSink sink;
  write_svg_map(sink, m, substance_centres(m), substance, "fil.kld");
  return sink.text();
}

MapLayout layout_of(const SourceModel &m, std::size_t substance) {
  return map_layout(m, map_centres(m, substance_centres(m), substance));
}

std::size_t occurrences(const std::string &text, const std::string &what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// Sources at the points given, each with the emissions given.
SourceModel sources_at(const std::vector<std::pair<float, float>> &places,
                       const std::vector<std::vector<float>> &emissions) {
  SourceModel m;
  for (std::size_t i = 0; i < places.size(); ++i) {
    m.add_source(static_cast<std::int32_t>(i + 1), "K", places[i].first,
                 places[i].second);
    for (const float q : emissions[i]) {
      m.add_emission(q);
    }
  }
  return m;
}

// Substance 1's centre at the origin and substance k's at (x, y), so that
// a test places the centres where it wants them.
std::vector<SubstanceCentre>
centres_at(const std::vector<std::pair<float, float>> &places) {
  std::vector<SubstanceCentre> centres;
  for (std::size_t i = 0; i < places.size(); ++i) {
    centres.push_back({.substance = i + 1,
                       .sources = 1,
                       .qsum = 1.0F,
                       .x = places[i].first,
                       .y = places[i].second});
  }
  return centres;
}

std::string svg_with(const SourceModel &m,
                     const std::vector<SubstanceCentre> &centres,
                     std::size_t substance) {
  TextSink sink;
  write_svg_map(sink, m, centres, substance, "fil.kld");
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
  EXPECT_EQ(m.emission_count(0), 2U);
  EXPECT_EQ(m.emission(0, 2), 2.0F);
  EXPECT_FALSE(m.emission(0, 3).has_value()); // beyond its record
  EXPECT_FALSE(m.emission(1, 2).has_value()); // a null value
  EXPECT_EQ(m.emission(1, 3), 5.0F);
}

TEST(Centres, WeightOnlyTheSourcesWithAValue) {
  const std::vector<SubstanceCentre> c = substance_centres(two_sources());
  ASSERT_EQ(c.size(), 3U);
  EXPECT_EQ(c[0].sources, 2U);
  EXPECT_EQ(c[0].x, 7.5F);
  EXPECT_EQ(c[0].y, 15.0F);
  EXPECT_EQ(c[1].sources, 1U); // source 2 has no value for substance 2
  EXPECT_EQ(c[1].x, 0.0F);
  EXPECT_EQ(c[2].sources, 1U);
  EXPECT_EQ(c[2].x, 10.0F);
  EXPECT_EQ(c[2].qsum, 5.0F);
}

TEST(Centres, ZeroSumIsUndefined) {
  SourceModel m;
  m.add_source(1, "A", 1.0F, 0.0F);
  m.add_emission(1.0F);
  m.add_source(2, "B", 3.0F, 0.0F);
  m.add_emission(-1.0F);
  const SubstanceCentre c = substance_centre(m, 1);
  EXPECT_EQ(c.qsum, 0.0F);
  EXPECT_EQ(c.x, -inf);                                      // -2 / 0
  EXPECT_EQ(std::bit_cast<std::uint32_t>(c.y), 0xFFC00000U); // 0 / 0
  EXPECT_FALSE(c.defined());
}

// The sums round each product-and-sum once to double and then to single;
// a single-precision multiply first would round 16777217 * 1 differently.
TEST(Centres, SumInDoubleThenRoundToSingle) {
  SourceModel m;
  m.add_source(1, "A", 16777216.0F, 0.0F);
  m.add_emission(1.0F);
  m.add_source(2, "B", 1.0F, 0.0F);
  m.add_emission(1.0F);
  m.add_source(3, "C", 1.0F, 0.0F);
  m.add_emission(1.0F);
  const SubstanceCentre c = substance_centre(m, 1);
  // 16777216 + 1 rounds to 16777216 (ties to even), twice.
  EXPECT_EQ(c.xqsum, 16777216.0F);
  EXPECT_EQ(c.qsum, 3.0F);
}

TEST(Extent, LeavesOutSourcesWithoutFiniteCoordinates) {
  SourceModel m = two_sources();
  m.add_source(3, "C", inf, 5.0F);
  m.add_emission(1.0F);
  const Extent e = source_extent(m);
  EXPECT_EQ(e.placed, 2U);
  EXPECT_EQ(e.unplaced, 1U);
  EXPECT_EQ(e.x_max, 10.0F);
  EXPECT_EQ(e.y_max, 20.0F);
}

TEST(Table, ShowsCountsSumsAndCentres) {
  SourceModel m = two_sources();
  m.add_source(3, "C", 5.0F, 5.0F);
  m.add_emission(-1.0F);
  m.add_emission(-2.0F);
  EXPECT_EQ(table_text("fil.kld", source_extent(m), substance_centres(m)),
            "Kilder i fil.kld: 3\n"
            "Mindste og st\xC3\xB8rste x:           0          10\n"
            "Mindste og st\xC3\xB8rste y:           0          20\n"
            "\n"
            "Stof  Kilder  Sum af emission  Tyngdepunkt x  Tyngdepunkt y\n"
            "   1       3                3            8.3           18.3\n"
            "   2       2                0  udefineret: summen af emission "
            "er 0\n"
            "   3       1                5           10.0           20.0\n");
}

TEST(Table, SaysWhyACentreIsUndefined) {
  SourceModel m;
  m.add_source(1, "A", 0.0F, nan);
  m.add_emission(inf);
  m.add_emission(std::nullopt);
  const std::string t = table_text("f", source_extent(m), substance_centres(m));
  EXPECT_NE(t.find("Kilder uden endelige koordinater: 1\n"), std::string::npos);
  EXPECT_EQ(t.find("Mindste"), std::string::npos);
  EXPECT_NE(t.find("   1       1              inf  udefineret: en v\xC3\xA6rdi "
                   "eller en sum er ikke endelig\n"),
            std::string::npos);
  EXPECT_NE(t.find("   2       0                0  udefineret: ingen kilde "
                   "har en v\xC3\xA6rdi\n"),
            std::string::npos);
}

TEST(TextForms, DecodeNamesByTheScreenRule) {
  EXPECT_EQ(utf8_of("K\xE6r"), "K\xC3\xA6r");
  EXPECT_EQ(utf8_of("K\xC3\xA6r"), "K\xC3\xA6r");
  EXPECT_EQ(utf8_of("\x80\x81"), "\xE2\x82\xAC\xEF\xBF\xBD");
  EXPECT_EQ(utf8_of("a\xE2\x82"), "a\xC3\xA2\xE2\x80\x9A"); // cut sequence
}

TEST(TextForms, EscapeXmlAndJson) {
  std::string xml;
  append_xml_text(xml, "<a & 'b'>\x01\t\xEF\xBF\xBE");
  EXPECT_EQ(xml, "&lt;a &amp; &apos;b&apos;&gt;\xEF\xBF\xBD\t\xEF\xBF\xBD");
  std::string json;
  append_json_string(json, "a\"b\\c\x01\xC3\xA6");
  EXPECT_EQ(json, "\"a\\\"b\\\\c\\u0001\xC3\xA6\"");
}

TEST(TextForms, ShortestFormReadsBackToTheSameSingle) {
  for (const float v : {0.1F, 575123.45F, 6223456.7F, 1e-5F, -0.0F, 3e38F}) {
    std::string text;
    append_shortest(text, v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
  std::string text;
  append_shortest(text, 575123.45F);
  EXPECT_EQ(text, "575123.44");
}

TEST(Csv, HeaderAndOneRowPerSource) {
  EXPECT_EQ(csv_of(two_sources()), "nr,navn,x,y,stof1,stof2,stof3\r\n"
                                   "1,\"A\",0,0,1,2,\r\n"
                                   "2,\"K\xC3\xA6r \"\"2\"\"\",10,20,3,,5\r\n");
}

// The example's first source: x and y as the file writes them, and where
// cs2cs puts them (EPSG:25832 to OGC:CRS84, 10.209251151679 56.150214652781).
SourceModel one_danish_source() {
  SourceModel m;
  m.add_source(1, "KRAFTV 1", 575123.45F, 6223456.7F, 575123.45, 6223456.7);
  m.add_emission(12.5F);
  m.add_emission(std::nullopt);
  m.add_emission(1.2e-2F);
  return m;
}

TEST(GeoJson, ByRfc7946WithTheFilesOwnCoordinatesAsProperties) {
  const std::string j = geojson_of(one_danish_source());
  EXPECT_TRUE(j.starts_with("{\n\"type\": \"FeatureCollection\",\n\"name\": "
                            "\"lag\",\n\"kildesystem\": \"EPSG:25832\",\n"
                            "\"features\": [\n"))
      << j;
  EXPECT_EQ(j.find("crs"), std::string::npos);
  EXPECT_NE(j.find("{ \"type\": \"Feature\", \"properties\": { \"slags\": "
                   "\"kilde\", \"nr\": 1, \"navn\": \"KRAFTV 1\", \"x\": "
                   "575123.45, \"y\": 6223456.7, \"stof1\": 12.5, \"stof2\": "
                   "null, \"stof3\": 0.012 }, \"geometry\": { \"type\": "
                   "\"Point\", \"coordinates\": [ 10.20925115, 56.15021465 ] "
                   "} }"),
            std::string::npos)
      << j;
  // The centre: its single-precision x and y, and where they lie (cs2cs:
  // 10.2092508941 56.1502128582).
  EXPECT_NE(j.find("{ \"type\": \"Feature\", \"properties\": { \"slags\": "
                   "\"tyngdepunkt\", \"stof\": 1, \"sum\": 12.5, \"kilder\": "
                   "1, \"x\": 575123.44, \"y\": 6223456.5 }, \"geometry\": { "
                   "\"type\": \"Point\", \"coordinates\": [ 10.20925089, "
                   "56.15021286 ] } }"),
            std::string::npos)
      << j;
  EXPECT_TRUE(j.ends_with("} }\n]\n}\n"));
}

TEST(GeoJson, NoInfinityOrNaN) {
  SourceModel m;
  m.add_source(1, "ude", inf, 0.0F);
  m.add_emission(1.0F);
  m.add_source(2, "inde", 575000.0F, 6223000.0F);
  m.add_emission(nan);
  const std::string j = geojson_of(m);
  EXPECT_EQ(j.find("ude"), std::string::npos);
  EXPECT_NE(j.find("\"stof1\": null"), std::string::npos);
  EXPECT_EQ(j.find("tyngdepunkt"), std::string::npos);
  EXPECT_EQ(j.find("inf"), std::string::npos);
  EXPECT_EQ(j.find("nan"), std::string::npos);
}

TEST(SvgMap, MarksEverySourceByItsEmission) {
  SourceModel m = two_sources();
  m.add_source(3, "nul", 5.0F, 5.0F);
  m.add_emission(0.0F);
  m.add_source(4, "neg", 6.0F, 5.0F);
  m.add_emission(-2.0F);
  m.add_source(5, "ingen", 7.0F, 5.0F);
  m.add_emission(std::nullopt);
  const std::string svg = svg_of(m, 1);
  EXPECT_EQ(occurrences(svg, "<circle class=\"p\""), 2U);
  EXPECT_EQ(occurrences(svg, "<circle class=\"z\""), 1U);
  EXPECT_EQ(occurrences(svg, "<circle class=\"n\""), 1U);
  EXPECT_EQ(occurrences(svg, "<rect class=\"u\""), 1U);
  EXPECT_EQ(occurrences(svg, "<path class=\"k\""), 1U);   // the cross
  EXPECT_EQ(occurrences(svg, "<circle class=\"a\""), 2U); // substances 2, 3
  EXPECT_NE(svg.find("fil.kld \xE2\x80\x93 stof 1"), std::string::npos);
  EXPECT_NE(svg.find("K\xC3\xA6r &quot;2&quot;"), std::string::npos);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_EQ(svg.find("href"), std::string::npos);
}

TEST(SvgMap, EqualScaleAndTheSourcesInside) {
  const SourceModel m = two_sources();
  const MapLayout l = layout_of(m, 1);
  // 10 m by 20 m: the view is 10 by 20, 36 pixels a metre both ways.
  EXPECT_DOUBLE_EQ(l.view_width, 10.0);
  EXPECT_DOUBLE_EQ(l.view_height, 20.0);
  EXPECT_DOUBLE_EQ(l.scale, 36.0);
  EXPECT_DOUBLE_EQ(l.pixel_x(0.0) + 360.0, l.pixel_x(10.0));
  EXPECT_DOUBLE_EQ(l.pixel_y(20.0) + 720.0, l.pixel_y(0.0));
  EXPECT_GT(l.pixel_x(0.0), 18.0); // a margin for the largest mark
  EXPECT_LT(l.pixel_x(10.0) + 18.0, l.width);
}

TEST(SvgMap, DegenerateInputGivesASensibleView) {
  SourceModel one;
  one.add_source(1, "A", 500.0F, 700.0F);
  one.add_emission(2.0F);
  MapLayout l = layout_of(one, 1);
  EXPECT_DOUBLE_EQ(l.view_width, 100.0);
  EXPECT_DOUBLE_EQ(l.pixel_x(500.0), l.width / 2.0);

  SourceModel line; // all on one north-south line
  line.add_source(1, "A", 0.0F, 0.0F);
  line.add_source(2, "B", 0.0F, 1000.0F);
  l = layout_of(line, 1);
  EXPECT_DOUBLE_EQ(l.view_width, 500.0);
  EXPECT_DOUBLE_EQ(l.view_height, 1000.0);

  SourceModel none;
  l = layout_of(none, 1);
  EXPECT_TRUE(std::isfinite(l.scale));
  EXPECT_NE(svg_of(none, 1).find("udefineret"), std::string::npos);
}

TEST(SvgMap, NamesThatWouldOverprintAreLeftOut) {
  SourceModel m;
  for (int i = 0; i < 50; ++i) {
    m.add_source(i, "SAMME", 100.0F + static_cast<float>(i) * 0.01F, 100.0F);
    m.add_emission(1.0F);
  }
  // As heavy as the cluster, so that the centre lies between the two.
  m.add_source(99, "FJERN", 1000.0F, 1000.0F);
  m.add_emission(50.0F);
  const std::string svg = svg_of(m, 1);
  EXPECT_EQ(occurrences(svg, ">SAMME<"), 1U);
  EXPECT_EQ(occurrences(svg, ">FJERN<"), 1U);
}

TEST(SvgMap, HandsOnTheTextInChunks) {
  SourceModel m;
  for (int i = 0; i < 5000; ++i) {
    m.add_source(i, "K", static_cast<float>(i % 100),
                 static_cast<float>(i / 100));
    m.add_emission(static_cast<float>(i));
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
  write_svg_map(sink, m, substance_centres(m), 1, "fil.kld");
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
        c.sources, std::vector<std::vector<float>>(c.sources.size(), {1.0F}));
    const std::vector<SubstanceCentre> centres =
        centres_at({c.sources[0], c.centre});
    const std::string where =
        std::to_string(c.centre.first) + " " + std::to_string(c.centre.second);
    for (const std::size_t substance : {1U, 2U}) {
      const MapCentres mc = map_centres(m, centres, substance);
      EXPECT_EQ(mc.drawn.size(), c.drawn ? 2U : 1U) << where;
      EXPECT_EQ(mc.listed.size(), c.drawn ? 0U : 1U) << where;
      const MapLayout l = map_layout(m, mc);
      if (c.drawn) {
        const double px = l.pixel_x(c.centre.first);
        const double py = l.pixel_y(c.centre.second);
        EXPECT_GE(px, l.left - 1e-9) << where;
        EXPECT_LE(px, l.left + l.view_width * l.scale + 1e-9) << where;
        EXPECT_GE(py, l.top - 1e-9) << where;
        EXPECT_LE(py, l.top + l.view_height * l.scale + 1e-9) << where;
      }
      const std::string svg = svg_with(m, centres, substance);
      EXPECT_EQ(occurrences(svg, "<circle class=\"a\""),
                substance == 1 && !c.drawn ? 0U : 1U)
          << where;
      EXPECT_EQ(occurrences(svg, "<path class=\"k\""),
                substance == 2 && !c.drawn ? 0U : 1U)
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
      {10, "Tyngdepunkt for stof 11 ligger uden for kortet: x 1e+37  y 9"},
      {11, "Yderligere 1 tyngdepunkt ligger uden for kortet"},
      {13, "Yderligere 3 tyngdepunkter ligger uden for kortet"},
  };
  for (const auto &c : cases) {
    std::vector<std::pair<float, float>> places{{0, 0}};
    for (std::size_t k = 0; k < c.far; ++k) {
      places.emplace_back(1e37F, static_cast<float>(k));
    }
    const std::vector<SubstanceCentre> centres = centres_at(places);
    const std::vector<std::string> lines =
        off_map_lines(map_centres(m, centres, 1));
    ASSERT_EQ(lines.size(), std::min<std::size_t>(c.far, 11)) << c.far;
    EXPECT_EQ(lines[0],
              "Tyngdepunkt for stof 2 ligger uden for kortet: x 1e+37  y 0");
    EXPECT_EQ(lines.back(), c.last);
    const std::string svg = svg_with(m, centres, 1);
    EXPECT_EQ(occurrences(svg, "<circle class=\"a\""), 0U);
    EXPECT_EQ(occurrences(svg, " ligger uden for kortet"), lines.size());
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
  const SourceModel tall = sources_at({{0, 0}, {0, 1000}}, {{1}, {1}});
  const struct {
    const char *what;
    const SourceModel &model;
    std::vector<SubstanceCentre> centres;
    std::string scale;
  } cases[] = {
      // Substance 2 sums to 1E-37 and x q to 1: its centre near x = 1E37.
      {"cancelling", cancelling, substance_centres(cancelling), "0.2"},
      {"4E32 m wide", wide, substance_centres(wide),
       "1" + std::string(32, '0')},
      {"widest", widest, substance_centres(widest), "1" + std::string(38, '0')},
      {"least", least, substance_centres(least),
       "0." + std::string(44, '0') + "2"},
      {"tall, a far centre's long line", tall,
       centres_at({{0, 0}, {-most, -most}}), "100"},
  };
  for (const auto &c : cases) {
    for (std::size_t substance = 1; substance <= c.centres.size();
         ++substance) {
      const std::string svg = svg_with(c.model, c.centres, substance);
      EXPECT_EQ(page_faults(svg), std::vector<std::string>{})
          << c.what << ", substance " << substance;
      EXPECT_NE(svg.find(">" + c.scale + " m</text>"), std::string::npos)
          << c.what;
    }
  }
}

} // namespace
