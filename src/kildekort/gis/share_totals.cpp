// The totals of the sources' shares.
#include "kildekort/gis/share_totals.h"

#include <cmath>

namespace kildekort {

// Entry k of the result belongs to centres[k], and spreads is read at the same index unchecked, so
// it must be in the same order and at least as long.
std::vector<std::optional<double>>
share_totals(const std::vector<SubstanceCentre> &centres,
             const std::vector<SubstanceSpread> &spreads) {
  std::vector<std::optional<double>> totals;
  totals.reserve(centres.size());
  for (std::size_t k = 0; k < centres.size(); ++k) {
    const double sum = centres[k].sum;
    // A positive sum alone is not enough: 8 and -3 add up to 5, yet get no total.
    if (spreads[k].state == SpreadState::negative || !std::isfinite(sum) ||
        !(sum > 0.0)) {
      totals.emplace_back();
    } else {
      totals.emplace_back(sum);
    }
  }
  return totals;
}

} // namespace kildekort
