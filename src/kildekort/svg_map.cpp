// The SVG map.
#include "kildekort/svg_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "kildekort/checked_chars.h"
#include "kildekort/markup_text.h"
#include "kildekort/number_text.h"
#include "kildekort/utf8_text.h"

namespace kildekort {
namespace {

constexpr double longest_side = 720.0; // pixels of the view's longer side
constexpr double largest_radius = 18.0;
constexpr double margin = largest_radius + 10.0;
constexpr double title_height = 36.0;
constexpr double footer_height = 56.0; // without the legend's lines
constexpr double legend_line = 16.0;   // pixels from one line to the next
constexpr double text_left = 12.0;     // pixel x of the footer's lines
constexpr double empty_view = 100.0;   // metres, when the sources are one point
constexpr double least_growth = 100.0; // metres around the sources' box
constexpr std::size_t most_listed = 10;
constexpr double font_size = 11.0;
constexpr double character_width = 7.0; // a generous estimate at font_size
constexpr double cross_arm = 14.0;

// A number of pixels with one decimal.
void append_pixels(std::string &out, double value) {
  append_chars(out, value, std::chars_format::fixed, 1);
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

// A round length of the scale bar: step (1, 2 or 5) times ten to the power.
struct RoundLength {
  int step{1};
  int power{0};

  double metres() const { return step * std::pow(10.0, power); }
  // Its decimal text, written out: 5, 0 -> "5"; 2, 3 -> "2000"; 5, -2 ->
  // "0.05".
  std::string text() const {
    const std::string digit = std::to_string(step);
    if (power >= 0) {
      return digit + std::string(static_cast<std::size_t>(power), '0');
    }
    return "0." + std::string(static_cast<std::size_t>(-power - 1), '0') +
           digit;
  }
};

// The largest of 1, 2 and 5 times a power of ten that is at most length (a
// positive, finite length).
RoundLength round_length(double length) {
  const int power = static_cast<int>(std::floor(std::log10(length)));
  for (const int step : {5, 2}) {
    if (RoundLength{step, power}.metres() <= length) {
      return {step, power};
    }
  }
  return {1, power};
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

// Whether a centre lies near the placed sources, so that the map draws it
// (MapCentres).
bool near_the_sources(const Extent &e, const SubstanceCentre &c) {
  if (e.placed == 0) {
    return false;
  }
  const double x0 = e.x_min;
  const double x1 = e.x_max;
  const double y0 = e.y_min;
  const double y1 = e.y_max;
  const double growth = std::max({x1 - x0, y1 - y0, least_growth});
  return x0 - growth <= c.x && c.x <= x1 + growth && y0 - growth <= c.y &&
         c.y <= y1 + growth;
}

// The placed sources' marks, sized by the chosen substance's emission.
struct Marks {
  const SourceModel &model;
  std::size_t substance;
  double largest{0.0};              // the largest finite emission's size
  std::vector<std::uint32_t> order; // the placed sources, largest mark first

  // A mark's radius; 3 pixels for a hollow or a grey mark.
  double radius(std::size_t i) const {
    const std::optional<float> q = model.emission(i, substance);
    return q && std::isfinite(*q) && *q != 0.0F ? radius_of(*q, largest) : 3.0;
  }
};

Marks marks_of(const SourceModel &model, std::size_t substance) {
  Marks marks{model, substance, 0.0, {}};
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const std::optional<float> q = model.emission(i, substance);
    if (q && std::isfinite(*q)) {
      marks.largest =
          std::max(marks.largest, static_cast<double>(std::fabs(*q)));
    }
    if (placed(model.source(i))) {
      marks.order.push_back(static_cast<std::uint32_t>(i));
    }
  }
  // The largest first, so that a small mark lies on top.
  std::stable_sort(marks.order.begin(), marks.order.end(),
                   [&](std::uint32_t a, std::uint32_t b) {
                     return marks.radius(a) > marks.radius(b);
                   });
  return marks;
}

// The picture's start: its size, the title, the style, the view's frame.
void write_frame(std::string &out, const MapLayout &m,
                 const std::string &title) {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  append_attribute(out, "width", m.width);
  append_attribute(out, "height", m.height);
  out += " viewBox=\"0 0 ";
  append_pixels(out, m.width);
  out += ' ';
  append_pixels(out, m.height);
  out += "\">\n";
  out += "<title>" + title + "</title>\n";
  out += style;
  out += "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" "
         "fill=\"white\"/>\n";
  out += "<text class=\"t\" x=\"12\" y=\"24\">" + title + "</text>\n";
  out += "<rect class=\"f\"";
  append_attribute(out, "x", m.left);
  append_attribute(out, "y", m.top);
  append_attribute(out, "width", m.view_width * m.scale);
  append_attribute(out, "height", m.view_height * m.scale);
  out += "/>\n";
}

// Each placed source's mark: a circle by its emission, a grey square when
// it has no finite value.
void write_marks(TextSink &sink, const Marks &marks, const MapLayout &m,
                 Occupied &occupied) {
  std::string &out = sink.out();
  out += "<g>\n";
  for (const std::uint32_t i : marks.order) {
    const Source &s = marks.model.source(i);
    const double px = m.pixel_x(s.x);
    const double py = m.pixel_y(s.y);
    const double r = marks.radius(i);
    const std::optional<float> q = marks.model.emission(i, marks.substance);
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
}

// Another substance's centre: a green dot with its number.
void write_centre_mark(std::string &out, const SubstanceCentre &c,
                       const MapLayout &m, Occupied &occupied) {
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

// The chosen substance's centre: a red cross with its coordinates beside
// it, on the side with room.
void write_cross(std::string &out, const SubstanceCentre &c, const MapLayout &m,
                 Occupied &occupied) {
  const double px = m.pixel_x(c.x);
  const double py = m.pixel_y(c.y);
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
      "x " + f12_1_trimmed(c.x) + "  y " + f12_1_trimmed(c.y);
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

// The drawn centres: the other substances' first, then the chosen one's
// cross on top.
void write_centres(std::string &out, const MapCentres &centres,
                   const MapLayout &m, Occupied &occupied) {
  const SubstanceCentre *chosen = nullptr;
  for (const SubstanceCentre &c : centres.drawn) {
    if (c.substance == centres.chosen.substance) {
      chosen = &c;
    } else {
      write_centre_mark(out, c, m, occupied);
    }
  }
  if (chosen != nullptr) {
    write_cross(out, *chosen, m, occupied);
  }
}

// The names, the largest marks first, where they overlap nothing.
void write_names(TextSink &sink, const Marks &marks, const MapLayout &m,
                 Occupied &occupied) {
  std::string &out = sink.out();
  out += "<g>\n";
  std::string name;
  for (const std::uint32_t i : marks.order) {
    name.clear();
    append_utf8(name, marks.model.name(i));
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) {
      continue;
    }
    name.erase(0, first);
    name.erase(name.find_last_not_of(' ') + 1);
    const Source &s = marks.model.source(i);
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
      x0 = left ? px - marks.radius(i) - 2.0 - text_width
                : px + marks.radius(i) + 2.0;
      box = box_of(x0, y - font_size / 2.0 - 1.0, x0 + text_width,
                   y + font_size / 2.0 + 1.0);
      if (box.x0 >= 0 && box.x1 <= m.width && box.y0 >= title_height &&
          box.y1 <= m.footer_top && occupied.free(box)) {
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
}

// The pixel y of the scale bar, in the footer.
double scale_bar_y(const MapLayout &m) { return m.footer_top + 34.0; }

// The scale bar, a quarter of the view at most, a round length written out
// in full, and what the circles' sizes say.
void write_scale(std::string &out, const MapLayout &m, std::size_t substance) {
  const RoundLength length = round_length(m.view_width / 4.0);
  const double bar = length.metres() * m.scale;
  const double bar_y = scale_bar_y(m);
  out += "<path class=\"s\" d=\"M ";
  append_pixels(out, m.left);
  out += ' ';
  append_pixels(out, bar_y - 6.0);
  out += " V ";
  append_pixels(out, bar_y);
  out += " H ";
  append_pixels(out, m.left + bar);
  out += " V ";
  append_pixels(out, bar_y - 6.0);
  out += "\"/>\n<text";
  append_attribute(out, "x", m.left + bar + 8.0);
  append_attribute(out, "y", bar_y + 1.0);
  out += ">";
  out += length.text() + " m</text>\n";
  out += "<text text-anchor=\"end\"";
  append_attribute(out, "x", m.width - 12.0);
  append_attribute(out, "y", bar_y + 1.0);
  out += ">Cirklernes areal svarer til emissionen af stof " +
         std::to_string(substance) + "</text>\n";
}

// The north arrow, in the upper right corner.
void write_north_arrow(std::string &out, const MapLayout &m) {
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
}

// The legend in the footer: above the scale bar that the chosen centre is
// undefined, below it the centres off the map, the chosen one's in red.
void write_legend(std::string &out, const MapCentres &centres,
                  const MapLayout &m) {
  if (!centres.chosen.defined()) {
    out += "<text class=\"kt\" x=\"12\"";
    append_attribute(out, "y", m.footer_top + 14.0);
    out += ">Tyngdepunktet for stof " +
           std::to_string(centres.chosen.substance) + " er udefineret</text>\n";
  }
  const std::vector<std::string> lines = off_map_lines(centres);
  double y = scale_bar_y(m) + 1.0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    y += legend_line;
    const bool listed = i < centres.listed.size() && i < most_listed;
    out += "<text";
    if (listed) {
      out += centres.listed[i].substance == centres.chosen.substance
                 ? " class=\"kt\""
                 : " class=\"at\"";
    }
    append_attribute(out, "x", text_left);
    append_attribute(out, "y", y);
    out += ">" + lines[i] + "</text>\n";
  }
}

} // namespace

MapCentres map_centres(const SourceModel &model,
                       const std::vector<SubstanceCentre> &centres,
                       std::size_t substance) {
  MapCentres c;
  // Subtle: a substance beyond the file's has no value, so its centre is
  // undefined and neither drawn nor listed.
  c.chosen = substance <= centres.size() ? centres[substance - 1]
                                         : substance_centre(model, substance);
  const Extent extent = source_extent(model);
  for (const SubstanceCentre &centre : centres) {
    if (centre.defined()) {
      (near_the_sources(extent, centre) ? c.drawn : c.listed).push_back(centre);
    }
  }
  return c;
}

std::vector<std::string> off_map_lines(const MapCentres &centres) {
  std::vector<std::string> lines;
  for (const SubstanceCentre &c : centres.listed) {
    if (lines.size() == most_listed) {
      const std::size_t rest = centres.listed.size() - most_listed;
      lines.push_back("Yderligere " + std::to_string(rest) +
                      (rest == 1 ? " tyngdepunkt" : " tyngdepunkter") +
                      " ligger uden for kortet");
      break;
    }
    std::string line = "Tyngdepunkt for stof " + std::to_string(c.substance) +
                       " ligger uden for kortet: x ";
    append_shortest(line, c.x);
    line += "  y ";
    append_shortest(line, c.y);
    lines.push_back(std::move(line));
  }
  return lines;
}

MapLayout map_layout(const SourceModel &model, const MapCentres &centres) {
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
  for (const SubstanceCentre &c : centres.drawn) {
    widen(c.x, c.y);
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
  const std::vector<std::string> lines = off_map_lines(centres);
  double longest_line = 0.0;
  for (const std::string &line : lines) {
    longest_line =
        std::max(longest_line,
                 static_cast<double>(character_count(line)) * character_width);
  }
  // A page wider than the view for a long line, the view in its middle.
  const double view_pixels = view_w * m.scale;
  const double widening = std::max(0.0, longest_line + 2.0 * text_left -
                                            (view_pixels + 2.0 * margin));
  m.left = margin + widening / 2.0;
  m.top = title_height + margin;
  m.width = view_pixels + 2.0 * margin + widening;
  m.footer_top = m.top + view_h * m.scale + margin;
  m.height = m.footer_top + footer_height +
             legend_line * static_cast<double>(lines.size());
  return m;
}

void write_svg_map(TextSink &sink, const SourceModel &model,
                   const std::vector<SubstanceCentre> &centres,
                   std::size_t substance, std::string_view title_name) {
  const MapCentres drawn = map_centres(model, centres, substance);
  const MapLayout m = map_layout(model, drawn);
  std::string title;
  append_xml_text(title, title_name);
  title += " \xE2\x80\x93 stof " + std::to_string(substance);
  write_frame(sink.out(), m, title);
  const Marks marks = marks_of(model, substance);
  Occupied occupied(m.width, m.height);
  write_marks(sink, marks, m, occupied);
  write_centres(sink.out(), drawn, m, occupied);
  write_names(sink, marks, m, occupied);
  write_scale(sink.out(), m, substance);
  write_north_arrow(sink.out(), m);
  write_legend(sink.out(), drawn, m);
  sink.out() += "</svg>\n";
}

} // namespace kildekort
