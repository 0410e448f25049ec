// The centres on the map and in its legend.
#include "kildekort/map_centres.h"

#include <algorithm>

#include "kildekort/map_occupancy.h"
#include "kildekort/map_symbols.h"
#include "kildekort/number_text.h"

namespace kildekort {
namespace {

constexpr double least_growth = 100.0; // metres around the sources' box

// Both axes grow by the same length, so a long narrow box gets room across it too: sources 300 m
// by 50 m reach 300 m further on every side, a single point 100 m. The edges count as inside.
bool near_the_sources(const GroundBox &b, const SubstanceCentre &c) {
  if (!b.any) {
    return false;
  }
  const double growth = std::max({b.x1 - b.x0, b.y1 - b.y0, least_growth});
  return b.x0 - growth <= c.x && c.x <= b.x1 + growth && b.y0 - growth <= c.y &&
         c.y <= b.y1 + growth;
}

} // namespace

// substance counts from 1 and must not be 0, as its centre is looked up at substance - 1. The
// chosen centre also goes through the loop like the others, so it ends in drawn, in listed or,
// when undefined, in neither.
MapCentres map_centres(const SourceModel &model,
                       const std::vector<SubstanceCentre> &centres,
                       std::size_t substance) {
  MapCentres c;
  // Subtle: a substance beyond the file's has no value, so its centre is
  // undefined and neither drawn nor listed.
  c.chosen = substance <= centres.size() ? centres[substance - 1]
                                         : substance_centre(model, substance);
  const GroundBox box = sources_box(model);
  for (const SubstanceCentre &centre : centres) {
    if (!centre.defined()) {
      continue;
    }
    if (near_the_sources(box, centre)) {
      c.drawn.push_back(centre);
    } else {
      c.listed.push_back({centre, Unmarked::far_off});
    }
  }
  return c;
}

// Run after map_centres, since an overlap shows only in the view's pixels. The first mark to take
// its room keeps it, and a listed mark takes none: if mark 1 gives way to the cross, mark 2 may
// still be drawn where it overlaps mark 1 alone.
void leave_out_crowded_marks(MapCentres &centres, const MapView &view) {
  Occupied taken(view.left + view.frame_width() + frame_margin,
                 view.top + view.frame_height() + frame_margin);
  const auto chosen =
      std::find_if(centres.drawn.begin(), centres.drawn.end(),
                   [&](const SubstanceCentre &c) {
                     return c.substance == centres.chosen.substance;
                   });
  // An undefined or far-off chosen centre has no cross, so no room is taken for it.
  if (chosen != centres.drawn.end()) {
    taken.take(cross_box(view.pixel_x(chosen->x), view.pixel_y(chosen->y)));
  }
  std::vector<SubstanceCentre> drawn;
  for (const SubstanceCentre &c : centres.drawn) {
    // Kept untested, because its own cross has already taken this room and would push it out.
    if (c.substance == centres.chosen.substance) {
      drawn.push_back(c);
      continue;
    }
    const Box box =
        centre_mark_box(c.substance, view.pixel_x(c.x), view.pixel_y(c.y));
    if (taken.free(box)) {
      taken.take(box);
      drawn.push_back(c);
    } else {
      centres.listed.push_back({c, Unmarked::too_close});
    }
  }
  centres.drawn = std::move(drawn);
  // The crowded centres were appended after the far-off ones: 2, 5 and then 3 become 2, 3, 5.
  std::stable_sort(centres.listed.begin(), centres.listed.end(),
                   [](const ListedCentre &a, const ListedCentre &b) {
                     return a.centre.substance < b.centre.substance;
                   });
}

std::vector<std::string> listed_lines(const MapCentres &centres) {
  std::vector<std::string> lines;
  for (const ListedCentre &l : centres.listed) {
    // Tested before a line is added, so ten centres give ten lines and no rest, while eleven give
    // ten and a last line in the singular.
    if (lines.size() == most_listed) {
      const std::size_t rest = centres.listed.size() - most_listed;
      lines.push_back("Yderligere " + std::to_string(rest) +
                      (rest == 1 ? " tyngdepunkt" : " tyngdepunkter") +
                      " er ikke tegnet");
      break;
    }
    std::string line = "Tyngdepunkt for stof " +
                       std::to_string(l.centre.substance) +
                       (l.why == Unmarked::far_off
                            ? " ligger uden for kortet: x "
                            : " ligger for t\xC3\xA6t p\xC3\xA5 et andet: x ");
    append_shortest(line, l.centre.x);
    line += "  y ";
    append_shortest(line, l.centre.y);
    lines.push_back(std::move(line));
  }
  return lines;
}

} // namespace kildekort
