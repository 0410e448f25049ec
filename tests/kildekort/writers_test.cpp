// kildekort's model, centres, table and writers on small models, byte for
// byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "kildekort/centres.h"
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
  write_geojson(sink, m, substance_centres(m), "lag", 25832);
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

std::size_t occurrences(const std::string &text, const std::string &what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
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
            "Mindste og st\xC3\xB8rste x:         0.0        10.0\n"
            "Mindste og st\xC3\xB8rste y:         0.0        20.0\n"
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

TEST(GeoJson, SourcesThenDefinedCentres) {
  EXPECT_EQ(
      geojson_of(two_sources()),
      "{\n\"type\": \"FeatureCollection\",\n\"name\": \"lag\",\n"
      "\"crs\": { \"type\": \"name\", \"properties\": { \"name\": "
      "\"urn:ogc:def:crs:EPSG::25832\" } },\n\"features\": [\n"
      "{ \"type\": \"Feature\", \"properties\": { \"slags\": \"kilde\", "
      "\"nr\": "
      "1, \"navn\": \"A\", \"emission\": [ 1, 2, null ] }, \"geometry\": { "
      "\"type\": \"Point\", \"coordinates\": [ 0, 0 ] } },\n"
      "{ \"type\": \"Feature\", \"properties\": { \"slags\": \"kilde\", "
      "\"nr\": "
      "2, \"navn\": \"K\xC3\xA6r \\\"2\\\"\", \"emission\": [ 3, null, 5 ] }, "
      "\"geometry\": { \"type\": \"Point\", \"coordinates\": [ 10, 20 ] } },\n"
      "{ \"type\": \"Feature\", \"properties\": { \"slags\": \"tyngdepunkt\", "
      "\"stof\": 1, \"sum\": 4, \"kilder\": 2 }, \"geometry\": { \"type\": "
      "\"Point\", \"coordinates\": [ 7.5, 15 ] } },\n"
      "{ \"type\": \"Feature\", \"properties\": { \"slags\": \"tyngdepunkt\", "
      "\"stof\": 2, \"sum\": 2, \"kilder\": 1 }, \"geometry\": { \"type\": "
      "\"Point\", \"coordinates\": [ 0, 0 ] } },\n"
      "{ \"type\": \"Feature\", \"properties\": { \"slags\": \"tyngdepunkt\", "
      "\"stof\": 3, \"sum\": 5, \"kilder\": 1 }, \"geometry\": { \"type\": "
      "\"Point\", \"coordinates\": [ 10, 20 ] } }\n]\n}\n");
}

TEST(GeoJson, NoInfinityOrNaN) {
  SourceModel m;
  m.add_source(1, "ude", inf, 0.0F);
  m.add_emission(1.0F);
  m.add_source(2, "inde", 1.0F, 2.0F);
  m.add_emission(nan);
  const std::string j = geojson_of(m);
  EXPECT_EQ(j.find("ude"), std::string::npos);
  EXPECT_NE(j.find("\"emission\": [ null ]"), std::string::npos);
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
  const MapLayout l = map_layout(m, substance_centre(m, 1));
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
  MapLayout l = map_layout(one, substance_centre(one, 1));
  EXPECT_DOUBLE_EQ(l.view_width, 100.0);
  EXPECT_DOUBLE_EQ(l.pixel_x(500.0), l.width / 2.0);

  SourceModel line; // all on one north-south line
  line.add_source(1, "A", 0.0F, 0.0F);
  line.add_source(2, "B", 0.0F, 1000.0F);
  l = map_layout(line, substance_centre(line, 1));
  EXPECT_DOUBLE_EQ(l.view_width, 500.0);
  EXPECT_DOUBLE_EQ(l.view_height, 1000.0);

  SourceModel none;
  l = map_layout(none, substance_centre(none, 1));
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

} // namespace
