// The map's scale bar, north arrow, coordinate system and key.
#include "kildekort/map/map_legend.h"

#include <algorithm>
#include <limits>
#include <string>

#include "kildekort/map/centre_marks.h"
#include "kildekort/map/font_metrics.h"
#include "kildekort/map/map_layout.h"
#include "kildekort/map/round_length.h"
#include "kildekort/map/source_marks.h"
#include "kildekort/map/svg_elements.h"
#include "kildekort/text/number_text.h"
#include "kildekort/text/xml_text.h"

namespace kildekort {
namespace {

constexpr double line_height = 18.0; // of a line of the key
constexpr double list_height = 16.0; // of a listed centre's line
constexpr double list_descent = 4.0; // a listed line's baseline above its foot
constexpr double symbol_room = 34.0; // pixels from a symbol to its text

// A line of the key: its symbol's middle at (x + 14, middle), its text
// after it, room pixels from x.
void append_key_text(Drawn &d, const std::string &text, double x, double middle,
                     std::string_view cls, double room = symbol_room) {
  append_text(d.svg, text, x + room, middle + middle_to_baseline, Anchor::start,
              cls);
  d.width = std::max(d.width, room + text_width(text, Font::bold));
}

} // namespace

Drawn scale_and_north_arrow(const MapView &view, double x, double y) {
  Drawn d;
  const RoundLength length = round_length(view.width / 4.0);
  const double bar = length.value() * view.scale;
  const double bar_y = y + 24.0;
  std::string &out = d.svg;
  out += "<path class=\"s\" d=\"M ";
  append_point(out, x, bar_y - 6.0);
  out += " V ";
  append_pixels(out, bar_y);
  out += " H ";
  append_pixels(out, x + bar);
  out += " V ";
  append_pixels(out, bar_y - 6.0);
  out += "\"/>\n<text";
  append_attribute(out, "x", x + bar + 8.0);
  append_attribute(out, "y", bar_y + 1.0);
  const std::string text = ground_text(length);
  out += '>' + text + "</text>\n";
  // The arrow, north up, after the bar's text.
  const double ax = x + bar + 8.0 + text_width(text, Font::plain) + 30.0;
  out += "<path d=\"M ";
  append_point(out, ax, y);
  out += " L ";
  append_point(out, ax + 7.0, y + 20.0);
  out += " L ";
  append_point(out, ax, y + 15.0);
  out += " L ";
  append_point(out, ax - 7.0, y + 20.0);
  out += " Z\" fill=\"#222222\"/>\n<text text-anchor=\"middle\"";
  append_attribute(out, "x", ax);
  append_attribute(out, "y", y + 32.0);
  out += ">N</text>\n";
  d.width = ax + 8.0 - x;
  d.height = 36.0;
  return d;
}

Drawn coordinate_system_line(std::string_view name, double x, double y) {
  Drawn d;
  std::string text = "Koordinatsystem: ";
  append_xml_text(text, name);
  append_text(d.svg, text, x, y + 13.0, Anchor::start, "");
  d.width = text_width(text, Font::plain);
  d.height = line_height;
  return d;
}

std::vector<KeyValue> key_values(double largest) {
  std::vector<KeyValue> values;
  if (!(largest > 0.0)) {
    return values;
  }
  std::string text;
  append_shortest(text, largest);
  values.push_back({largest, text});
  for (const double part : {4.0, 25.0}) {
    // Subtle: a denormal's part may be 0, which has no round length.
    if (!(largest / part >= std::numeric_limits<double>::min())) {
      continue;
    }
    const RoundLength r = round_length(largest / part);
    if (r.value() > 0.0 && r.value() < values.back().value) {
      values.push_back({r.value(), r.text()});
    }
  }
  return values;
}

namespace {

// The key as it is written, line by line from its top.
struct Key {
  Key(const LegendContent &c, double left, double top)
      : content(c), x(left), at(top), k(std::to_string(c.substance)) {}

  const LegendContent &content;
  double x;
  double at; // the top of the next line
  Drawn d;
  std::string k; // the chosen substance's number

