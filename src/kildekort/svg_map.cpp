// The SVG map.
#include "kildekort/svg_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>

#include "kildekort/markup_text.h"
#include "kildekort/number_text.h"
#include "kildekort/utf8_text.h"

namespace kildekort {
namespace {

constexpr double longest_side = 720.0; // pixels of the view's longer side
constexpr double largest_radius = 18.0;
constexpr double margin = largest_radius + 10.0;
constexpr double title_height = 36.0;
constexpr double footer_height = 56.0;
constexpr double empty_view = 100.0; // metres, when the sources are one point
constexpr double font_size = 11.0;
constexpr double character_width = 7.0; // a generous estimate at font_size
constexpr double cross_arm = 14.0;

// A number of pixels with one decimal.
void append_pixels(std::string &out, double value) {
  char text[32];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value,
                                               std::chars_format::fixed, 1);
  out.append(text, r.ptr);
}

void append_attribute(std::string &out, const char *name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  append_pixels(out, value);
  out += '"';
}

// Characters (not bytes) of UTF-8 text.
std::size_t character_count(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      }));
}

struct Box {
  std::int16_t x0, y0, x1, y1;
  bool overlaps(const Box &o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

// A box per source, so kept small: whole pixels, widened outwards.
std::int16_t pixel_below(double v) {
  return static_cast<std::int16_t>(
      std::clamp(std::floor(v), -32768.0, 32767.0));
}

std::int16_t pixel_above(double v) {
  return static_cast<std::int16_t>(std::clamp(std::ceil(v), -32768.0, 32767.0));
}

Box box_of(double x0, double y0, double x1, double y1) {
  return {pixel_below(x0), pixel_below(y0), pixel_above(x1), pixel_above(y1)};
}

// The boxes already taken on the picture, found by the cells of a grid.
class Occupied {
public:
  Occupied(double width, double height)
      : columns_(static_cast<std::size_t>(width) / cell + 1),
        rows_(static_cast<std::size_t>(height) / cell + 1),
        cells_(columns_ * rows_) {}

  void take(const Box &box) {
    const auto index = static_cast<std::uint32_t>(boxes_.size());
    boxes_.push_back(box);
    for_cells(box, [&](std::vector<std::uint32_t> &c) {
      c.push_back(index);
      return true;
    });
  }

  bool free(const Box &box) {
    return for_cells(box, [&](std::vector<std::uint32_t> &c) {
      return std::none_of(c.begin(), c.end(), [&](std::uint32_t i) {
        return boxes_[i].overlaps(box);
      });
    });
  }

private:
  static constexpr std::size_t cell = 24;

  static std::size_t clamp_index(std::int16_t v, std::size_t count) {
    if (v <= 0) {
      return 0;
    }
    const auto i = static_cast<std::size_t>(v) / cell;
    return std::min(i, count - 1);
  }

  template <class Visit> bool for_cells(const Box &box, Visit &&visit) {
    const std::size_t c0 = clamp_index(box.x0, columns_);
    const std::size_t c1 = clamp_index(box.x1, columns_);
    const std::size_t r0 = clamp_index(box.y0, rows_);
    const std::size_t r1 = clamp_index(box.y1, rows_);
    for (std::size_t r = r0; r <= r1; ++r) {
      for (std::size_t c = c0; c <= c1; ++c) {
        if (!visit(cells_[r * columns_ + c])) {
          return false;
        }
      }
    }
    return true;
  }

  std::size_t columns_;
  std::size_t rows_;
  std::vector<std::vector<std::uint32_t>> cells_;
  std::vector<Box> boxes_;
};

// The largest of 1, 2 and 5 times a power of ten that is at most length.
double round_length(double length) {
  const double power = std::pow(10.0, std::floor(std::log10(length)));
  for (const double step : {5.0, 2.0}) {
    if (step * power <= length) {
      return step * power;
    }
  }
  return power;
}

// A mark's radius by the size of its emission.
double radius_of(float q, double largest) {
  return std::max(1.5, largest_radius * std::sqrt(std::fabs(q) / largest));
}

const char *style =
    "<style>\n"
    "text { font-family: sans-serif; font-size: 11px; fill: #222222 }\n"
    ".t { font-size: 16px; font-weight: bold }\n"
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
    ".s { stroke: #222222; stroke-width: 2; fill: none }\n"
    ".f { fill: none; stroke: #dddddd; stroke-width: 1 }\n"
    "</style>\n";

} // namespace

MapLayout map_layout(const SourceModel &model, const SubstanceCentre &chosen) {
  double x0 = 0.0;
  double x1 = 0.0;
  double y0 = 0.0;
  double y1 = 0.0;
  bool any = false;
  auto widen = [&](double x, double y) {
    if (!any) {
      x0 = x1 = x;
      y0 = y1 = y;
      any = true;
      return;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  };
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const Source &s = model.source(i);
    if (placed(s)) {
      widen(s.x, s.y);
    }
  }
  if (chosen.defined()) {
    widen(chosen.x, chosen.y);
  }
  double w = x1 - x0;
  double h = y1 - y0;
  double longer = std::max(w, h);
  if (!(longer > 0.0) || !std::isfinite(longer)) {
    w = h = longer = empty_view;
  }
  // Neither side less than half the other; the sources in the middle.
  const double view_w = std::max(w, longer / 2.0);
  const double view_h = std::max(h, longer / 2.0);
  MapLayout m;
  m.view_width = view_w;
  m.view_height = view_h;
  m.view_x0 = (x0 + x1) / 2.0 - view_w / 2.0;
  m.view_y1 = (y0 + y1) / 2.0 + view_h / 2.0;
  m.scale = longest_side / std::max(view_w, view_h);
  m.left = margin;
  m.top = title_height + margin;
  m.width = view_w * m.scale + 2.0 * margin;
  m.height = title_height + view_h * m.scale + 2.0 * margin + footer_height;
  return m;
}

void write_svg_map(TextSink &sink, const SourceModel &model,
                   const std::vector<SubstanceCentre> &centres,
                   std::size_t substance, std::string_view title_name) {
  const SubstanceCentre chosen = substance <= centres.size()
                                     ? centres[substance - 1]
                                     : substance_centre(model, substance);
  const MapLayout m = map_layout(model, chosen);
  std::string &out = sink.out();

  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  append_attribute(out, "width", m.width);
  append_attribute(out, "height", m.height);
  out += " viewBox=\"0 0 ";
  append_pixels(out, m.width);
  out += ' ';
  append_pixels(out, m.height);
  out += "\">\n";
  std::string title;
  append_xml_text(title, title_name);
  title += " \xE2\x80\x93 stof " + std::to_string(substance);
  out += "<title>" + title + "</title>\n";
  out += style;
  out += "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" "
         "fill=\"white\"/>\n";
  out += "<text class=\"t\" x=\"12\" y=\"24\">" + title + "</text>\n";
  // The view's frame.
  out += "<rect class=\"f\"";
  append_attribute(out, "x", m.left);
  append_attribute(out, "y", m.top);
  append_attribute(out, "width", m.view_width * m.scale);
  append_attribute(out, "height", m.view_height * m.scale);
  out += "/>\n";

  // The marks, the largest first, so that a small one lies on top.
  double largest = 0.0;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const std::optional<float> q = model.emission(i, substance);
    if (q && std::isfinite(*q)) {
      largest = std::max(largest, static_cast<double>(std::fabs(*q)));
    }
  }
  // A mark's radius; 3 pixels for a hollow or a grey mark.
  auto radius = [&](std::size_t i) {
    const std::optional<float> q = model.emission(i, substance);
    return q && std::isfinite(*q) && *q != 0.0F ? radius_of(*q, largest) : 3.0;
  };
  std::vector<std::uint32_t> order;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    if (placed(model.source(i))) {
      order.push_back(static_cast<std::uint32_t>(i));
    }
  }
  std::stable_sort(
      order.begin(), order.end(),
      [&](std::uint32_t a, std::uint32_t b) { return radius(a) > radius(b); });

  Occupied occupied(m.width, m.height);
  out += "<g>\n";
  for (const std::uint32_t i : order) {
    const Source &s = model.source(i);
    const double px = m.pixel_x(s.x);
    const double py = m.pixel_y(s.y);
    const double r = radius(i);
    const std::optional<float> q = model.emission(i, substance);
    if (!q || !std::isfinite(*q)) {
      out += "<rect class=\"u\"";
      append_attribute(out, "x", px - 2.5);
      append_attribute(out, "y", py - 2.5);
      out += " width=\"5\" height=\"5\"/>\n";
    } else {
      out += "<circle class=\"";
      out += *q > 0.0F ? 'p' : (*q < 0.0F ? 'n' : 'z');
      out += '"';
      append_attribute(out, "cx", px);
      append_attribute(out, "cy", py);
      append_attribute(out, "r", r);
      out += "/>\n";
    }
    occupied.take(box_of(px - r, py - r, px + r, py + r));
    sink.hand_on();
  }
  out += "</g>\n";

  // The other substances' centres.
  for (const SubstanceCentre &c : centres) {
    if (c.substance == substance || !c.defined()) {
      continue;
    }
    const double px = m.pixel_x(c.x);
    const double py = m.pixel_y(c.y);
    out += "<circle class=\"a\"";
    append_attribute(out, "cx", px);
    append_attribute(out, "cy", py);
    out += " r=\"4\"/>\n<text class=\"at\"";
    append_attribute(out, "x", px + 6.0);
    append_attribute(out, "y", py - 5.0);
    out += ">" + std::to_string(c.substance) + "</text>\n";
    occupied.take(box_of(px - 4.0, py - 16.0, px + 16.0, py + 4.0));
  }

  // The chosen substance's centre.
  if (chosen.defined()) {
    const double px = m.pixel_x(chosen.x);
    const double py = m.pixel_y(chosen.y);
    for (const char *cls : {"kb", "k"}) {
      out += "<path class=\"";
      out += cls;
      out += "\" d=\"M ";
      append_pixels(out, px - cross_arm);
      out += ' ';
      append_pixels(out, py);
      out += " H ";
      append_pixels(out, px + cross_arm);
      out += " M ";
      append_pixels(out, px);
      out += ' ';
      append_pixels(out, py - cross_arm);
      out += " V ";
      append_pixels(out, py + cross_arm);
      out += "\"/>\n";
    }
    const std::string label =
        "x " + f12_1_trimmed(chosen.x) + "  y " + f12_1_trimmed(chosen.y);
    // Beside the cross, on the side with room.
    const double label_width =
        static_cast<double>(character_count(label)) * character_width;
    const bool leftwards = px + cross_arm + 4.0 + label_width > m.width;
    const double tx = leftwards ? px - cross_arm - 4.0 : px + cross_arm + 4.0;
    out += "<text class=\"kt\"";
    append_attribute(out, "x", tx);
    append_attribute(out, "y", py - 6.0);
    if (leftwards) {
      out += " text-anchor=\"end\"";
    }
    out += ">" + label + "</text>\n";
    const double box_x0 = leftwards ? tx - label_width : tx;
    occupied.take(
        box_of(px - cross_arm, py - cross_arm, px + cross_arm, py + cross_arm));
    occupied.take(box_of(box_x0, py - 18.0, box_x0 + label_width, py - 2.0));
  }

  // The names, the largest marks first, where they overlap nothing.
  out += "<g>\n";
  std::string name;
  for (const std::uint32_t i : order) {
    name.clear();
    append_utf8(name, model.name(i));
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) {
      continue;
    }
    name.erase(0, first);
    name.erase(name.find_last_not_of(' ') + 1);
    const Source &s = model.source(i);
    const double px = m.pixel_x(s.x);
    const double y = m.pixel_y(s.y);
    const double text_width =
        static_cast<double>(character_count(name)) * character_width;
    // Right of the mark, else left of it.
    bool leftwards = false;
    bool fits = false;
    Box box{};
    double x0 = 0.0;
    for (const bool left : {false, true}) {
      x0 = left ? px - radius(i) - 2.0 - text_width : px + radius(i) + 2.0;
      box = box_of(x0, y - font_size / 2.0 - 1.0, x0 + text_width,
                   y + font_size / 2.0 + 1.0);
      if (box.x0 >= 0 && box.x1 <= m.width && box.y0 >= title_height &&
          box.y1 <= m.height - footer_height && occupied.free(box)) {
        leftwards = left;
        fits = true;
        break;
      }
    }
    if (!fits) {
      continue;
    }
    occupied.take(box);
    out += "<text";
    append_attribute(out, "x", leftwards ? x0 + text_width : x0);
    append_attribute(out, "y", y + 4.0);
    if (leftwards) {
      out += " text-anchor=\"end\"";
    }
    out += ">";
    append_xml_text(out, name);
    out += "</text>\n";
    sink.hand_on();
  }
  out += "</g>\n";

  // The scale bar, a quarter of the view at most, in whole metres or less.
  const double bar_metres = round_length(m.view_width / 4.0);
  const double bar = bar_metres * m.scale;
  const double bar_y = m.height - 22.0;
  out += "<path class=\"s\" d=\"M ";
  append_pixels(out, margin);
  out += ' ';
  append_pixels(out, bar_y - 6.0);
  out += " V ";
  append_pixels(out, bar_y);
  out += " H ";
  append_pixels(out, margin + bar);
  out += " V ";
  append_pixels(out, bar_y - 6.0);
  out += "\"/>\n<text";
  append_attribute(out, "x", margin + bar + 8.0);
  append_attribute(out, "y", bar_y + 1.0);
  out += ">";
  {
    char text[32];
    const std::to_chars_result r = std::to_chars(
        text, text + sizeof text, bar_metres, std::chars_format::fixed);
    out.append(text, r.ptr);
  }
  out += " m</text>\n";
  out += "<text text-anchor=\"end\"";
  append_attribute(out, "x", m.width - 12.0);
  append_attribute(out, "y", bar_y + 1.0);
  out += ">Cirklernes areal svarer til emissionen af stof " +
         std::to_string(substance) + "</text>\n";

  // The north arrow, in the upper right corner.
  const double ax = m.width - 20.0;
  const double ay = title_height - 26.0;
  out += "<path d=\"M ";
  append_pixels(out, ax);
  out += ' ';
  append_pixels(out, ay + 2.0);
  out += " L ";
  append_pixels(out, ax + 7.0);
  out += ' ';
  append_pixels(out, ay + 22.0);
  out += " L ";
  append_pixels(out, ax);
  out += ' ';
  append_pixels(out, ay + 17.0);
  out += " L ";
  append_pixels(out, ax - 7.0);
  out += ' ';
  append_pixels(out, ay + 22.0);
  out += " Z\" fill=\"#222222\"/>\n<text text-anchor=\"middle\"";
  append_attribute(out, "x", ax);
  append_attribute(out, "y", ay + 34.0);
  out += ">N</text>\n";

  if (!chosen.defined()) {
    out += "<text class=\"kt\" x=\"12\"";
    append_attribute(out, "y", m.height - 42.0);
    out += ">Tyngdepunktet for stof " + std::to_string(substance) +
           " er udefineret</text>\n";
  }
  out += "</svg>\n";
}

} // namespace kildekort
