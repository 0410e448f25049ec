// The SVG elements the map is made of: numbers of pixels, attributes, texts
// and labels with a white halo.
#pragma once

#include <string>
#include <string_view>

namespace kildekort {

// Appends a number of pixels with one decimal: 12.25 -> "12.2".
void append_pixels(std::string &out, double value);
// Appends a point's two coordinates in pixels, a blank between them:
// (12.25, 3) -> "12.2 3.0".
void append_point(std::string &out, double x, double y);
// Appends ` name="value"` with value in pixels.
void append_attribute(std::string &out, const char *name, double value);

// A text (XML-escaped) at (x, y), its baseline; cls is its class, or
// empty. The two anchors the map uses: its start or its end at x.
enum class Anchor { start, end };
void append_text(std::string &out, std::string_view text, double x, double y,
                 Anchor anchor, std::string_view cls);
// A label on the map (text XML-escaped, width pixels wide as drawn): the
// text drawn over a white halo of itself and over a white box of the room
// it takes, so that it reads over any mark and no line runs through it.
void append_label(std::string &out, std::string_view text, double width,
                  double x, double y, Anchor anchor, std::string_view cls);

} // namespace kildekort
