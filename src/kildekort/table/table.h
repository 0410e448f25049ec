// The table kildekort writes on standard output: the sources, their extent,
// and every substance's centre.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kildekort/model/centres.h"
#include "kildekort/model/extent.h"
#include "kildekort/model/single_precision_centre.h"
#include "kildekort/text/fault_text.h"

namespace kildekort {

// The table in UTF-8, lines ended by LF. file_name is shown as given
// (UTF-8), marked as it is marked (a name the user gave). The extent is the
// file's coordinates in the shortest form that reads back to the same double;
// the centres are the exact ones to the centimetre, sums in their shortest
// form; below them the centroid program's centre of substance 1, F-edited
// (F12.1) as that program edits it, and its distance from the exact one.
//   Kilder i punkter.kld: 5
//   Mindste og største x:      574980   576001.75
//   Mindste og største y:  6222875.25   6224012.5
//
//   Stof  Kilder  Sum af emission  Tyngdepunkt x  Tyngdepunkt y
//      1       5            23.95      575179.73     6223521.96
//
//   Punktvaegten (enkelt præcision), stof 1: x 575179.7 y 6223521.5, 0.46 m
//   fra det nøjagtige tyngdepunkt (one line)
FaultText table_text(const FaultText &file_name, const Extent &extent,
                     const std::vector<SubstanceCentre> &centres,
                     const SinglePrecisionCentre &single);

} // namespace kildekort
