// The SVG elements of the map.
#include "kildekort/map/svg_elements.h"

#include "kildekort/map/map_layout.h"
#include "kildekort/text/number_text.h"

namespace kildekort {

void append_pixels(std::string &out, double value) {
  append_fixed(out, value, 1);
}

void append_point(std::string &out, double x, double y) {
  append_pixels(out, x);
  out += ' ';
  append_pixels(out, y);
}

void append_attribute(std::string &out, const char *name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  append_pixels(out, value);
  out += '"';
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
  if (anchor == Anchor::end) {
    out += " text-anchor=\"end\"";
  }
  out += '>';
  out += text;
  out += "</text>\n";
}

void append_label(std::string &out, std::string_view text, double width,
                  double x, double y, Anchor anchor, std::string_view cls) {
  // The box the label takes (map_layout.h), white: the spaces between its
  // words and letters hide what lies under them as the letters' own halo
  // does.
  out += "<rect class=\"h\"";
  append_attribute(out, "x", anchor == Anchor::start ? x : x - width);
  append_attribute(out, "y", y - label_ascent);
  append_attribute(out, "width", width);
  append_attribute(out, "height", label_ascent + label_descent);
  out += "/>\n";
  const std::string halo = cls.empty() ? "h" : std::string{cls} + " h";
  append_text(out, text, x, y, anchor, halo);
  append_text(out, text, x, y, anchor, cls);
}

} // namespace kildekort
