// The symbols of the map and its legend as SVG elements: the style sheet,
// the sources' marks, the centres' cross and numbered marks, and labels
// with a white halo; with the boxes they cover on the page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kildekort/map_occupancy.h"

namespace kildekort {

// Appends a number of pixels with one decimal: 12.25 -> "12.2".
void append_pixels(std::string &out, double value);
// Appends a point's two coordinates in pixels, a blank between them:
// (12.25, 3) -> "12.2 3.0".
void append_point(std::string &out, double x, double y);
// Appends ` name="value"` with value in pixels.
void append_attribute(std::string &out, const char *name, double value);

// The classes of the map's elements, and their look.
extern const char *const map_style;

// How wide a text is drawn, a generous estimate from its characters.
enum class Font {
  plain, // 11 pixels
  bold,  // 11 pixels, bold
  title, // 16 pixels, bold
  tick,  // 10 pixels
};
double text_width(std::string_view utf8, Font font);

// A source's mark by its emission of the chosen substance: a blue circle
// (positive), a red dashed one (negative), a small hollow ring (zero), a
// small grey square (no value, or one that is not finite).
enum class MarkKind { positive, negative, zero, missing };
MarkKind mark_kind(std::optional<float> q);

inline constexpr double largest_radius = 18.0;
// A circle's radius, its area in proportion to the emission's size, the
// largest size given largest_radius, at least 1.5 pixels; 3 pixels for a
// ring or a square.
double mark_radius(std::optional<float> q, double largest);
void append_source_mark(std::string &out, MarkKind kind, double px, double py,
                        double radius);

// The chosen substance's centre: a red cross on a white outline.
inline constexpr double cross_arm = 14.0;
void append_cross(std::string &out, double px, double py);
Box cross_box(double px, double py);

// Another substance's centre: a green dot with its number above right.
void append_centre_mark(std::string &out, std::size_t substance, double px,
                        double py);
Box centre_mark_box(std::size_t substance, double px, double py);

// A text (XML-escaped) at (x, y), its baseline; cls is its class, or
// empty.
enum class Anchor { start, end };
void append_text(std::string &out, std::string_view text, double x, double y,
                 Anchor anchor, std::string_view cls);
// A label on the map: the text drawn over a white halo of itself, so that
// it reads over any mark.
void append_label(std::string &out, std::string_view text, double x, double y,
                  Anchor anchor, std::string_view cls);

} // namespace kildekort
