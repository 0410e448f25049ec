// Reading a point-source file as the centroid program consumes it, with the
// checks of its layout that the centroid program does not make.
#pragma once

#include <string>

#include "kildekort/source_model.h"

namespace kildekort {

// Reads the file into a model. Every fault ends the run through faults.h,
// named by its line and source.
SourceModel read_sources(const std::string &name);

} // namespace kildekort
