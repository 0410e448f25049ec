// kildekort's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kildekort/files/file_names.h"
#include "kildekort/run/command_line.h"

namespace {

using kildekort::name_beside;
using kildekort::name_with_suffix;
using kildekort::parse_command_line;

TEST(CommandLine, DataFileAloneGivesTheDefaults) {
  const auto p = parse_command_line({"punkter.kld"});
  EXPECT_EQ(p.fault, "");
  EXPECT_EQ(p.options.data_file, "punkter.kld");
  EXPECT_EQ(p.options.svg_file, "punkter.svg");
  EXPECT_FALSE(p.options.geojson_file.has_value());
  EXPECT_FALSE(p.options.csv_file.has_value());
  EXPECT_EQ(p.options.substance, 1U);
  EXPECT_EQ(p.options.epsg, 25832U);
}

// The same options in three spellings: value as the next argument, value after an equals sign, and
// both mixed with the data file first. Each must parse to the same result.
TEST(CommandLine, EveryOptionWithItsValueNextOrAfterAnEqualsSign) {
  const std::vector<std::string> spellings[] = {
      {"--svg", "k.svg", "--geojson", "k.json", "--csv", "k.csv", "--stof", "3",
       "--epsg", "32633", "a.kld"},
      {"--svg=k.svg", "--geojson=k.json", "--csv=k.csv", "--stof=3",
       "--epsg=32633", "a.kld"},
      {"a.kld", "--svg=k.svg", "--geojson", "k.json", "--csv=k.csv", "--stof",
       "3", "--epsg=32633"},
  };
  for (const auto &args : spellings) {
    const auto p = parse_command_line(args);
    // args[0] differs between the spellings and so tells which one failed; each list needs at
    // least one argument.
    EXPECT_EQ(p.fault, "") << args[0];
    EXPECT_EQ(p.options.data_file, "a.kld");
    EXPECT_EQ(p.options.svg_file, "k.svg");
    EXPECT_EQ(p.options.geojson_file, "k.json");
    EXPECT_EQ(p.options.csv_file, "k.csv");
    EXPECT_EQ(p.options.substance, 3U);
    // The number alone could not tell a typed --stof 1 from the default 1, so the parser keeps
    // this flag beside it.
    EXPECT_TRUE(p.options.substance_given);
    EXPECT_EQ(p.options.epsg, 32633U);
  }
}

TEST(CommandLine, AnEpsgCodeAsGisProgramsWriteIt) {
  for (const char *code : {"32633", "EPSG:32633", "epsg:32633"}) {
    const auto p = parse_command_line({"--epsg", code, "a.kld"});
    EXPECT_EQ(p.fault, "") << code;
    EXPECT_EQ(p.options.epsg, 32633U) << code;
  }
  // The prefix alone is no code, and a prefixed code must still lie in the known UTM ranges, which
  // 4326 does not.
  EXPECT_NE(parse_command_line({"--epsg", "EPSG:", "a.kld"}).fault, "");
  EXPECT_NE(parse_command_line({"--epsg", "EPSG:4326", "a.kld"}).fault, "");
}

// The first -- is dropped and what follows is a name, whatever it looks like: in {"--", "--"} the
// second one is the data file, and its SVG becomes --.svg.
TEST(CommandLine, DoubleDashEndsTheOptions) {
  const struct {
    std::vector<std::string> args;
    std::string data_file;
    std::string svg_file;
  } cases[] = {
      {{"--", "-x.kld"}, "-x.kld", "-x.svg"},
      {{"--svg=k.svg", "--", "--help"}, "--help", "k.svg"},
      {{"--", "--"}, "--", "--.svg"},
      {{"-"}, "-", "-.svg"}, // a lone dash is a name
  };
  for (const auto &c : cases) {
    const auto p = parse_command_line(c.args);
    EXPECT_EQ(p.fault, "") << c.data_file;
    // In the second case --help comes after --, so it must be taken as the data file and not set
    // this flag.
    EXPECT_FALSE(p.options.help);
    EXPECT_EQ(p.options.data_file, c.data_file);
    EXPECT_EQ(p.options.svg_file, c.svg_file);
  }
}

// The whole message is compared, as UTF-8 bytes. Literals are split after \x93 because a hex
// escape takes in every hex digit that follows, so the digits of 25837 would join it. An option
// given twice is a fault even with the same value, a name of blanks counts as empty, and -- does
// not allow a second data file.
TEST(CommandLine, Faults) {
  const struct {
    std::vector<std::string> args;
    std::string fault;
  } cases[] = {
      {{}, "datafilen mangler"},
      {{"a.kld", "b.kld"}, "kun \xC3\xA9n datafil, ikke ogs\xC3\xA5 b.kld"},
      {{"--kort", "a.kld"}, "ukendt valg: --kort"},
      {{"a.kld", "--svg"}, "valget --svg mangler sin v\xC3\xA6rdi"},
      {{"--stof", "0", "a.kld"},
       "--stof skal efterf\xC3\xB8lges af et stofnummer fra 1: 0"},
      {{"--stof", "2x", "a.kld"},
       "--stof skal efterf\xC3\xB8lges af et stofnummer fra 1: 2x"},
      {{"--epsg", "-1", "a.kld"},
       "--epsg kender koderne for UTM-zonerne 25828\xE2\x80\x93"
       "25837, "
       "32601\xE2\x80\x93"
       "32660, 32701\xE2\x80\x93"
       "32760, ikke -1"},
      {{"--epsg", "4326", "a.kld"},
       "--epsg kender koderne for UTM-zonerne 25828\xE2\x80\x93"
       "25837, "
       "32601\xE2\x80\x93"
       "32660, 32701\xE2\x80\x93"
       "32760, ikke 4326"},
      {{"--epsg=123456", "a.kld"},
       "--epsg kender koderne for UTM-zonerne 25828\xE2\x80\x93"
       "25837, "
       "32601\xE2\x80\x93"
       "32660, 32701\xE2\x80\x93"
       "32760, ikke 123456"},
      {{"--csv", "", "a.kld"}, "valget --csv har et tomt filnavn"},
      {{"  "}, "datafilens navn er tomt"},
      {{"--svg", "a.svg", "--svg", "b.svg", "f.kld"},
       "valget --svg er givet to gange"},
      {{"--stof=1", "f.kld", "--stof", "1"}, "valget --stof er givet to gange"},
      {{"--csv=", "a.kld"}, "valget --csv har et tomt filnavn"},
      {{"--stof=", "a.kld"},
       "--stof skal efterf\xC3\xB8lges af et stofnummer fra 1: "},
      {{"--kort=3", "a.kld"}, "ukendt valg: --kort=3"},
      {{"-x.kld"}, "ukendt valg: -x.kld"},
      {{"--help=ja", "a.kld"}, "valget --help tager ingen v\xC3\xA6rdi"},
      {{"a.kld", "--", "--svg"},
       "kun \xC3\xA9n datafil, ikke ogs\xC3\xA5 --svg"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(parse_command_line(c.args).fault, c.fault) << c.fault;
  }
}

TEST(CommandLine, HelpAndVersionWin) {
  // The range's type is deduced from the first element, which therefore names its type; the bare
  // braces after it convert to that.
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{"--help"},
        {"-h"},
        {"-h", "--svg"},
        {"a.kld", "--stof", "0", "--help"}}) {
    const auto p = parse_command_line(args);
    EXPECT_TRUE(p.options.help) << args[0];
    // Help also clears faults met before it: --stof 0 is a fault by itself, yet not when --help
    // follows.
    EXPECT_EQ(p.fault, "") << args[0];
  }
  EXPECT_TRUE(parse_command_line({"--version", "--kort"}).options.version);
  EXPECT_EQ(parse_command_line({"--version", "--kort"}).fault, "");
}

