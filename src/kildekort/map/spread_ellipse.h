// The chosen substance's standard deviational ellipse on the map: dashed,
// about its centre, under the sources' marks; a circle where its axes are
// one, and the line its emission lies on where it lies on one line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kildekort/map/map_centres.h"
#include "kildekort/map/map_view.h"
#include "kildekort/model/spread.h"

namespace kildekort {

enum class EllipseShape : std::uint8_t { none, ellipse, circle, line };

// The ellipse in ground coordinates: the long semi-axis along the bearing
// rotation (degrees clockwise from the grid's north), the short one across
// it; for a line the short one is 0, for a circle the rotation is 0.
struct MapEllipse {
  EllipseShape shape{EllipseShape::none};
  double x{0.0}; // the centre (m)
  double y{0.0};
  double long_semi_axis{0.0};  // m
  double short_semi_axis{0.0}; // m
  double rotation{0.0};        // degrees
  // The least box that holds it: centre ± its half-widths,
  // √(a² sin² R + b² cos² R) east-west and √(a² cos² R + b² sin² R)
  // north-south.
  GroundBox box() const;
};

// The chosen substance's ellipse (its spread at substance - 1): where its
// centre is drawn and the spread is an ellipse, a circle or a line, of
// finite size, whose box lies near the sources by the rule that draws a
// centre (map_centres.h); else none.
MapEllipse map_ellipse(const GroundBox &sources, const MapCentres &centres,
                       const std::vector<SubstanceSpread> &spreads);

// The ellipse in the view: an SVG ellipse of x-radius the short semi-axis
// and y-radius the long one, turned clockwise by the rotation about its
// centre (on the page, as on the ground, clockwise from up); a circle
// unturned; a line from end to end.
void append_map_ellipse(std::string &out, const MapEllipse &e,
                        const MapView &v);

// The key's symbol of the shape, its middle at (px, py).
void append_ellipse_symbol(std::string &out, EllipseShape shape, double px,
                           double py);

} // namespace kildekort
