// The total of the sources' shares.
#include "kildekort/gis/share_total.h"

#include <cmath>

namespace kildekort {

std::optional<double> share_total(const SubstanceCentre &centre,
                                  const SubstanceSpread &spread) {
  if (spread.state == SpreadState::negative || !std::isfinite(centre.sum) ||
      !(centre.sum > 0.0)) {
    return std::nullopt;
  }
  return centre.sum;
}

} // namespace kildekort
