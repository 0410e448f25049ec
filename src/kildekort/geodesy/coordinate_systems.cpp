// The catalogue of coordinate systems kildekort knows, by EPSG code.
#include "kildekort/geodesy/coordinate_systems.h"

#include <array>

namespace kildekort {
namespace {

// A run of consecutive EPSG codes, one per zone, on one datum and hemisphere.
struct CodeRange {
  unsigned first_code; // the code of first_zone
  int first_zone;
  int last_zone;
  Hemisphere hemisphere;
  const GeodeticDatum *datum;

  // Codes and zones rise in step, both ends included: 25828 + (37 - 28) = 25837.
  unsigned last_code() const {
    return first_code + static_cast<unsigned>(last_zone - first_zone);
  }
};

// The lookup and the text of known codes both read this table, so a new row reaches both. The rows
// must not overlap, since the lookup takes the first match, and their order is the order shown to
// the user.
constexpr std::array<CodeRange, 3> code_ranges{{
    {25828, 28, 37, Hemisphere::north, &etrs89_datum},
    {32601, 1, 60, Hemisphere::north, &wgs84_datum},
    {32701, 1, 60, Hemisphere::south, &wgs84_datum},
}};

constexpr std::string_view en_dash = "\xE2\x80\x93";

} // namespace

std::optional<CoordinateSystem> find_coordinate_system(unsigned code) {
  for (const CodeRange &range : code_ranges) {
    // The lower bound must hold before the subtraction below, which is unsigned and would wrap for
    // a smaller code.
    if (code >= range.first_code && code <= range.last_code()) {
      // For 32733 the third row matches: 1 + (32733 - 32701) = 33, on the southern hemisphere.
      const int zone =
          range.first_zone + static_cast<int>(code - range.first_code);
      return CoordinateSystem{code, range.datum, {zone, range.hemisphere}};
    }
  }
  return std::nullopt;
}

bool is_known_coordinate_system(unsigned code) {
  return find_coordinate_system(code).has_value();
}

std::string coordinate_system_name(const CoordinateSystem &system) {
  // The datum is dereferenced unchecked, so a CoordinateSystem built elsewhere must have it set
  // too.
  std::string name{system.datum->name};
  name += " / UTM zone ";
  name += std::to_string(system.zone.number);
  name += system.zone.hemisphere == Hemisphere::north ? 'N' : 'S';
  return name;
}

std::string coordinate_system_name_and_code(const CoordinateSystem &system) {
  return coordinate_system_name(system) +
         " (EPSG:" + std::to_string(system.code) + ")";
}

std::string known_code_ranges() {
  std::string text;
  for (const CodeRange &range : code_ranges) {
    // The text is empty only before the first range, so the comma falls between ranges and not at
    // either end.
    if (!text.empty()) {
      text += ", ";
    }
    text += std::to_string(range.first_code);
    text += en_dash;
    text += std::to_string(range.last_code());
  }
  return text;
}

} // namespace kildekort
