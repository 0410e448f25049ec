// The total each source's share of a substance's emission is taken of, for
// the sources' layers' share fields.
#pragma once

#include <optional>

#include "kildekort/model/centres.h"
#include "kildekort/model/spread.h"

namespace kildekort {

// The substance's exact sum (its centre's), where its shares are defined as
// the table's are: no value negative, the sum finite and above 0; none
// where they are not. A source's share of the substance is its value over
// that total.
//   values 6, 3, 1 -> 10: shares 0.6, 0.3, 0.1
//   values 6, -1   -> none
std::optional<double> share_total(const SubstanceCentre &centre,
                                  const SubstanceSpread &spread);

} // namespace kildekort
