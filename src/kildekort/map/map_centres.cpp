// The centres on the map and in its legend.
#include "kildekort/map/map_centres.h"

#include <algorithm>

#include "kildekort/map/centre_marks.h"
#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

// Divides the defined centres between the map and a list of text lines, in two steps. map_centres
// decides by ground distance alone and leaves the pixels at 0; place_centre_marks then uses the
// view to fill them in, and moves marks that find no room to the list. listed_lines only reads
// that list, so it has to come after both steps to tell of every centre left out.
constexpr double least_growth = 100.0; // metres around the sources' box

void place(DrawnCentre &d, const MapView &view) {
  d.px = view.pixel_x(d.centre->x);
  d.py = view.pixel_y(d.centre->y);
  d.box = centre_box(d.centre->substance, d.chosen, d.px, d.py);
}

} // namespace

bool near_the_sources(const GroundBox &b, double x, double y) {
  if (!b.any) {
    return false;
  }
  // A box of 300 m by 40 m grows by 300 m on every side, one of 20 m by 10 m by least_growth.
  const double growth = std::max({b.x1 - b.x0, b.y1 - b.y0, least_growth});
  return b.x0 - growth <= x && x <= b.x1 + growth && b.y0 - growth <= y &&
         y <= b.y1 + growth;
}

// The pointer is into drawn, so it does not outlast a call of place_centre_marks, which replaces
// that vector.
const DrawnCentre *MapCentres::drawn_chosen() const {
  for (const DrawnCentre &d : drawn) {
    if (d.chosen) {
      return &d;
    }
  }
  return nullptr;
}

MapCentres map_centres(const GroundBox &sources,
                       const std::vector<SubstanceCentre> &centres,
                       std::size_t substance) {
  MapCentres c;
  // Subtle: a substance beyond the file's has no value, so its centre is
  // undefined and neither drawn nor listed.
  if (substance <= centres.size()) {
    // Substances are numbered from 1: substance 1 is centres[0], and 0 must not be passed.
    c.chosen = centres[substance - 1];
  } else {
    c.chosen.substance = substance;
  }
  for (const SubstanceCentre &centre : centres) {
    if (!centre.defined()) {
      continue;
    }
    if (near_the_sources(sources, centre.x, centre.y)) {
      c.drawn.push_back({&centre, centre.substance == substance, 0.0, 0.0, {}});
    } else {
      c.listed.push_back({&centre, Unmarked::far_off});
    }
  }
  return c;
}

void place_centre_marks(MapCentres &centres, const MapView &view) {
  Occupied occupied(view.left + view.frame_width() + frame_margin,
                    view.top + view.frame_height() + frame_margin);
  // The chosen centre takes its box before the loop, whatever its substance number, so that the
  // others give way to it and it stays drawn.
  const auto chosen =
      std::find_if(centres.drawn.begin(), centres.drawn.end(),
                   [](const DrawnCentre &d) { return d.chosen; });
  if (chosen != centres.drawn.end()) {
    place(*chosen, view);
    occupied.take(chosen->box);
  }
  std::vector<DrawnCentre> drawn;
  for (DrawnCentre &d : centres.drawn) {
    if (!d.chosen) {
      place(d, view);
      if (!occupied.free(d.box)) {
        centres.listed.push_back({d.centre, Unmarked::too_close});
        continue;
      }
      occupied.take(d.box);
    }
    drawn.push_back(d);
  }
  centres.drawn = std::move(drawn);
  // The too-close centres were appended after the far-off ones; sorting brings both back into one
  // substance order.
  std::stable_sort(centres.listed.begin(), centres.listed.end(),
                   [](const ListedCentre &a, const ListedCentre &b) {
                     return a.centre->substance < b.centre->substance;
                   });
}

std::vector<std::string> listed_lines(const MapCentres &centres) {
  std::vector<std::string> lines;
  for (const ListedCentre &l : centres.listed) {
    // With 13 listed, ten get a line each and an eleventh line gives the remaining 3.
    if (lines.size() == most_listed) {
      const std::size_t rest = centres.listed.size() - most_listed;
      lines.push_back("Yderligere " + std::to_string(rest) +
                      (rest == 1 ? " tyngdepunkt" : " tyngdepunkter") +
                      " er ikke tegnet");
      break;
    }
    std::string line = "Tyngdepunkt for stof " +
                       std::to_string(l.centre->substance) +
                       (l.why == Unmarked::far_off
                            ? " ligger uden for kortet: x "
                            : " ligger for t\xC3\xA6t p\xC3\xA5 et andet: x ");
    line += centimetres(l.centre->x, l.centre->x_below) + "  y " +
            centimetres(l.centre->y, l.centre->y_below);
    lines.push_back(std::move(line));
  }
  return lines;
}

} // namespace kildekort