// Only the last extension is replaced, so a.b.KLD gives a.b.svg. A dot in a folder name or at the
// start of the file name begins no extension, and there the new one is appended.
TEST(CommandLine, NamesBesideAFile) {
  EXPECT_EQ(name_beside("punkter.kld", ".svg"), "punkter.svg");
  EXPECT_EQ(name_beside("C:\\data\\a.b.KLD", ".svg"), "C:\\data\\a.b.svg");
  EXPECT_EQ(name_beside("data.d/kilder", ".svg"), "data.d/kilder.svg");
  EXPECT_EQ(name_beside("dir/.kld", ".svg"), "dir/.kld.svg");
  EXPECT_EQ(name_beside("K\xC3\xA6r.kld", ".svg"), "K\xC3\xA6r.svg");
  EXPECT_EQ(name_beside("ud/kilder.csv", ".csvt"), "ud/kilder.csvt");
  EXPECT_EQ(name_beside("kilder", ".prj"), "kilder.prj");
}

// The suffix goes before the last extension, which keeps its case. Names without one, by the same
// rules as for name_beside, get the suffix at their end.
TEST(CommandLine, NamesWithASuffixBeforeTheExtension) {
  const struct {
    const char *path;
    const char *name;
  } names[] = {
      {"punkter.geojson", "punkter_tyngdepunkter.geojson"},
      {"C:\\data\\a.b.CSV", "C:\\data\\a.b_tyngdepunkter.CSV"},
      {"data.d/kilder", "data.d/kilder_tyngdepunkter"},
      {"dir/.csv", "dir/.csv_tyngdepunkter"},
  };
  for (const auto &n : names) {
    EXPECT_EQ(name_with_suffix(n.path, "_tyngdepunkter"), n.name) << n.path;
  }
}

} // namespace
