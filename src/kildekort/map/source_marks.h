// The sources' marks on the map, by their emission of the chosen substance:
// a blue circle (positive), a red dashed one (negative), a small hollow ring
// (zero), a small grey square (no value, or one that is not finite); with
// the boxes they cover on the page.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kildekort/map/map_view.h"
#include "kildekort/map/occupancy.h"
#include "kildekort/model/source_model.h"

namespace kildekort {

enum class MarkKind { positive, negative, zero, missing };
MarkKind mark_kind(std::optional<double> q);

inline constexpr double largest_radius = 18.0;
// A circle's radius, its area in proportion to the emission's size, the
// largest size given largest_radius, at least 1.5 pixels; 3 pixels for a
// ring or a square.
double mark_radius(std::optional<double> q, double largest);
void append_source_mark(std::string &out, MarkKind kind, double px, double py,
                        double radius);

// The placed sources' marks, sized by the chosen substance's emission.
struct SourceMarks {
  const SourceModel &model;
  std::size_t substance;
  double largest{0.0};              // the largest finite emission's size
  std::vector<std::uint32_t> order; // the placed sources, largest mark first
  std::array<bool, 4> kinds{};      // the kinds of mark among them
  // Every source's emission and mark radius, found once: an emission is
  // found by a walk over its source's runs. NaN where the file gives none.
  std::vector<double> emissions;
  std::vector<double> radii;

  // None where the file gives none, or NaN: the marks of both are alike.
  std::optional<double> emission(std::size_t i) const {
    return std::isnan(emissions[i]) ? std::nullopt
                                    : std::optional<double>{emissions[i]};
  }
  double radius(std::size_t i) const { return radii[i]; }
  double px(const MapView &v, std::size_t i) const {
    return v.pixel_x(model.source(i).file_x);
  }
  double py(const MapView &v, std::size_t i) const {
    return v.pixel_y(model.source(i).file_y);
  }
  // The box source i's mark covers in the view.
  Box box(const MapView &v, std::size_t i) const {
    const double r = radius(i);
    return box_of(px(v, i) - r, py(v, i) - r, px(v, i) + r, py(v, i) + r);
  }
};

SourceMarks source_marks(const SourceModel &model, std::size_t substance);

} // namespace kildekort