  // Circles of the chosen substance's emission with their values.
  void emission_circles() {
    std::string &out = d.svg;
    const double middle = at + largest_radius + 4.0;
    const std::string what = "Emission af stof " + k + ":";
    append_text(out, what, x, middle + middle_to_baseline, Anchor::start, "");
    double cx = x + text_width(what, Font::plain) + 10.0;
    for (const KeyValue &v : key_values(content.largest)) {
      const double r = mark_radius(v.value, content.largest);
      append_source_mark(out, MarkKind::positive, cx + r, middle, r);
      append_text(out, v.text, cx + 2.0 * r + 5.0, middle + middle_to_baseline,
                  Anchor::start, "");
      cx += 2.0 * r + 5.0 + text_width(v.text, Font::plain) + 14.0;
    }
    d.width = std::max(d.width, cx - x);
    at += 2.0 * largest_radius + 8.0;
  }

  // The cross, the chosen substance's ellipse, the chosen centre
  // undefined, and the other centres' mark.
  void centres() {
    if (content.cross) {
      const double middle = at + cross_arm + 2.0;
      append_cross(d.svg, x + 14.0, middle);
      append_key_text(d, "Tyngdepunkt for stof " + k, x, middle, "kt");
      at += 2.0 * cross_arm + 4.0;
    }
    if (content.ellipse != EllipseShape::none) {
      const double middle = at + line_height / 2.0;
      append_ellipse_symbol(d.svg, content.ellipse, x + 14.0, middle);
      const char *const shape =
          content.ellipse == EllipseShape::circle ? ": en cirkel"
          : content.ellipse == EllipseShape::line ? ": en linje"
                                                  : "";
      append_key_text(
          d, "Standardellipse for stof " + k + " (1 standardafvigelse)" + shape,
          x, middle, "");
      at += line_height + 2.0;
    }
    if (content.undefined) {
      const std::string text = "Tyngdepunktet for stof " + k + " er udefineret";
      append_text(d.svg, text, x, at + line_height / 2.0 + middle_to_baseline,
                  Anchor::start, "kt");
      d.width = std::max(d.width, text_width(text, Font::bold));
      at += line_height;
    }
    if (content.centre_mark != 0) {
      const double middle = at + line_height / 2.0 + middle_to_baseline;
      append_centre_mark(d.svg, content.centre_mark, x + 10.0, middle);
      // The text after the mark's number, however long it is.
      const double number =
          text_width(std::to_string(content.centre_mark), Font::bold);
      append_key_text(d, "Andre stoffers tyngdepunkter med stoffets nummer", x,
                      middle, "at", std::max(symbol_room, 22.0 + number));
      at += line_height + 4.0;
    }
  }

  // The marks of a negative, a zero and a missing emission.
  void other_marks() {
    const struct {
      MarkKind kind;
      std::string text;
    } marks[] = {
        {MarkKind::negative, "Negativ emission af stof " + k},
        {MarkKind::zero, "Emissionen 0 af stof " + k},
        {MarkKind::missing, "Ingen v\xC3\xA6rdi for stof " + k},
    };
    for (const auto &m : marks) {
      if (content.kinds[static_cast<int>(m.kind)]) {
        const double middle = at + line_height / 2.0;
        const double r = m.kind == MarkKind::negative ? 6.0 : 3.0;
        append_source_mark(d.svg, m.kind, x + 14.0, middle, r);
        append_key_text(d, m.text, x, middle, "");
        at += line_height;
      }
    }
  }

  // The listed centres' lines, the chosen substance's in red.
  void listed(const MapCentres &centres) {
    const std::vector<std::string> lines = listed_lines(centres);
    at += lines.empty() ? 0.0 : 6.0; // a gap above the list
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool centre = i < most_listed;
      const bool chosen =
          centre && centres.listed[i].centre->substance == content.substance;
      at += list_height;
      append_text(d.svg, lines[i], x, at - list_descent, Anchor::start,
                  centre ? (chosen ? "kt" : "at") : "");
      d.width = std::max(d.width, text_width(lines[i], Font::bold));
    }
  }
};

} // namespace

Drawn legend(const LegendContent &c, const MapCentres &centres, double x,
             double y) {
  Key key{c, x, y};
  if (c.kinds[static_cast<int>(MarkKind::positive)]) {
    key.emission_circles();
  }
  key.centres();
  key.other_marks();
  key.listed(centres);
  key.d.height = key.at - y;
  return key.d;
}

} // namespace kildekort
