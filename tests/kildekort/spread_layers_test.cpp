// kildekort's polygon layers of the substances' spread and the sources'
// shares, on small models, byte for byte where the text is short.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/gis/share_total.h"
#include "kildekort/gis/spread_csv.h"
#include "kildekort/gis/spread_geojson.h"
#include "kildekort/gis/spread_polygons.h"
#include "kildekort/model/centres.h"
#include "kildekort/model/source_model.h"
#include "kildekort/model/substance_measures.h"

namespace {

using namespace kildekort;

// Equal sources at (±2, 0) and (0, ±1) about (500000, 6200000): substance
// 1 an ellipse of semi-axes 2 and 1 along the east; substance 2, at
// (±1, 0) and (0, ±1), a circle; substance 3 at (±1, 0), a line; substance
// 4 at (2, 0) only, one place.
SourceModel four_sources() {
  SourceModel m;
  const struct {
    double x, y;
    std::optional<double> q2, q3, q4;
  } sources[] = {{2, 0, std::nullopt, std::nullopt, 1.0},
                 {-2, 0, std::nullopt, std::nullopt, std::nullopt},
                 {0, 1, 1.0, std::nullopt, std::nullopt},
                 {0, -1, 1.0, std::nullopt, std::nullopt}};
  int nr = 1;
  for (const auto &s : sources) {
    const double x = 500000 + s.x;
    const double y = 6200000 + s.y;
    // add_emission appends to the source added last, so the order of the four calls below is the
    // substance number. An empty value must still be added to hold its place: left out for source
    // 1, its q4 would be counted as substance 2's.
    m.add_source(nr++, "K", static_cast<float>(x), static_cast<float>(y), x, y);
    m.add_emission(1.0);
    m.add_emission(s.q2);
    m.add_emission(s.q3);
    m.add_emission(s.q4);
  }
  // Substance 2's and 3's places on the east-west axis.
  m.add_source(5, "K", 500001.0F, 6200000.0F);
  // An empty value for substance 1 keeps these two sources out of its ellipse. Their records end
  // after substance 3, so they have no value for substance 4 either.
  m.add_emission(std::nullopt);
  m.add_emission(1.0);
  m.add_emission(1.0);
  m.add_source(6, "K", 499999.0F, 6200000.0F);
  m.add_emission(std::nullopt);
  m.add_emission(1.0);
  m.add_emission(1.0);
  return m;
}

// Both vectors are in substance order and are read by the same index: substance k is at k - 1 in
// each.
struct Measured {
  std::vector<SubstanceCentre> centres;
  std::vector<SubstanceSpread> spreads;
};

Measured measured(const SourceModel &m) {
  Measured r{substance_centres(m), {}};
  // The spreads are taken about the centres, so the centres must be complete first.
  r.spreads = substance_spreads(m, r.centres);
  return r;
}

// A chord of a circle of radius a cut into n parts lies at most a(1 - cos(π/n)), about aπ²/(2n²),
// inside the arc. For 1 m that asks for n = π√(a/2): 41400 m gives 451.997, so 452, and 2e7 m
// gives 9934.6, so 9935. At 406 m 45 would do, but 72 is the least count expected; 1e30 m expects
// no more vertices than 2e7 m does.
TEST(SpreadPolygons, VertexCountKeepsEveryChordWithin1Metre) {
  EXPECT_EQ(ring_vertex_count(0.0), 72U);
  EXPECT_EQ(ring_vertex_count(1.0), 72U);
  EXPECT_EQ(ring_vertex_count(406.0), 72U);
  EXPECT_EQ(ring_vertex_count(41400.0), 452U);
  EXPECT_EQ(ring_vertex_count(2e7), 9935U);
  EXPECT_EQ(ring_vertex_count(1e30), 9935U);
}

// Fine enough that rounding moves no vertex across another, at most 8.
TEST(SpreadPolygons, RingDecimalsFromTheRingsLeastStep) {
  // The arguments are the short semi-axis b and the vertex count n. The vertices lie closest at
  // the long axis's ends, about 2πb/n apart, and the expected values fit a step of at least ten
  // units of the last decimal. With 72 vertices, b = 0.2 steps 0.017 m, enough for 3 decimals; b =
  // 0.1 steps 0.0087 m and needs 4.
  EXPECT_EQ(ring_decimals(100.0, 72), 3);
  EXPECT_EQ(ring_decimals(0.2, 72), 3);
  EXPECT_EQ(ring_decimals(0.1, 72), 4);
  EXPECT_EQ(ring_decimals(1.0, 703), 4); // a long one's many vertices
  EXPECT_EQ(ring_decimals(6.67e-4, 72), 6);
  // A step of 8.7e-8 m is less than ten units of even the eighth decimal, so there is no number of
  // decimals to give.
  EXPECT_EQ(ring_decimals(1e-6, 72), std::nullopt);
}

TEST(SpreadPolygons, RingStartsAlongTheBearingAndGoesAnticlockwise) {
  // The fields are the centre's x and y, the long and the short semi-axis and the long axis's
  // bearing, clockwise from north: 90 points east, so vertex 0 is (2, 0), and the next, (0, 1), is
  // a quarter turn anticlockwise.
  const SpreadEllipse e{0.0, 0.0, 2.0, 1.0, 90.0};
  const GridPoint expected[] = {{2, 0}, {0, 1}, {-2, 0}, {0, -1}};
  for (std::size_t j = 0; j < 4; ++j) {
    const GridPoint v = ring_vertex(e, 4, j);
    EXPECT_NEAR(v.x, expected[j].x, 1e-15) << j;
    EXPECT_NEAR(v.y, expected[j].y, 1e-15) << j;
  }
  // A bearing of 30 degrees: the long axis's end to the north-north-east.
  const GridPoint v = ring_vertex({10.0, 20.0, 2.0, 1.0, 30.0}, 72, 0);
  // From (10, 20) the end lies 2·sin 30° = 1 to the east and 2·cos 30° = √3 to the north.
  EXPECT_NEAR(v.x, 11.0, 1e-12);
  EXPECT_NEAR(v.y, 20.0 + std::sqrt(3.0), 1e-12);
}

TEST(SpreadPolygons, OnlyAnEllipseOrACircleHasAnEllipseAndOnePlaceNoCircle) {
  const Measured r = measured(four_sources());
  ASSERT_EQ(r.spreads.size(), 4U);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_TRUE(standard_distance_circle(r.centres[k], r.spreads[k])) << k;
  }
  // Substance 4 has a value at one source, so its standard distance is 0 and there is no radius to
  // draw.
  EXPECT_FALSE(standard_distance_circle(r.centres[3], r.spreads[3]));
  EXPECT_TRUE(deviational_ellipse(r.centres[0], r.spreads[0]));
  EXPECT_TRUE(deviational_ellipse(r.centres[1], r.spreads[1]));
  // Substance 3's places have no extent north to south: the short axis is 0, which leaves a circle
  // but no ellipse.
  EXPECT_FALSE(deviational_ellipse(r.centres[2], r.spreads[2]));
  EXPECT_FALSE(deviational_ellipse(r.centres[3], r.spreads[3]));
}

