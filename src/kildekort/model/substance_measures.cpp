// The spread and the shares of every substance.
#include "kildekort/model/substance_measures.h"

#include "kildekort/model/substance_blocks.h"

namespace kildekort {
namespace {

// A block of substances' measures of one kind (SpreadOf, SharesOf), each
// made from its substance's centre and given the substance's values; done,
// handed to use.
template <class Measure, class Make, class Use> struct MeasureVisitor {
  const std::vector<SubstanceCentre> &centres;
  Make make;
  Use use;
  std::vector<Measure> block;
  std::size_t first{0};
  std::size_t source{0};

  void begin_block(std::size_t block_first, std::size_t end) {
    first = block_first;
    block.clear();
    for (std::size_t k = block_first; k < end; ++k) {
      block.push_back(make(centres[k]));
    }
  }
  void begin_source(std::size_t i) { source = i; }
  void value(std::size_t k, double q) { block[k - first].add({source, q}); }
  void end_block(std::size_t, std::size_t) {
    for (Measure &m : block) {
      use(m.result());
    }
    block.clear();
  }
};

template <class Measure, class Make, class Use>
void walk_measures(const SourceModel &model,
                   const std::vector<SubstanceCentre> &centres, Make make,
                   Use use) {
  MeasureVisitor<Measure, Make, Use> visit{centres, make, use, {}, 0, 0};
  walk_substance_blocks(model, visit);
}

} // namespace

std::vector<SubstanceSpread>
substance_spreads(const SourceModel &model,
                  const std::vector<SubstanceCentre> &centres) {
  std::vector<SubstanceSpread> spreads;
  spreads.reserve(centres.size());
  walk_measures<SpreadOf>(
      model, centres,
      [&](const SubstanceCentre &c) {
        return SpreadOf{model, c};
      },
      [&](const SubstanceSpread &s) { spreads.push_back(s); });
  return spreads;
}

void for_each_substance_shares(
    const SourceModel &model, const std::vector<SubstanceCentre> &centres,
    const std::function<void(const SubstanceShares &)> &use) {
  walk_measures<SharesOf>(
      model, centres, [](const SubstanceCentre &c) { return SharesOf{c.sum}; },
      [&](const SubstanceShares &s) { use(s); });
}

} // namespace kildekort
