// kildekort's geodesy against PROJ and GDAL: the projection's inverse against
// cs2cs on a grid over each of several zones, and the WKT of every known code
// against gdalsrsinfo's. The tools are for the tests only; their paths come
// from the build (PV_CS2CS, PV_GDALSRSINFO).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/geodesy/utm_inverse.h"
#include "kildekort/geodesy/wkt1.h"
#include "record_file.h"
#include "test_files.h"

namespace {

using namespace kildekort;

// The tool's path, or a failure saying which package brings it.
::testing::AssertionResult tool_found(const std::string &path,
                                      const char *package) {
  if (std::filesystem::is_regular_file(path)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "not found: " << path << " (Debian package " << package << ")";
}

// What the shell command writes on its standard output; a failure when it
// does not end with status 0.
::testing::AssertionResult run_command(const std::string &command,
                                       std::string &output) {
  output.clear();
  FILE *pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return ::testing::AssertionFailure() << "cannot start: " << command;
  }
  char block[4096];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) {
    output.append(block, got);
  }
  const int status = ::pclose(pipe);
  if (status != 0) {
    return ::testing::AssertionFailure()
           << "status " << status << " from: " << command;
  }
  return ::testing::AssertionSuccess();
}

std::string quoted(const std::string &text) { return "'" + text + "'"; }

// Grid points from 500 km west to 500 km east of the central meridian, every
// 50 km, and on it from the equator to about 80 degrees, every 222 km: in the
// south the same distances from the equator.
std::vector<std::pair<double, double>> grid_of(Hemisphere hemisphere) {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i <= 20; ++i) {
    for (int k = 0; k <= 40; ++k) {
      const double from_equator = 222000.0 * k;
      points.emplace_back(50000.0 * i, hemisphere == Hemisphere::north
                                           ? from_equator
                                           : 10000000.0 - from_equator);
    }
  }
  return points;
}

using InverseReference = test_support::RecordFileTest;

TEST_F(InverseReference, AgreesWithCs2csOnGrids) {
  ASSERT_TRUE(tool_found(PV_CS2CS, "proj-bin"));
  for (const unsigned code : {25832U, 32632U, 32733U, 25828U, 32601U, 25837U,
                              32660U, 32701U, 32760U}) {
    SCOPED_TRACE(code);
    const CoordinateSystem system = *find_coordinate_system(code);
    const std::vector<std::pair<double, double>> grid =
        grid_of(system.zone.hemisphere);
    std::string input;
    for (const auto &[easting, northing] : grid) {
      input += std::to_string(easting) + ' ' + std::to_string(northing) + '\n';
    }
    test_files::write_file(path("grid.txt"), input);
    std::string output;
    ASSERT_TRUE(run_command(quoted(PV_CS2CS) +
                                " -f %.12f EPSG:" + std::to_string(code) +
                                " OGC:CRS84 < " + quoted(path("grid.txt")),
                            output));
    std::istringstream lines(output);
    double worst_longitude = 0;
    double worst_latitude = 0;
    for (const auto &[easting, northing] : grid) {
      double longitude = 0;
      double latitude = 0;
      double height = 0;
      ASSERT_TRUE(lines >> longitude >> latitude >> height)
          << easting << " " << northing;
      const GeographicPoint p = utm_to_geographic(
          easting, northing, system.zone, system.datum->ellipsoid);
      // Subtle: either side of 180 degrees is the same meridian.
      const double longitude_error =
          std::abs(std::remainder(p.longitude - longitude, 360.0));
      const double latitude_error = std::abs(p.latitude - latitude);
      EXPECT_LT(longitude_error, 2e-8) << easting << " " << northing;
      EXPECT_LT(latitude_error, 2e-8) << easting << " " << northing;
      worst_longitude = std::max(worst_longitude, longitude_error);
      worst_latitude = std::max(worst_latitude, latitude_error);
    }
    std::printf("EPSG:%u: %zu points, largest difference %.3g degrees in "
                "longitude, %.3g in latitude\n",
                code, grid.size(), worst_longitude, worst_latitude);
  }
}

// gdalsrsinfo's text with the line breaks and the indents that begin its
// lines taken out, as a .prj file holds it.
std::string on_one_line(const std::string &text) {
  std::istringstream lines(text);
  std::string joined;
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos) {
      joined.append(line, start);
    }
  }
  return joined;
}

TEST(Wkt1Reference, EveryKnownCodeAsGdalsrsinfoWritesIt) {
  ASSERT_TRUE(tool_found(PV_GDALSRSINFO, "gdal-bin"));
  int compared = 0;
  for (unsigned code = 25000; code < 33000; ++code) {
    const std::optional<CoordinateSystem> system = find_coordinate_system(code);
    if (!system) {
      continue;
    }
    SCOPED_TRACE(code);
    std::string output;
    ASSERT_TRUE(run_command(quoted(PV_GDALSRSINFO) +
                                " -o wkt1 EPSG:" + std::to_string(code),
                            output));
    EXPECT_EQ(wkt1_text(*system), on_one_line(output));
    ++compared;
  }
  EXPECT_EQ(compared, 130);
}

} // namespace