TEST(SpreadCsv, EllipsesWithTheirFieldsAndRingAsWkt) {
  const Measured r = measured(four_sources());
  TextSink sink;
  write_ellipses_csv(sink, r.centres, r.spreads);
  const std::string &t = sink.text();
  // Substance 1: Σq·dx² / W = 2 and Σq·dy² / W = 0.5, so semi-axes
  // √2·√2 = 2 along the east and √2·√0.5 = 1 (each a rounding above);
  // substance 2 a circle of semi-axes 1, its Rotation empty.
  EXPECT_EQ(t.substr(0, t.find("\"POLYGON")),
            "stof,CenterX,CenterY,XStdDist,YStdDist,Rotation,WKT\r\n"
            "1,500000,6200000,1.0000000000000002,2.0000000000000004,90.0,");
  // Rows end in CR LF, so the line break before the number finds the start of substance 2's row
  // and not a 2 within a number.
  const std::size_t second = t.find("\r\n2,");
  ASSERT_NE(second, std::string::npos);
  // The polygon's text holds commas and is therefore quoted; the cut at its quote leaves the empty
  // Rotation as two commas in a row. POLYGON EMPTY has no comma and stands without quotes.
  EXPECT_EQ(t.substr(second, t.find("\"POLYGON", second) - second),
            "\r\n2,500000,6200000,1.0000000000000002,1.0000000000000002,,");
  // The line and the one place have their rows, with an empty polygon: the
  // line's bearing, one place's none.
  EXPECT_EQ(t.substr(t.find("\r\n3,")),
            "\r\n3,500000,6200000,0,1.4142135623730951,90.0,POLYGON EMPTY\r\n"
            "4,500002,6200000,0,0,,POLYGON EMPTY\r\n");
  // 72 vertices and the first again, which closes the ring.
  const std::string ring = t.substr(t.find("((") + 2);
  // Vertices to the millimetre.
  EXPECT_EQ(ring.substr(0, ring.find(',')), "500002.000 6200000.000");
  // 73 positions have 72 commas between them. The count stops at the first closing brackets
  // because ring runs on through the rows that follow.
  EXPECT_EQ(std::count(ring.begin(), ring.begin() + ring.find("))"), ','), 72);
  // 22 is the length of one position here: 10 characters for x, a blank and 11 for y.
  EXPECT_EQ(ring.substr(ring.find("))") - 22, 22), "500002.000 6200000.000");
  TextSink types;
  write_ellipses_csv_types(types);
  // Seven types, one for each column of the header and in its order.
  EXPECT_EQ(types.text(), "\"Integer\",\"Real\",\"Real\",\"Real\",\"Real\","
                          "\"Real\",\"WKT\"\r\n");
}

