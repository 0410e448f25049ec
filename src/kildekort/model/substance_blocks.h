// The sources' emissions walked a block of substances at a time: each block
// one pass over the sources whose records reach it, in file order, a
// source's walk going on where the block before left it, so that a record
// of many values costs their count, not a walk per block, and a repeated
// value costs its count. What is kept per substance is kept for one block
// only, so a file of many substances needs no room for them all.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kildekort/model/source_model.h"

namespace kildekort {

inline constexpr std::size_t block_substances = 64;

// Hands the visitor, for each block of substances first to end (from 0), of
// block substances at most:
//   visit.begin_block(first, end);
//   for each source i reaching the block, in file order:
//     visit.begin_source(i);
//     visit.value(k, q) for each of its values of substance k in the block;
//   visit.end_block(first, end);
template <class Visitor>
void walk_substance_blocks(const SourceModel &model, Visitor &visit,
                           std::size_t block = block_substances) {
  // Where a source's walk stands: at its run, of whose substances taken
  // are passed already.
  struct Place {
    std::size_t source{0};
    std::uint64_t run{0};
    std::uint32_t taken{0};
  };
  const std::size_t m = model.substance_count();
  std::vector<Place> reaching; // the sources that reach the block
  for (std::size_t first = 0; first < m; first += block) {
    const std::size_t end = std::min(m, first + block);
    visit.begin_block(first, end);
    std::vector<Place> beyond;
    const auto walk = [&](Place p) {
      const std::uint64_t run_end = model.source(p.source).run_end;
      visit.begin_source(p.source);
      std::size_t k = first; // the substance at p
      auto at = model.runs_from(p.run);
      while (p.run < run_end && k < end) {
        const EmissionRun &run = *at;
        const std::size_t left = run.count - p.taken;
        const std::size_t take = std::min(left, end - k);
        if (run.has_value != 0) {
          const double q = run.value();
          for (std::size_t j = 0; j < take; ++j) {
            visit.value(k + j, q);
          }
        }
        k += take;
        if (take == left) {
          ++p.run;
          ++at;
          p.taken = 0;
        } else {
          p.taken += static_cast<std::uint32_t>(take);
        }
      }
      if (p.run < run_end) {
        beyond.push_back(p);
      }
    };
    if (first == 0) {
      for (std::size_t i = 0; i < model.source_count(); ++i) {
        walk({i, model.first_run(i), 0});
      }
    } else {
      for (const Place &p : reaching) {
        walk(p);
      }
    }
    reaching = std::move(beyond);
    visit.end_block(first, end);
  }
}

} // namespace kildekort
