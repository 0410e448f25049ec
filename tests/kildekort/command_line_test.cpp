// kildekort's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kildekort/command_line.h"

namespace {

using kildekort::parse_command_line;
using kildekort::svg_name_beside;

// No --svg is given, so the map's name is worked out from the data file's: punkter.kld becomes
// punkter.svg. The GeoJSON and CSV names have no such default and stay empty optionals.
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

// The data file comes last, so each option has to take its value with it; a k.svg left over would
// count as a second data file. substance_given records that --stof was typed, which the number
// alone cannot show when it is 1.
TEST(CommandLine, EveryOption) {
  const auto p =
      parse_command_line({"--svg", "k.svg", "--geojson", "k.json", "--csv",
                          "k.csv", "--stof", "3", "--epsg", "4326", "a.kld"});
  EXPECT_EQ(p.fault, "");
  EXPECT_EQ(p.options.svg_file, "k.svg");
  EXPECT_EQ(p.options.geojson_file, "k.json");
  EXPECT_EQ(p.options.csv_file, "k.csv");
  EXPECT_EQ(p.options.substance, 3U);
  EXPECT_TRUE(p.options.substance_given);
  EXPECT_EQ(p.options.epsg, 4326U);
}

// Messages are compared whole, as UTF-8 bytes. A hex escape takes in every hex digit after it, so
// split the literal if the next letter is a to f.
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
       "--epsg skal efterf\xC3\xB8lges af en "
       "EPSG-kode (et positivt heltal): -1"},
      {{"--csv", "", "a.kld"}, "valget --csv har et tomt filnavn"},
      {{"  "}, "datafilens navn er tomt"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(parse_command_line(c.args).fault, c.fault) << c.fault;
  }
}

// --help needs no data file, and --version hides the fault that --kort gives in the cases above.
TEST(CommandLine, HelpAndVersionWin) {
  EXPECT_TRUE(parse_command_line({"--help"}).options.help);
  EXPECT_EQ(parse_command_line({"--help"}).fault, "");
  EXPECT_TRUE(parse_command_line({"--version", "--kort"}).options.version);
  EXPECT_EQ(parse_command_line({"--version", "--kort"}).fault, "");
}

TEST(CommandLine, MapBesideTheDataFile) {
  EXPECT_EQ(svg_name_beside("punkter.kld"), "punkter.svg");
  EXPECT_EQ(svg_name_beside("C:\\data\\a.b.KLD"), "C:\\data\\a.b.svg");
  EXPECT_EQ(svg_name_beside("data.d/kilder"), "data.d/kilder.svg");
  EXPECT_EQ(svg_name_beside("dir/.kld"), "dir/.kld.svg");
  EXPECT_EQ(svg_name_beside("K\xC3\xA6r.kld"), "K\xC3\xA6r.svg");
}

} // namespace
