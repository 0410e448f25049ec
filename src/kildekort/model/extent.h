// Where the sources lie: which of them have a place, and the least box of
// the file's coordinates that holds those.
#pragma once

#include <cstddef>

#include "kildekort/model/source_model.h"

namespace kildekort {

// Whether the source has finite coordinates, and so a place on the map.
bool placed(const Source &source);

// The least and greatest of the file's coordinates of the sources whose x
// and y are both finite (placed); unplaced counts the others.
struct Extent {
  std::size_t placed{0};
  std::size_t unplaced{0};
  double x_min{0.0};
  double x_max{0.0};
  double y_min{0.0};
  double y_max{0.0};
};

Extent source_extent(const SourceModel &model);

} // namespace kildekort