// Three stacks on a line but for a millimetre: an ellipse of 1.7 m by
// 0.67 mm, its ring written to the micrometre so that no two vertices fall
// together, as they do to the millimetre.
TEST(SpreadCsv, AThinEllipsesVerticesEachTheirOwn) {
  SourceModel m;
  // The third place's millimetre lives in the doubles alone: singles near 6200000 are 0.5 apart,
  // so the rounded coordinates would put all three on one line.
  const double places[][3] = {{500000.0, 6200000.0, 1.0},
                              {500003.0, 6200000.0, 1.0},
                              {500001.5, 6200000.001, 1.0}};
  for (const auto &p : places) {
    m.add_source(1, "K", static_cast<float>(p[0]), static_cast<float>(p[1]),
                 p[0], p[1]);
    m.add_emission(p[2]);
  }
  const Measured r = measured(m);
  // About the centre, the mean squares are 1.5 east-west and 2.2e-7 north-south; √2 times their
  // roots gives semi-axes of 1.73 m and 6.67e-4 m, the latter a case of the ring_decimals test,
  // with 6 decimals.
  ASSERT_EQ(r.spreads[0].state, SpreadState::ellipse);
  TextSink sink;
  write_ellipses_csv(sink, r.centres, r.spreads);
  const std::string &t = sink.text();
  const std::size_t first = t.find("((") + 2;
  const std::string ring = t.substr(first, t.find("))") - first);
  std::vector<std::string> vertices;
  for (std::size_t at = 0; at < ring.size();) {
    // No separator follows the last vertex; the smaller of npos and the size makes it end with the
    // text, and the step of 2 past that ends the loop.
    const std::size_t end = std::min(ring.find(", ", at), ring.size());
    vertices.push_back(ring.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(vertices.size(), 73U);
  const std::string x = vertices[0].substr(0, vertices[0].find(' '));
  // The length from the point to the end counts the point itself, hence 7 for 6 decimals.
  EXPECT_EQ(x.size() - x.find('.'), 7U) << x; // 6 places
  std::sort(vertices.begin(), vertices.end());
  // std::unique drops equal neighbours only, so the vertices are sorted first. Of the 73, one
  // goes: the closing vertex, which repeats the first.
  EXPECT_EQ(std::unique(vertices.begin(), vertices.end()) - vertices.begin(),
            72);
}

TEST(SpreadCsv, CirclesWhereTheStandardDistanceIsAbove0AndEverySubstanceARow) {
  const Measured r = measured(four_sources());
  TextSink sink;
  write_circles_csv(sink, r.centres, r.spreads);
  const std::string &t = sink.text();
  // √(2 + 0.5), √(0.5 + 0.5), √1: the line has its circle, one place an
  // empty one.
  EXPECT_EQ(t.substr(0, t.find("\"POLYGON")),
            "stof,CenterX,CenterY,StdDist,WKT\r\n"
            "1,500000,6200000,1.5811388300841898,");
  // A circle's ring starts due north of its centre: radius 1 above 6200000. Substance 3 has the
  // same centre and radius, and so the same start.
  EXPECT_NE(
      t.find("\r\n2,500000,6200000,1,\"POLYGON ((500000.000 6200001.000, "),
      std::string::npos);
  EXPECT_NE(
      t.find("\r\n3,500000,6200000,1,\"POLYGON ((500000.000 6200001.000, "),
      std::string::npos);
  EXPECT_EQ(t.substr(t.find("\r\n4,")),
            "\r\n4,500002,6200000,0,POLYGON EMPTY\r\n");
  TextSink types;
  write_circles_csv_types(types);
  EXPECT_EQ(types.text(), "\"Integer\",\"Real\",\"Real\",\"Real\",\"WKT\"\r\n");
}

TEST(SpreadGeoJson, EllipsesInLongitudeAndLatitudeAndALineOfNoGeometry) {
  const Measured r = measured(four_sources());
  TextSink sink;
  write_ellipses_geojson(sink, r.centres, r.spreads, "lag_ellipser",
                         *find_coordinate_system(25832));
  const std::string &t = sink.text();
  EXPECT_EQ(t.substr(0, t.find("\"Polygon\"")),
            "{\n\"type\": \"FeatureCollection\",\n\"name\": \"lag_ellipser\","
            "\n\"kildesystem\": \"EPSG:25832\",\n\"features\": [\n"
            "{ \"type\": \"Feature\", \"properties\": { \"stof\": 1, "
            "\"CenterX\": 500000.0, \"CenterY\": 6200000.0, \"XStdDist\": "
            "1.0000000000000002, \"YStdDist\": 2.0000000000000004, "
            "\"Rotation\": 90.0 }, \"geometry\": { "
            "\"type\": ");
  // Substance 2 is a circle, whose axes have no direction: null here where the CSV leaves the
  // field empty.
  EXPECT_NE(t.find("\"YStdDist\": 1.0000000000000002, \"Rotation\": null }"),
            std::string::npos);
  // The ring closed on its first vertex's text: 73 positions.
  const std::size_t ring = t.find("[ [ [ ") + 4;
  // ring points at the bracket of the first position, past the two that open the polygon and its
  // ring. first is that position with both its brackets; rest runs to the last position's closing
  // bracket, so the brackets counted below are the positions' own.
  const std::string first = t.substr(ring, t.find(']', ring) + 1 - ring);
  const std::string rest = t.substr(ring, t.find(" ] ] ]", ring) + 2 - ring);
  EXPECT_EQ(rest.substr(rest.size() - first.size()), first);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), '['), 73);
  // The line and the one place: features of a null geometry.
  EXPECT_EQ(t.substr(t.find("{ \"type\": \"Feature\", \"properties\": { "
                            "\"stof\": 3")),
            "{ \"type\": \"Feature\", \"properties\": { \"stof\": 3, "
            "\"CenterX\": 500000.0, \"CenterY\": 6200000.0, \"XStdDist\": 0.0, "
            "\"YStdDist\": 1.4142135623730951, \"Rotation\": 90.0 }, "
            "\"geometry\": null },\n"
            "{ \"type\": \"Feature\", \"properties\": { \"stof\": 4, "
            "\"CenterX\": 500002.0, \"CenterY\": 6200000.0, \"XStdDist\": 0.0, "
            "\"YStdDist\": 0.0, \"Rotation\": null }, \"geometry\": null }\n"
            "]\n}\n");
}

