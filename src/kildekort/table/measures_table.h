// The part of the table below the centres: how spread each substance's
// emission is about its exact centre, and which sources make it.
//   Spredning om tyngdepunktet (m; retning i grader med uret fra kortets
//   nord):
//   Stof  Standardafstand  Lang halvakse  Kort halvakse  Retning  Nærmeste
//   kilde
//      1           406.12         510.03         262.77 118.9           86.25
//
//   Største kilder, stof 1: 1 giver halvdelen af emissionen, 3 ni tiendedele
//      52.2 %  nr 1  KRAFTV 1 (linje 7)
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
