// A zone of the Universal Transverse Mercator projection: its meridian and
// its false origin.
#pragma once

namespace kildekort {

enum class Hemisphere { north, south };

// One of the 60 zones of 6 degrees of longitude, for one hemisphere.
struct UtmZone {
  int number;            // 1 to 60, eastwards from 180 degrees west
  Hemisphere hemisphere; // which side of the equator the northings measure
};

// The scale on the central meridian, and the easting given to it, in metres.
inline constexpr double utm_scale_factor = 0.9996;
inline constexpr double utm_false_easting = 500000.0;

// How far from the central meridian's easting, and from the equator's
// northing, a grid point may lie for the inverse to hold (utm_inverse.h):
// PROJ's cs2cs answers out to 16 697 653.55 m east and west at every
// northing, and agrees with the inverse there to 1E-11 degrees; the easting
// stops 650 m short of that, the northing at the half meridian's length
// twice over, as far as it was compared.
inline constexpr double most_easting_offset = 16697000.0;
inline constexpr double most_northing_offset = 20000000.0;

// The zone's central meridian in degrees east (6 * number - 183).
//   zone 1 -> -177, zone 30 -> -3, zone 32 -> 9, zone 60 -> 177
constexpr int central_meridian(UtmZone zone) { return 6 * zone.number - 183; }

// The northing of the equator in metres: 0 in the north, 10 000 000 in the
// south, where northings would otherwise be negative.
//   32N -> 0, 33S -> 10000000
constexpr double false_northing(UtmZone zone) {
  return zone.hemisphere == Hemisphere::north ? 0.0 : 10000000.0;
}

} // namespace kildekort
