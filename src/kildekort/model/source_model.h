// The sources of a point-source file as kildekort reads them: number, name
// as the file spells it, coordinates, and one emission per substance where
// the file gives one. Flat storage, so that a source costs a few dozen bytes,
// and a value that a repeat count hands on to many substances is kept once,
// with its count.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kildekort {

// One source; its name and emissions lie in the model's pools, after those
// of the source before it.
struct Source {
  std::int32_t nr{0};
  // In single precision, as the centroid program reads them and sums them.
  float x{0.0F};
  float y{0.0F};
  float single_q{0.0F};      // substance 1's emission, the same way
  std::uint64_t name_end{0}; // end of its name in SourceModel::names
  std::uint64_t run_end{0};  // end of its runs in SourceModel::runs
  double file_x{0.0};        // the double nearest the value the file writes
  double file_y{0.0};
  std::uint64_t line{0}; // of its record A in the file, from 1; 0 unknown
};

// The emissions of count substances in a row that share one value, or that
// the file gives no value (a null value). Twelve bytes: the value's bits in
// two halves, so that a run of one value costs four bytes more than its
// single did.
struct EmissionRun {
  std::uint32_t value_low{0}; // the double nearest the value the file writes
  std::uint32_t value_high{0};
  std::uint32_t count : 31 {0};
  std::uint32_t has_value : 1 {1};

  static EmissionRun of(double value, bool has_value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return {static_cast<std::uint32_t>(bits),
            static_cast<std::uint32_t>(bits >> 32), 0, has_value ? 1U : 0U};
  }
  std::uint64_t bits() const {
    return (std::uint64_t{value_high} << 32) | value_low;
  }
  double value() const { return std::bit_cast<double>(bits()); }
};

// The emissions of one source, substance by substance: next() gives
// substance 1's, then 2's, and none past the source's record.
class EmissionCursor {
public:
  EmissionCursor(const std::deque<EmissionRun> &runs, std::uint64_t first,
                 std::uint64_t end)
      : runs_(&runs), run_(first), end_(end) {}
  std::optional<double> next();

private:
  const std::deque<EmissionRun> *runs_;
  std::uint64_t run_;
  std::uint64_t end_;
  std::uint32_t taken_{0}; // of the run at run_
};

class SourceModel {
public:
  // Starts a source: its number, name bytes and coordinates, in single
  // precision and as the file writes them.
  void add_source(std::int32_t nr, std::string_view name, float x, float y,
                  double file_x, double file_y);
  // A source whose file writes exactly its single-precision coordinates.
  void add_source(std::int32_t nr, std::string_view name, float x, float y) {
    add_source(nr, name, x, y, x, y);
  }
  // Gives the last source added its next count substances' emission, or no
  // value for them (a null value in the file). Substance 1's single is the
  // value's nearest single until set_single_emission gives it.
  void add_emissions(std::optional<double> value, std::size_t count);
  void add_emission(std::optional<double> value) { add_emissions(value, 1); }
  // Substance 1's emission of the last source added as the centroid program
  // reads it, which can differ from the double's nearest single (a value
  // that underflows is +0.0; a decimal between two singles is rounded once).
  void set_single_emission(float q) { sources_.back().single_q = q; }
  // The line of the last source's record A.
  void set_line(std::uint64_t line) { sources_.back().line = line; }

  std::size_t source_count() const { return sources_.size(); }
  const Source &source(std::size_t i) const { return sources_[i]; }
  std::string_view name(std::size_t i) const;
  // The emission of substance k (1-based) of source i; none when the file
  // gives no value for it. Costs a walk over the source's runs up to k.
  std::optional<double> emission(std::size_t i, std::size_t k) const;
  // The source's emissions in substance order.
  EmissionCursor emissions(std::size_t i) const {
    return {runs_, first_run(i), sources_[i].run_end};
  }
  // The substances the source's record gives, a null value's included.
  std::size_t substances_of(std::size_t i) const;
  // The source's runs, in substance order.
  std::uint64_t first_run(std::size_t i) const {
    return i == 0 ? 0 : sources_[i - 1].run_end;
  }
  // The runs from r on, to be walked in order: a step costs less than
  // finding a run by its number.
  std::deque<EmissionRun>::const_iterator runs_from(std::uint64_t r) const {
    return runs_.begin() + static_cast<std::ptrdiff_t>(r);
  }
  // m: the most substances any source's record gives.
  std::size_t substance_count() const { return substance_count_; }

  // Room for count sources, the fewest of the count a file announces, of
  // what its bytes can hold (file_bytes / 8: a source's three records take
  // eight bytes at least) and of 2^20, so that a count the file does not
  // hold costs no memory; more sources grow the room as they come.
  void reserve(std::int64_t count, std::int64_t file_bytes);
  // Gives back capacity beyond what is used. Subtle: the runs, kept in
  // blocks, have none to give back, and a deque's shrink would copy them
  // all at once.
  void shrink();

private:
  std::vector<Source> sources_;
  std::string names_; // every name's bytes, one after another
  // Every source's runs, in file order; blocks, so that growing never copies.
  std::deque<EmissionRun> runs_;
  std::size_t last_count_{0}; // the substances the last source's record gave
  std::size_t substance_count_{0};
};

} // namespace kildekort
