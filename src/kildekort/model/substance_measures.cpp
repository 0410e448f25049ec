// The spread and the shares of every substance.
#include "kildekort/model/substance_measures.h"

#include "kildekort/model/substance_blocks.h"

namespace kildekort {
namespace {

// A block of substances' measures, each made from its substance's centre
// and given the substance's values; done, gathered into the table's blocks
// and handed to use.
struct MeasuresVisitor {
  const SourceModel &model;
  const std::vector<SubstanceCentre> &centres;
  const std::function<void(const MeasuresBlock &)> &use;
  std::vector<SpreadOf> spreads;
  std::vector<SharesOf> shares;
  MeasuresBlock done; // the table's block so far
  std::size_t first{0};
  std::size_t source{0};
  double x{0.0};
  double y{0.0};

  void begin_block(std::size_t block_first, std::size_t end) {
    first = block_first;
    spreads.clear();
    shares.clear();
    for (std::size_t k = block_first; k < end; ++k) {
      spreads.emplace_back(centres[k]);
      shares.emplace_back(centres[k].sum, centres[k].sources);
    }
  }
  void begin_source(std::size_t i) {
    source = i;
    x = model.source(i).file_x;
    y = model.source(i).file_y;
  }
  void value(std::size_t k, double q) {
    const SourceValue v{source, q, x, y};
    spreads[k - first].add(v);
    shares[k - first].add(v);
  }
  void end_block(std::size_t, std::size_t end) {
    for (std::size_t j = 0; j < spreads.size(); ++j) {
      done.spreads.push_back(spreads[j].result());
      done.shares.push_back(shares[j].result());
    }
    spreads.clear();
    shares.clear();
    if (done.spreads.size() == block_substances || end == centres.size()) {
      use(done);
      done = {};
      done.first = end;
    }
  }
};

// Substances measured at once: a value of each kept for the shares, so
// that a source's record of many repeated values costs a few doubles, not
// one for every substance of a block of the table.
constexpr std::size_t measured_substances = 8;
static_assert(block_substances % measured_substances == 0);

} // namespace

void for_each_measures_block(
    const SourceModel &model, const std::vector<SubstanceCentre> &centres,
    const std::function<void(const MeasuresBlock &)> &use) {
  MeasuresVisitor visit{model, centres, use, {}, {}, {}};
  walk_substance_blocks(model, visit, measured_substances);
}

std::vector<SubstanceSpread>
substance_spreads(const SourceModel &model,
                  const std::vector<SubstanceCentre> &centres) {
  std::vector<SubstanceSpread> spreads;
  spreads.reserve(centres.size());
  for_each_measures_block(model, centres, [&](const MeasuresBlock &block) {
    spreads.insert(spreads.end(), block.spreads.begin(), block.spreads.end());
  });
  return spreads;
}

} // namespace kildekort
