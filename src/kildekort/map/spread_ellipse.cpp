// The chosen substance's ellipse on the map.
#include "kildekort/map/spread_ellipse.h"

#include <cmath>
#include <numbers>

#include "kildekort/map/svg_elements.h"
#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

// The chosen substance's spread is turned into an ellipse in ground metres, then into SVG through
// the view. map_ellipse gathers centre, axes and rotation, and uses box() to test how far the
// shape reaches; whatever fails gives the shape none. The two append functions do not test for
// none and would write an ellipse for it, so the caller has to check the shape first.
constexpr double radians_per_degree = std::numbers::pi / 180.0;

EllipseShape shape_of(SpreadState state) {
  switch (state) {
  case SpreadState::ellipse:
    return EllipseShape::ellipse;
  case SpreadState::circle:
    return EllipseShape::circle;
  case SpreadState::one_line:
    return EllipseShape::line;
  // Any other state of the spread has no shape to draw.
  default:
    return EllipseShape::none;
  }
}

} // namespace

GroundBox MapEllipse::box() const {
  const double s = std::sin(rotation * radians_per_degree);
  const double c = std::cos(rotation * radians_per_degree);
  const double a = long_semi_axis;
  const double b = short_semi_axis;
  // With a = 10, b = 5 and R = 90 the half-widths are 10 east-west and 5 north-south. For a line b
  // is 0, and the box is that of its two ends.
  const double half_x = std::hypot(a * s, b * c);
  const double half_y = std::hypot(a * c, b * s);
  return {true, x - half_x, y - half_y, x + half_x, y + half_y};
}

MapEllipse map_ellipse(const GroundBox &sources, const MapCentres &centres,
                       const std::vector<SubstanceSpread> &spreads) {
  const DrawnCentre *centre = centres.drawn_chosen();
  const std::size_t k = centres.chosen.substance;
  // Substances count from 1, so k equal to the size is still in range.
  if (centre == nullptr || k > spreads.size()) {
    return {};
  }
  const SubstanceSpread &s = spreads[k - 1];
  const MapEllipse e{shape_of(s.state), centre->centre->x, centre->centre->y,
                     s.long_semi_axis,  s.short_semi_axis, s.rotation};
  // Tested before the box is made, as a NaN or an infinite axis would carry over into its corners.
  if (e.shape == EllipseShape::none || !std::isfinite(e.long_semi_axis) ||
      !std::isfinite(e.short_semi_axis) || !std::isfinite(e.rotation)) {
    return {};
  }
  const GroundBox b = e.box();
  // Opposite corners are tested, so an ellipse that reaches too far is left out even though its
  // centre is drawn.
  if (!near_the_sources(sources, b.x0, b.y0) ||
      !near_the_sources(sources, b.x1, b.y1)) {
    return {};
  }
  return e;
}

void append_map_ellipse(std::string &out, const MapEllipse &e,
                        const MapView &v) {
  const double px = v.pixel_x(e.x);
  const double py = v.pixel_y(e.y);
  const double a = e.long_semi_axis * v.scale;
  if (e.shape == EllipseShape::line) {
    // Along the bearing R: on the page (sin R, -cos R) from the centre.
    const double dx = a * std::sin(e.rotation * radians_per_degree);
    // Page y grows downwards, hence the minus: R = 0 gives (0, -a), straight up, and R = 90 gives
    // (a, 0), to the right.
    const double dy = -a * std::cos(e.rotation * radians_per_degree);
    out += "<path class=\"e\" d=\"M ";
    append_point(out, px - dx, py - dy);
    out += " L ";
    append_point(out, px + dx, py + dy);
    out += "\"/>\n";
    return;
  }
  out += "<ellipse class=\"e\"";
  append_attribute(out, "cx", px);
  append_attribute(out, "cy", py);
  // The long axis goes on y because bearing 0 points up. SVG turns clockwise for a positive angle,
  // so the bearing needs no change of sign: 90 lays the long axis east-west.
  append_attribute(out, "rx", e.short_semi_axis * v.scale);
  append_attribute(out, "ry", a);
  if (e.shape == EllipseShape::ellipse) {
    out += " transform=\"rotate(";
    // Finer than the one decimal of pixels: an angle off by 0.05 degrees would move the end of a
    // 300 pixel axis by about a quarter of a pixel.
    append_fixed(out, e.rotation, 2);
    out += ' ';
    append_point(out, px, py);
    out += ")\"";
  }
  out += "/>\n";
}

// Sizes are fixed in pixels and the symbol is never turned, whatever the real axes and rotation; a
// line and an ellipse are both 24 wide, a circle 14.
void append_ellipse_symbol(std::string &out, EllipseShape shape, double px,
                           double py) {
  if (shape == EllipseShape::line) {
    out += "<path class=\"e\" d=\"M ";
    append_point(out, px - 12.0, py);
    // H draws a level line and takes an x alone, so only one number follows.
    out += " H ";
    append_pixels(out, px + 12.0);
    out += "\"/>\n";
    return;
  }
  out += "<ellipse class=\"e\"";
  append_attribute(out, "cx", px);
  append_attribute(out, "cy", py);
  append_attribute(out, "rx", shape == EllipseShape::circle ? 7.0 : 12.0);
  append_attribute(out, "ry", shape == EllipseShape::circle ? 7.0 : 6.0);
  out += "/>\n";
}

} // namespace kildekort
