// Where the reading of a data file stands, for the faults that name it. The
// reader keeps its place and moves it with every record it steps to.
#pragma once

#include <cstdint>

#include "rio/list/value_take.h"

namespace kildekort {

// What the reader is reading.
enum class Stage { count, header, record_a, record_b, record_c, done };

struct ReadPlace {
  std::uint64_t line{0};   // the record being read, from 1 (0: none yet)
  std::uint64_t source{0}; // the source whose block is read, from 1
  std::int64_t count{0};   // the sources the file announces
  Stage stage{Stage::count};
  // The read in progress while a value is taken from its records (the end
  // of the file or a failed read met within a value is placed by its
  // cursor); else null.
  const rio::FreeRead *taking{nullptr};

  // Whether a source's block is being read, so that a fault names the
  // source.
  bool in_block() const {
    return stage == Stage::record_a || stage == Stage::record_b ||
           stage == Stage::record_c;
  }
};

} // namespace kildekort
