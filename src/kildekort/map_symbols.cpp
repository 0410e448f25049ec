// The map's symbols.
#include "kildekort/map_symbols.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "kildekort/checked_chars.h"

namespace kildekort {

// Fixed notation keeps exponents out of the numbers, however large or small the value.
void append_pixels(std::string &out, double value) {
  append_chars(out, value, std::chars_format::fixed, 1);
}

void append_point(std::string &out, double x, double y) {
  append_pixels(out, x);
  out += ' ';
  append_pixels(out, y);
}

// The leading blank lets calls follow one another straight after a tag's name. name is written
// unescaped.
void append_attribute(std::string &out, const char *name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  append_pixels(out, value);
  out += '"';
}

// The order of the rules matters: .h stands after .at and .kt, so in a halo of class "at h" its
// white fill wins while the bold weight stays, and both texts are equally wide. .kb is 3 pixels
// wider than .k, which leaves 1.5 pixels of white on either side of the cross's arms. The font
// sizes are those the widths in text_width are meant for.
const char *const map_style =
    "<style>\n"
    "text { font-family: sans-serif; font-size: 11px; fill: #222222 }\n"
    ".t { font-size: 16px; font-weight: bold }\n"
    ".tk { font-size: 10px; fill: #444444 }\n"
    ".p { fill: #3a6fb5; fill-opacity: 0.55; stroke: #1d3f6e; stroke-width: 1 "
    "}\n"
    ".n { fill: #d9534f; fill-opacity: 0.35; stroke: #a12622; stroke-width: "
    "1.5; stroke-dasharray: 3 2 }\n"
    ".z { fill: none; stroke: #1d3f6e; stroke-width: 1.2 }\n"
    ".u { fill: none; stroke: #8c8c8c; stroke-width: 1.2 }\n"
    ".a { fill: #2e8b3e; stroke: white; stroke-width: 1 }\n"
    ".at { fill: #2e8b3e; font-weight: bold }\n"
    ".k { stroke: #e00000; stroke-width: 3 }\n"
    ".kb { stroke: white; stroke-width: 6 }\n"
    ".kt { fill: #b00000; font-weight: bold }\n"
    ".h { fill: white; stroke: white; stroke-width: 3; stroke-linejoin: round "
    "}\n"
    ".s { stroke: #222222; stroke-width: 2; fill: none }\n"
    ".f { fill: none; stroke: #555555; stroke-width: 1 }\n"
    ".g { stroke: #555555; stroke-width: 1 }\n"
    "</style>\n";

// Counts the bytes that do not continue a UTF-8 character (10xxxxxx), so "tæt" is 4 bytes but 3
// characters, 21 pixels in plain. In escaped text an entity counts by its written characters.
double text_width(std::string_view utf8, Font font) {
  const auto characters =
      static_cast<double>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      }));
  switch (font) {
  case Font::plain:
    return characters * 7.0;
  case Font::bold:
    return characters * 7.7;
  case Font::title:
    return characters * 11.0;
  case Font::tick:
    return characters * 6.5;
  }
  return 0.0;
}

MarkKind mark_kind(std::optional<float> q) {
  // Tested first: a NaN is neither above nor below 0 and would pass for a zero.
  if (!q || !std::isfinite(*q)) {
    return MarkKind::missing;
  }
  return *q > 0.0F ? MarkKind::positive
                   : (*q < 0.0F ? MarkKind::negative : MarkKind::zero);
}

double mark_radius(std::optional<float> q, double largest) {
  const MarkKind kind = mark_kind(q);
  if (kind == MarkKind::zero || kind == MarkKind::missing) {
    return 3.0;
  }
  // Here q is finite and not 0; largest must be above 0. With largest 100, a value of 25 gives 18
  // * sqrt(0.25) = 9 pixels, and one below 1/144 of the largest gets the least radius, 1.5.
  return std::max(1.5, largest_radius * std::sqrt(std::fabs(*q) / largest));
}

void append_source_mark(std::string &out, MarkKind kind, double px, double py,
                        double radius) {
  // The square has a fixed size and ignores radius; half its side is taken off to centre it on the
  // point.
  if (kind == MarkKind::missing) {
    out += "<rect class=\"u\"";
    append_attribute(out, "x", px - 2.5);
    append_attribute(out, "y", py - 2.5);
    out += " width=\"5\" height=\"5\"/>\n";
    return;
  }
  out += "<circle class=\"";
  out += kind == MarkKind::positive ? 'p'
                                    : (kind == MarkKind::negative ? 'n' : 'z');
  out += '"';
  append_attribute(out, "cx", px);
  append_attribute(out, "cy", py);
  append_attribute(out, "r", radius);
  out += "/>\n";
}

void append_cross(std::string &out, double px, double py) {
  // SVG paints later elements over earlier ones, so the white outline comes first. At (100, 50)
  // both paths read M 86.0 50.0 H 114.0 M 100.0 36.0 V 64.0.
  for (const char *cls : {"kb", "k"}) {
    out += "<path class=\"";
    out += cls;
    out += "\" d=\"M ";
    append_point(out, px - cross_arm, py);
    out += " H ";
    append_pixels(out, px + cross_arm);
    out += " M ";
    append_point(out, px, py - cross_arm);
    out += " V ";
    append_pixels(out, py + cross_arm);
    out += "\"/>\n";
  }
}

Box cross_box(double px, double py) {
  return box_of(px - cross_arm, py - cross_arm, px + cross_arm, py + cross_arm);
}

void append_centre_mark(std::string &out, std::size_t substance, double px,
                        double py) {
  out += "<circle class=\"a\"";
  append_attribute(out, "cx", px);
  append_attribute(out, "cy", py);
  out += " r=\"4\"/>\n";
  append_label(out, std::to_string(substance), px + 6.0, py - 5.0,
               Anchor::start, "at");
}

// Must follow the offsets in append_centre_mark: the dot with its stroke reaches 4.5 pixels, and
// the number stands on a baseline 5 above the centre, with 11 pixels of height over it. Substance
// 12 at (100, 50) covers x 95 to 122.4 and y 34 to 55.
Box centre_mark_box(std::size_t substance, double px, double py) {
  return box_of(px - 5.0, py - 16.0,
                px + 7.0 + text_width(std::to_string(substance), Font::bold),
                py + 5.0);
}

void append_text(std::string &out, std::string_view text, double x, double y,
                 Anchor anchor, std::string_view cls) {
  out += "<text";
  if (!cls.empty()) {
    out += " class=\"";
    out += cls;
    out += '"';
  }
  append_attribute(out, "x", x);
  append_attribute(out, "y", y);
  // Nothing is written for a start anchor, which is SVG's default.
  if (anchor == Anchor::end) {
    out += " text-anchor=\"end\"";
  }
  out += '>';
  out += text;
  out += "</text>\n";
}

// The halo keeps the label's own class beside h, so that its letters match those drawn over it:
// "at" gives "at h" and then "at", an empty class "h" and then none.
void append_label(std::string &out, std::string_view text, double x, double y,
                  Anchor anchor, std::string_view cls) {
  const std::string halo = cls.empty() ? "h" : std::string{cls} + " h";
  append_text(out, text, x, y, anchor, halo);
  append_text(out, text, x, y, anchor, cls);
}

} // namespace kildekort
