// The standard-distance circles and the deviational ellipses as rings.
#include "kildekort/gis/spread_polygons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kildekort {
namespace {

constexpr std::size_t fewest_vertices = 72;
// The count of a semi-axis of 20 000 km.
constexpr std::size_t most_vertices = 9935;
constexpr double greatest_chord_gap = 1.0; // m

bool finite_centre(const SubstanceCentre &c) {
  return std::isfinite(c.x) && std::isfinite(c.y);
}

// The ellipse with the decimals of its ring; none where its ring cannot be
// written.
std::optional<SpreadEllipse> with_ring(SpreadEllipse e) {
  const std::optional<int> decimals =
      ring_decimals(e.short_semi_axis, ring_vertex_count(e.long_semi_axis));
  if (!decimals) {
    return std::nullopt;
  }
  e.decimals = *decimals;
  return e;
}

} // namespace

std::optional<SpreadEllipse>
standard_distance_circle(const SubstanceCentre &c, const SubstanceSpread &s) {
  if (!s.measured() || !finite_centre(c) || !(s.standard_distance > 0.0) ||
      !std::isfinite(s.standard_distance)) {
    return std::nullopt;
  }
  return with_ring(
      {c.x, c.y, s.standard_distance, s.standard_distance, 0.0, 0});
}

std::optional<SpreadEllipse> deviational_ellipse(const SubstanceCentre &c,
                                                 const SubstanceSpread &s) {
  if ((s.state != SpreadState::ellipse && s.state != SpreadState::circle) ||
      !finite_centre(c) || !std::isfinite(s.long_semi_axis) ||
      !std::isfinite(s.short_semi_axis)) {
    return std::nullopt;
  }
  return with_ring(
      {c.x, c.y, s.long_semi_axis, s.short_semi_axis, s.rotation, 0});
}

std::size_t ring_vertex_count(double long_semi_axis) {
  if (!(long_semi_axis > greatest_chord_gap)) {
    return fewest_vertices;
  }
  // Half the angle of a chord whose middle lies greatest_chord_gap inside
  // a circle of that radius (a·(1 − cos θ) = 1 m): a full turn takes π / θ
  // such chords.
  const double step = std::acos(1.0 - greatest_chord_gap / long_semi_axis);
  const double count = std::ceil(std::numbers::pi / step);
  if (!(count < static_cast<double>(most_vertices))) {
    return most_vertices;
  }
  return std::max(fewest_vertices, static_cast<std::size_t>(count));
}

std::optional<int> ring_decimals(double short_semi_axis, std::size_t count) {
  constexpr int least_decimals = 3;
  constexpr int most_decimals = 8;
  constexpr double steps = 10.0; // of a decimal in the least step
  // Subtle: 2π/N for the sine of the step, the same on every platform:
  // they differ by 0.13 % at most for N ≥ 72.
  const double least_step =
      short_semi_axis * 2.0 * std::numbers::pi / static_cast<double>(count);
  double decimal = 1e-3;
  for (int d = least_decimals; d <= most_decimals; ++d, decimal /= 10.0) {
    if (decimal * steps <= least_step) {
      return d;
    }
  }
  return std::nullopt;
}

GridPoint ring_vertex(const SpreadEllipse &e, std::size_t count,
                      std::size_t j) {
  const double t = 2.0 * std::numbers::pi * static_cast<double>(j) /
                   static_cast<double>(count);
  const double r = e.rotation * std::numbers::pi / 180.0;
  const double along = e.long_semi_axis * std::cos(t);
  const double across = e.short_semi_axis * std::sin(t);
  return {e.x + along * std::sin(r) - across * std::cos(r),
          e.y + along * std::cos(r) + across * std::sin(r)};
}

} // namespace kildekort
