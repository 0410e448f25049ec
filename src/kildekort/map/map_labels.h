// The map's labels: the sources' names where they fit, and the chosen
// centre's coordinates beside its cross, which a name gives way to.
#pragma once

#include "kildekort/map/map_centres.h"
#include "kildekort/map/map_view.h"
#include "kildekort/map/occupancy.h"
#include "kildekort/map/source_marks.h"
#include "kildekort/text/text_sink.h"

namespace kildekort {

// Writes the labels. The names, placed in turn from the source of the
// largest emission of the chosen substance to the least (ties in file
// order, the sources without a finite value last), stand right of their
// mark or else left of it, where they lie within the frame and overlap
// nothing taken; each takes its box. The chosen centre's
// coordinates stand in the one of the four places around the cross (above
// right, below right, above left, below left, in that order when they tie)
// that covers the fewest marks and names, a place within the frame before
// one that is not; the names it covers are left out.
void write_labels(TextSink &sink, const SourceMarks &marks,
                  const MapCentres &centres, const MapView &v,
                  Occupied &occupied);

} // namespace kildekort
