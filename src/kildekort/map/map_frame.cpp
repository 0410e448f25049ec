// The map's frame and ticks.
#include "kildekort/map/map_frame.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "kildekort/map/font_metrics.h"
#include "kildekort/map/round_length.h"
#include "kildekort/map/svg_elements.h"
#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

constexpr double tick_length = 5.0;
constexpr double least_spacing = 60.0; // pixels between ticks
constexpr double label_gap = 16.0;     // pixels between two tick labels
constexpr double most_ticks = 100.0;   // on a side, whatever the precision

// How the ticks' values are written: the step between them, and the unit.
struct TickForm {
  RoundLength step;
  bool km{false};

  // The coordinate's text: 575500 with a 500 m step in km -> "575.5 km".
  std::string text(double metres) const {
    const int decimals = std::max(0, (km ? 3 : 0) - step.power);
    std::string t;
    // Subtle: + 0.0 writes a zero that a negative product gives as "0".
    append_fixed(t, (km ? metres / 1000.0 : metres) + 0.0, decimals);
    return t + (km ? " km" : " m");
  }
};

// The first tick at or after from, and how many ticks lie from there to to.
struct TickRun {
  double first{0.0};
  double count{0.0};
};

TickRun tick_run(double from, double to, double step) {
  const double first = std::ceil(from / step) * step;
  return {first, std::min(std::floor((to - first) / step) + 1.0, most_ticks)};
}

// The least round step whose ticks lie far enough apart for their labels.
TickForm tick_form(const MapView &v) {
  const bool km = std::max(v.width, v.height) >= 2000.0;
  TickForm form{round_length(least_spacing / v.scale), km};
  for (;; form.step = form.step.next()) {
    const double s = form.step.value();
    const TickRun x = tick_run(v.x0, v.x0 + v.width, s);
    const double widest = std::max(
        text_width(form.text(x.first), Font::tick),
        text_width(form.text(x.first + (x.count - 1.0) * s), Font::tick));
    const TickRun y = tick_run(v.y1 - v.height, v.y1, s);
    const double tallest = std::max(
        text_width(form.text(y.first), Font::tick),
        text_width(form.text(y.first + (y.count - 1.0) * s), Font::tick));
    if (s * v.scale >= std::max(widest, tallest) + label_gap) {
      return form;
    }
  }
}

void append_tick(std::string &out, double x0, double y0, double x1, double y1) {
  out += "<path class=\"g\" d=\"M ";
  append_point(out, x0, y0);
  out += " L ";
  append_point(out, x1, y1);
  out += "\"/>\n";
}

void append_tick_label(std::string &out, const std::string &text, double x,
                       double y, bool upwards) {
  out += "<text class=\"tk\" text-anchor=\"middle\"";
  append_attribute(out, "x", x);
  append_attribute(out, "y", y);
  if (upwards) {
    out += " transform=\"rotate(-90 ";
    append_point(out, x, y);
    out += ")\"";
  }
  out += '>' + text + "</text>\n";
}

} // namespace

void write_frame_and_ticks(std::string &out, const MapView &v) {
  const double right = v.left + v.frame_width();
  const double bottom = v.top + v.frame_height();
  out += "<rect class=\"f\"";
  append_attribute(out, "x", v.left);
  append_attribute(out, "y", v.top);
  append_attribute(out, "width", v.frame_width());
  append_attribute(out, "height", v.frame_height());
  out += "/>\n";
  const TickForm form = tick_form(v);
  const double s = form.step.value();
  // Subtle: where a step is below the coordinates' precision, ticks may
  // fall together or off the frame; those off it are left out.
  const TickRun x = tick_run(v.x0, v.x0 + v.width, s);
  for (double i = 0.0; i < x.count; ++i) {
    const double ground = x.first + i * s;
    const double px = v.pixel_x(ground);
    if (!(px >= v.left && px <= right)) {
      continue;
    }
    append_tick(out, px, v.top, px, v.top + tick_length);
    append_tick(out, px, bottom - tick_length, px, bottom);
    const std::string text = form.text(ground);
    const double half = text_width(text, Font::tick) / 2.0;
    if (px - half >= v.left && px + half <= right) {
      append_tick_label(out, text, px, bottom + 13.0, false);
    }
  }
  const TickRun y = tick_run(v.y1 - v.height, v.y1, s);
  for (double i = 0.0; i < y.count; ++i) {
    const double ground = y.first + i * s;
    const double py = v.pixel_y(ground);
    if (!(py >= v.top && py <= bottom)) {
      continue;
    }
    append_tick(out, v.left, py, v.left + tick_length, py);
    append_tick(out, right - tick_length, py, right, py);
    const std::string text = form.text(ground);
    const double half = text_width(text, Font::tick) / 2.0;
    if (py - half >= v.top && py + half <= bottom) {
      append_tick_label(out, text, v.left - 5.0, py, true);
    }
  }
}

} // namespace kildekort