TEST(SpreadLayers, EveryMeasureNullWhereTheSubstanceHasNoCentre) {
  SourceModel m;
  m.add_source(1, "A", 500000.0F, 6200000.0F);
  m.add_emission(1.0);
  m.add_emission(std::nullopt);
  const Measured r = measured(m);
  const CoordinateSystem system = *find_coordinate_system(25832);
  TextSink csv;
  write_ellipses_csv(csv, r.centres, r.spreads);
  // Five empty fields, from CenterX to Rotation, between the substance's number and its polygon.
  EXPECT_EQ(csv.text().substr(csv.text().find("\r\n2,")),
            "\r\n2,,,,,,POLYGON EMPTY\r\n");
  TextSink geojson;
  write_circles_geojson(geojson, r.centres, r.spreads, "lag", system);
  EXPECT_NE(geojson.text().find("{ \"stof\": 2, \"CenterX\": null, "
                                "\"CenterY\": null, \"StdDist\": null }, "
                                "\"geometry\": null }"),
            std::string::npos)
      << geojson.text();
}

TEST(SpreadGeoJson, NoPolygonWhereTheProjectionGivesNoPoint) {
  SourceModel m;
  // The singles are 0 and the doubles hold the place, far to the east of the zone. The two sources
  // are 10 m apart with equal emissions, so the standard distance is 5: the measure is still
  // written where the geometry is null.
  m.add_source(1, "A", 0.0F, 0.0F, 4e7, 0.0);
  m.add_emission(1.0);
  m.add_source(2, "B", 0.0F, 0.0F, 4e7 + 10.0, 0.0);
  m.add_emission(1.0);
  const Measured r = measured(m);
  TextSink sink;
  write_circles_geojson(sink, r.centres, r.spreads, "lag",
                        *find_coordinate_system(25832));
  EXPECT_NE(sink.text().find("\"StdDist\": 5.0 }, \"geometry\": null }"),
            std::string::npos)
      << sink.text();
}

TEST(ShareTotal, TheSumWhereNoValueIsNegativeAndTheSumIsAbove0) {
  SourceModel m;
  m.add_source(1, "A", 0.0F, 0.0F);
  m.add_emission(6.0);
  m.add_emission(6.0);
  m.add_emission(0.0);
  m.add_source(2, "B", 1.0F, 0.0F);
  m.add_emission(4.0);
  m.add_emission(-1.0);
  m.add_emission(0.0);
  const Measured r = measured(m);
  EXPECT_EQ(share_total(r.centres[0], r.spreads[0]), 10.0);
  // 6 - 1 = 5 is above 0, yet one negative value is enough to leave substance 2 without a total;
  // substance 3 has none because its sum is 0.
  EXPECT_EQ(share_total(r.centres[1], r.spreads[1]), std::nullopt);
  EXPECT_EQ(share_total(r.centres[2], r.spreads[2]), std::nullopt);
}

} // namespace
