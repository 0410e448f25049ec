// Whether a file's coordinates can be what it claims, eastings and
// northings in metres of a UTM zone: the mistakes a modeller's file makes
// (degrees, kilometres, swapped axes, the zone's number before the easting,
// a decimal comma), as warnings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/read/layout_warnings.h"

namespace kildekort {

class CoordinateChecks {
public:
  explicit CoordinateChecks(const CoordinateSystem &system) : system_(system) {}

  // A source with finite coordinates, x the easting and y the northing as
  // the file writes them, its record A on line.
  void add(std::uint64_t line, std::uint64_t source, double x, double y);
  // A source whose coordinates are not finite: it has no place to check, and
  // a warning for the whole file says so.
  void add_unplaced() { ++unplaced_; }

  // The warnings, the first rule that fits: for the whole file one line of
  //   "ligner længde og bredde i grader, ikke meter" (every |x| <= 180 and
  //   |y| <= 90), else "ligner kilometer, ikke meter" (every x within
  //   100-1000 and y within 0-10000), else "x og y ser ombyttede ud" (every
  //   x within 1E6-1E7 and y within 1E5-1E6);
  // else per source "zonenummer foran x?" (an x of 1E7 or more whose digits
  // before the last six are 10-60), "kan ikke omregnes til længde og bredde"
  // (beyond the projection's domain, utm_inverse.h), "uden for zonen" (x
  // outside 0-1E6 or y outside 0-1E7), each one line for the file when every
  // source has it; else, in a northern zone, "alle y under 10 km:
  // decimalkomma?" when every y is below 10 000.
  //   linje 7 (kilde 1): ligner kilometer, ikke meter (alle 5 kilder)
  //   linje 10 (kilde 2): uden for zonen (x -75000, y 6223456.7)
  void write(LayoutWarnings &warnings) const;

private:
  // A source one rule finds: its record's line, its number and its place
  // as the warning shows it.
  struct Kept {
    std::uint64_t line;
    std::uint64_t source;
    std::string place; // " (x 575123.45, y 6223456.7)"
  };
  // The sources one rule finds, the first few kept.
  struct Found {
    std::uint64_t sources{0};
    std::vector<Kept> first;
    void add(std::uint64_t line, std::uint64_t source, double x, double y);
  };
  void write_found(LayoutWarnings &warnings, const Found &found,
                   const char *text) const;
  std::string all_of() const;

  CoordinateSystem system_;
  std::uint64_t sources_{0};
  std::uint64_t unplaced_{0};
  std::uint64_t first_line_{0};
  std::uint64_t first_source_{0};
  bool degrees_{true};
  bool kilometres_{true};
  bool swapped_{true};
  bool small_y_{true};
  Found zone_prefix_;
  Found unprojectable_;
  Found outside_;
};

} // namespace kildekort
