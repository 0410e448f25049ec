// The part of the table below the centres: how spread each substance's
// emission is about its exact centre, and which sources make it. For the
// bundled example, substance 1: standard distance 405.97 m, semi-axes
// 547.57 m and 172.61 m, the long one at 147.4 degrees, the nearest
// source 86.16 m from the centre; then
//   Største kilder, stof 1: 1 giver halvdelen af emissionen, 3 ni tiendedele
//       52.2 %  nr 1  KRAFTV 1 (linje 7)
#pragma once

#include <vector>

#include "kildekort/model/centres.h"
#include "kildekort/model/source_model.h"
#include "kildekort/model/substance_measures.h"
#include "kildekort/text/fault_text.h"

namespace kildekort {

// The measures of a block of substances, in UTF-8, lines ended by LF, a
// blank line before each part; the sources' names marked as text from the
// file. A file of more substances than a block holds gets a spread table
// and its largest sources for each block.
FaultText measures_text(const SourceModel &model,
                        const std::vector<SubstanceCentre> &centres,
                        const MeasuresBlock &block);

// The warning of a centre that lies away from every source, for the
// warnings' list; empty when it does not.
//   "stof 1: den nærmeste kilde ligger 21.5 km fra tyngdepunktet, mere end
//   halvdelen af standardafstanden (41.4 km): emissionen ligger i adskilte
//   grupper eller i en ring, og tyngdepunktet mellem dem"
std::string centre_between_groups_text(const SubstanceCentre &centre,
                                       const SubstanceSpread &spread);

} // namespace kildekort
