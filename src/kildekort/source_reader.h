// Reading a point-source file as the centroid program consumes it, with the
// checks of its layout that the centroid program does not make.
#pragma once

#include <string>

#include "kildekort/layout_warnings.h"
#include "kildekort/source_model.h"

namespace kildekort {

// Reads the file into a model, and gives warnings what it should know of the
// counts of values and the negative emissions. Every fault ends the run
// through faults.h, named by its line and source.
SourceModel read_sources(const std::string &name, LayoutWarnings &warnings);

} // namespace kildekort
