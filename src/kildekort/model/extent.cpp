// Where the sources lie.
#include "kildekort/model/extent.h"

#include <cmath>

namespace kildekort {

// Walks the model once, growing a box of file coordinates around the sources whose four
// coordinates are all finite and counting the rest apart.
bool placed(const Source &source) {
  return std::isfinite(source.x) && std::isfinite(source.y) &&
         std::isfinite(source.file_x) && std::isfinite(source.file_y);
}

Extent source_extent(const SourceModel &model) {
  Extent e;
  for (std::size_t i = 0; i < model.source_count(); ++i) {
    const Source &s = model.source(i);
    if (!placed(s)) {
      ++e.unplaced;
      continue;
    }
    // The first placed source sets all four bounds, so the zeros that Extent starts with never
    // stretch the box.
    if (e.placed == 0) {
      e.x_min = e.x_max = s.file_x;
      e.y_min = e.y_max = s.file_y;
    } else {
      e.x_min = std::fmin(e.x_min, s.file_x);
      e.x_max = std::fmax(e.x_max, s.file_x);
      e.y_min = std::fmin(e.y_min, s.file_y);
      e.y_max = std::fmax(e.y_max, s.file_y);
    }
    ++e.placed;
  }
  return e;
}

} // namespace kildekort
