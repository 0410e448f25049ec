// The centres' marks on the map.
#include "kildekort/map/centre_marks.h"

#include "kildekort/map/font_metrics.h"
#include "kildekort/map/svg_elements.h"

namespace kildekort {

// Appends a centre's mark to the caller's string as SVG, and separately works out the box that
// mark covers. The numbered mark's dot size, label offset and font are written out in both places,
// so a change to the drawing needs the same change in centre_box.
void append_cross(std::string &out, double px, double py) {
  // The same path twice: the one drawn last, k, lies on top.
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

void append_centre_mark(std::string &out, std::size_t substance, double px,
                        double py) {
  out += "<circle class=\"a\"";
  append_attribute(out, "cx", px);
  append_attribute(out, "cy", py);
  out += " r=\"4\"/>\n";
  const std::string number = std::to_string(substance);
  append_label(out, number, text_width(number, Font::bold), px + 6.0, py - 5.0,
               Anchor::start, "at");
}

Box centre_box(std::size_t substance, bool chosen, double px, double py) {
  if (chosen) {
    return box_of(px - cross_arm, py - cross_arm, px + cross_arm,
                  py + cross_arm);
  }
  // Substance 12 is 15.4 wide, so the box ends at px + 22.4, a pixel past its label.
  return box_of(px - 5.0, py - 16.0,
                px + 7.0 + text_width(std::to_string(substance), Font::bold),
                py + 5.0);
}

} // namespace kildekort
