// Whether a file's coordinates can be what it claims.
#include "kildekort/read/coordinate_checks.h"

#include <cmath>

#include "kildekort/geodesy/utm_inverse.h"
#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

// Gathers evidence about a file's coordinates source by source, then words it as warnings. Each
// call of add narrows the flags that hold for the whole file and puts the source in at most one of
// three findings. write reads these totals, so it belongs after the last add; a flag that still
// holds there replaces the findings.
bool within(double v, double low, double high) { return low <= v && v <= high; }

// An easting with a zone's number before its last six digits:
// 32575123.45 -> zone 32.
bool has_zone_prefix(double x) {
  // The range leaves two digits before the last six: 61500000 gives 61, above 60, and so has no
  // prefix.
  if (x < 1e7 || x >= 1e8) {
    return false;
  }
  const double zone = std::floor(x / 1e6);
  return within(zone, 10.0, 60.0);
}

} // namespace

// How many sources a warning for the whole file concerns: those with a
// place.
std::string CoordinateChecks::all_of() const {
  // sources_ leaves out unplaced sources, so the text must say so: 5 placed and 1 unplaced give
  // "alle 5 kilder med endelige koordinater".
  const std::string placed = unplaced_ == 0 ? "" : " med endelige koordinater";
  return sources_ == 1
             ? " (den ene kilde" + placed + ")"
             : " (alle " + std::to_string(sources_) + " kilder" + placed + ")";
}

void CoordinateChecks::Found::add(std::uint64_t line, std::uint64_t source,
                                  double x, double y) {
  // Counted even when no longer kept, since write_found needs the full number.
  ++sources;
  if (first.size() < LayoutWarnings::shown) {
    std::string place = " (x ";
    append_shortest(place, x);
    place += ", y ";
    append_shortest(place, y);
    place += ")";
    first.push_back({line, source, std::move(place)});
  }
}

void CoordinateChecks::add(std::uint64_t line, std::uint64_t source, double x,
                           double y) {
  if (sources_ == 0) {
    first_line_ = line;
    first_source_ = source;
  }
  ++sources_;
  // The flags start true, and one source that does not fit clears its flag for good.
  degrees_ = degrees_ && std::fabs(x) <= 180.0 && std::fabs(y) <= 90.0;
  kilometres_ =
      kilometres_ && within(x, 100.0, 1000.0) && within(y, 0.0, 10000.0);
  swapped_ = swapped_ && within(x, 1e6, 1e7) && within(y, 1e5, 1e6);
  small_y_ = small_y_ && y < 10000.0;
  Found *found = nullptr;
  // Tested first, because an easting such as 32575123.45 also lies outside 0 to 1E6 and would
  // otherwise get a less telling warning.
  if (has_zone_prefix(x)) {
    found = &zone_prefix_;
  } else if (!in_projection_domain(x, y, system_.zone)) {
    found = &unprojectable_;
  } else if (!within(x, 0.0, 1e6) || !within(y, 0.0, 1e7)) {
    found = &outside_;
  }
  if (found != nullptr) {
    found->add(line, source, x, y);
  }
}

void CoordinateChecks::write_found(LayoutWarnings &warnings, const Found &found,
                                   const char *text) const {
  if (found.sources == 0) {
    return;
  }
  if (found.sources == sources_) {
    warnings.note(first_line_, first_source_, std::string{text} + all_of());
    return;
  }
  for (const Kept &k : found.first) {
    warnings.note(k.line, k.source, text + k.place);
  }
  // The sources counted but not kept: 7 found and 3 kept leave 4.
  warnings.more_notes(found.sources - found.first.size());
}

void CoordinateChecks::write(LayoutWarnings &warnings) const {
  if (sources_ == 0) {
    return;
  }
  // The order matters where two flags hold: sources all at x 150, y 50 fit both degrees and
  // kilometres, and are called degrees.
  const char *whole_file = degrees_      ? "ligner l\xC3\xA6ngde og bredde i "
                                           "grader, ikke meter"
                           : kilometres_ ? "ligner kilometer, ikke meter"
                           : swapped_    ? "x og y ser ombyttede ud"
                                         : nullptr;
  if (whole_file != nullptr) {
    warnings.note(first_line_, first_source_,
                  std::string{whole_file} + all_of());
    return;
  }
  write_found(warnings, zone_prefix_, "zonenummer foran x?");
  write_found(warnings, unprojectable_,
              "kan ikke omregnes til l\xC3\xA6ngde og bredde");
  write_found(warnings, outside_, "uden for zonen");
  const bool none = zone_prefix_.sources == 0 && unprojectable_.sources == 0 &&
                    outside_.sources == 0;
  // With none true no y is negative, as such a source would be in one of the findings.
  if (none && small_y_ && system_.zone.hemisphere == Hemisphere::north) {
    warnings.note(first_line_, first_source_,
                  "alle y under 10 km: decimalkomma?" + all_of());
  }
}

} // namespace kildekort
