// Every substance's spread and shares, found by one walk over the sources'
// runs in memory after the centres: how spread the emission is, and which
// sources make it.
#pragma once

#include <functional>
#include <vector>

#include "kildekort/model/centres.h"
#include "kildekort/model/shares.h"
#include "kildekort/model/source_model.h"
#include "kildekort/model/spread.h"

namespace kildekort {

// The measures of a block of substances: substance first + 1 + j at j.
struct MeasuresBlock {
  std::size_t first{0};
  std::vector<SubstanceSpread> spreads;
  std::vector<SubstanceShares> shares;
};

// Every substance's measures in one walk over the sources' runs, a block of
// substances at a time, each block handed to use and not kept: a file of
// many substances needs no room for all their shares.
void for_each_measures_block(
    const SourceModel &model, const std::vector<SubstanceCentre> &centres,
    const std::function<void(const MeasuresBlock &)> &use);

// Substance k's spread at k - 1, from the same walk, the shares passed
// over.
std::vector<SubstanceSpread>
substance_spreads(const SourceModel &model,
                  const std::vector<SubstanceCentre> &centres);

} // namespace kildekort
