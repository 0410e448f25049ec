// The checks that the kildekort fuzz target makes of its outputs
// (fuzz/output_checks.h), on good and bad documents.
#include <gtest/gtest.h>

#include <string_view>

#include "output_checks.h"

namespace {

using namespace std::string_view_literals;

// One row of a table: a document and the verdict the check must give on it. The rows are written
// as literals, so the view stays valid without the struct owning any bytes.
struct Document {
  // Built from a plain literal, the view ends at the first NUL; a row with a NUL inside needs the
  // sv suffix to keep its full length.
  std::string_view text;
  bool good;
};

// The four checks share one signature, so a function pointer is enough to run each table through
// the same loop.
void expect_verdicts(output_checks::Fault (*check)(std::string_view),
                     std::initializer_list<Document> documents) {
  for (const Document &d : documents) {
    const output_checks::Fault fault = check(d.text);
    // Only the presence of a fault is compared; its position and reason just go into the message.
    // A bad row therefore proves its point only if it has a single defect. EXPECT rather than
    // ASSERT lets the remaining rows run after a failure.
    EXPECT_EQ(d.good, !fault.found()) << "document: " << d.text << "\nfault at "
                                      << fault.at << ": " << fault.what;
  }
}

// The good text has sequences of two, three and four bytes. Among the bad ones, C0 80 spells
// U+0000 in two bytes, ED A0 80 would decode to U+D800, and F4 90 80 80 to U+110000, one past the
// last code point. Empty text passes here, unlike in the other three tables.
TEST(OutputChecks, Utf8) {
  expect_verdicts(output_checks::utf8_fault,
                  {
                      {"", true},
                      {"K\xC3\xA6r \xE2\x80\x93 \xF0\x9F\x98\x80", true},
                      {"K\xE6r", false},           // Latin-1 byte
                      {"\xC0\x80", false},         // overlong
                      {"\xED\xA0\x80", false},     // surrogate
                      {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
                      {"\xE2\x80", false},         // cut short
                      {"\x80", false},             // stray continuation
                  });
}

// The check is narrower than XML itself: comments are well-formed XML but must be refused. The
// declaration may be absent, but if present it has to come first. Without its sv suffix the NUL
// row would shrink to an unclosed <svg> and still be refused, for the wrong reason.
TEST(OutputChecks, Xml) {
  expect_verdicts(
      output_checks::xml_fault,
      {
          {"<svg/>", true},
          {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg a=\"1\" "
           "b='2'>\n<g><text x=\"1\">&amp;&lt;&gt;&quot;&apos;&#233;&#xE6;"
           "</text></g>\n</svg>\n",
           true},
          {"<svg>\t\r\n</svg >", true},
          {"", false},
          {"text", false},
          {"<svg>", false},                  // not closed
          {"<svg><g></svg></g>", false},     // crossed
          {"<svg/><svg/>", false},           // two roots
          {"<svg a=1/>", false},             // unquoted
          {"<svg a=\"1\"b=\"2\"/>", false},  // no space between
          {"<svg a=\"1\" a=\"2\"/>", false}, // named twice
          {"<svg a=\"<\"/>", false},         // < in a value
          {"<svg>&nbsp;</svg>", false},      // not one of the five
          {"<svg>&amp</svg>", false},        // no semicolon
          {"<svg>&#0;</svg>", false},        // no such character
          {"<svg>&#x110000;</svg>", false},  // beyond Unicode
          {"<svg>\x01</svg>", false},        // control byte
          {"<svg>\0</svg>"sv, false},        // NUL
          {"<svg>\xE6</svg>", false},        // not UTF-8
          {"<svg>]]></svg>", false},         // in character data
          {"<svg><!-- c --></svg>", false},  // no comments
          {"<svg/>\n<?xml version=\"1.0\"?>", false},
          {"<?xml version=\"1.1\"?><svg/>", false},
          {"<?xml version=\"1.0\" encoding=\"latin1\"?><svg/>", false},
          {"<svg>text</svg>trailing", false},
      });
}

TEST(OutputChecks, GeoJson) {
  expect_verdicts(
      output_checks::geojson_fault,
      {
          {R"({"type": "FeatureCollection", "features": []})", true},
          {"{\n\"type\": \"FeatureCollection\",\n\"name\": "
           "\"K\xC3\xA6r\\\"\\u00e6"
           "\\ud83d\\ude00\",\n\"features\": [\n{ \"type\": \"Feature\", "
           "\"properties\": { \"x\": [ -0, 0.5, 1e-05, 1E+38, -12.5e3, true, "
           "false, null ] }, \"geometry\": {} }\n]\n}\n",
           true},
          {R"({"type": "Feature", "features": []})", false},
          {R"({"type": "FeatureCollection"})", false},
          {R"({"type": "FeatureCollection", "features": [1]})", false},
          {R"({"type": "FeatureCollection", "features": {}})", false},
          {R"([])", false},
          {R"({"type": "FeatureCollection", "features": [], "a": NaN})", false},
          {R"({"type": "FeatureCollection", "features": [], "a": inf})", false},
          {R"({"type": "FeatureCollection", "features": [], "a": 01})", false},
          {R"({"type": "FeatureCollection", "features": [], "a": 1.})", false},
          {R"({"type": "FeatureCollection", "features": [], "a": .5})", false},
          {R"({"type": "FeatureCollection", "features": [], "a": +1})", false},
          {R"({"type": "FeatureCollection", "features": [], "a": 1e})", false},
          {R"({"type": "FeatureCollection", "features": [], "a": "\x"})",
           false},
          {R"({"type": "FeatureCollection", "features": [], "a": "\ud800"})",
           false},
          {"{\"type\": \"FeatureCollection\", \"features\": [], \"a\": "
           "\"\t\"}",
           false},
          {"{\"type\": \"FeatureCollection\", \"features\": [], \"a\": "
           "\"\xE6\"}",
           false},
          {R"({"type": "FeatureCollection", "features": [], "features": []})",
           false},
          {R"({"type": "FeatureCollection", "features": [],})", false},
          {R"({"type": "FeatureCollection", "features": []} x)", false},
      });
}

// The header fixes the field count: after nr,navn a record of one or three fields fails. In the
// first row the quoted field holds a comma, doubled quotes and a CRLF without splitting, and the
// empty last field counts, giving the five that the header names. The final record needs its CRLF
// too.
TEST(OutputChecks, Csv) {
  expect_verdicts(
      output_checks::csv_fault,
      {
          {"nr,navn,x,y,stof1\r\n1,\"A, \"\"B\"\"\r\n\",0,1.5,\r\n", true},
          {"nr,navn\r\n", true},
          {"", false},
          {"nr,navn\r\n1\r\n", false},          // too few
          {"nr,navn\r\n1,2,3\r\n", false},      // too many
          {"nr,navn\r\n1,2", false},            // no line end
          {"nr,navn\n1,2\n", false},            // LF alone
          {"nr,navn\r\n1,\"A\r\n", false},      // not closed
          {"nr,navn\r\n1,\"A\"B\r\n", false},   // after a quote
          {"nr,navn\r\n1,A\"B\r\n", false},     // quote inside
          {"nr,navn\r\n1,\"\xE6\"\r\n", false}, // not UTF-8
      });
}

} // namespace
