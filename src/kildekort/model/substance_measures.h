// Every substance's spread and shares, found by walks over the sources'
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

// Substance k's spread at k - 1, for the centres of every substance: one
// walk over the sources' runs.
std::vector<SubstanceSpread>
substance_spreads(const SourceModel &model,
                  const std::vector<SubstanceCentre> &centres);

// Every substance's shares in turn, handed to use and not kept: a file of
// many substances needs no room for them all. A second walk.
void for_each_substance_shares(
    const SourceModel &model, const std::vector<SubstanceCentre> &centres,
    const std::function<void(const SubstanceShares &)> &use);

} // namespace kildekort
