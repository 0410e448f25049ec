// The sources of a point-source file in flat storage.
#include "kildekort/model/source_model.h"

#include <algorithm>
#include <bit>

namespace kildekort {

// Keeps sources in file order, their names in one string and their emissions as runs of equal
// values in one deque. A source stores only where its name and runs end; they begin where the
// previous source's end. So only the last source can take more emissions, and add_source must come
// before add_emissions. Readers walk a source's runs from its first one, a cursor keeping its
// place between calls.
std::optional<double> EmissionCursor::next() {
  // taken_ counts within one run, so it restarts at 0 when a used-up run is passed.
  while (run_ < end_ && taken_ == (*runs_)[run_].count) {
    ++run_;
    taken_ = 0;
  }
  if (run_ == end_) {
    return std::nullopt;
  }
  ++taken_;
  const EmissionRun &r = (*runs_)[run_];
  return r.has_value ? std::optional<double>{r.value()} : std::nullopt;
}

void SourceModel::add_source(std::int32_t nr, std::string_view name, float x,
                             float y, double file_x, double file_y) {
  names_.append(name);
  // Starting at the previous source's end gives the new source an empty range, which add_emissions
  // extends.
  const std::uint64_t run_end = sources_.empty() ? 0 : sources_.back().run_end;
  sources_.push_back({nr, x, y, 0.0F, static_cast<std::uint64_t>(names_.size()),
                      run_end, file_x, file_y, 0});
  last_count_ = 0;
}

void SourceModel::add_emissions(std::optional<double> value,
                                std::size_t count) {
  // The most the 31-bit count field holds: 2^31 equal values for a new source make a run of 2^31 -
  // 1 and one of 1.
  constexpr std::uint32_t longest = (1U << 31) - 1;
  Source &last = sources_.back();
  if (last_count_ == 0 && value) {
    last.single_q = static_cast<float>(*value);
  }
  last_count_ += count;
  if (last_count_ > substance_count_) {
    substance_count_ = last_count_;
  }
  const double stored = value.value_or(0.0);
  while (count > 0) {
    // A run goes on while the value is the same, bit for bit.
    const bool continues =
        last.run_end > first_run(source_count() - 1) &&
        (runs_.back().has_value != 0) == value.has_value() &&
        runs_.back().bits() == std::bit_cast<std::uint64_t>(stored) &&
        runs_.back().count < longest;
    // The run_end test comes first: a source without runs must not lengthen the previous source's
    // run, nor read the back of an empty deque.
    if (!continues) {
      runs_.push_back(EmissionRun::of(stored, value.has_value()));
      ++last.run_end;
    }
    EmissionRun &run = runs_.back();
    const std::size_t room = longest - run.count;
    const std::size_t take = count < room ? count : room;
    run.count = run.count + static_cast<std::uint32_t>(take);
    count -= take;
  }
}

std::string_view SourceModel::name(std::size_t i) const {
  const std::uint64_t begin = i == 0 ? 0 : sources_[i - 1].name_end;
  return std::string_view{names_}.substr(
      static_cast<std::size_t>(begin),
      static_cast<std::size_t>(sources_[i].name_end - begin));
}

std::optional<double> SourceModel::emission(std::size_t i,
                                            std::size_t k) const {
  if (k == 0) {
    return std::nullopt;
  }
  std::size_t before = 0; // substances of the runs passed
  auto run = runs_from(first_run(i));
  for (std::uint64_t r = first_run(i); r < sources_[i].run_end; ++r, ++run) {
    // With runs of 3 and 2, k = 4 fails 4 <= 0 + 3 and passes 4 <= 3 + 2, so the second run
    // answers.
    if (k <= before + run->count) {
      return run->has_value ? std::optional<double>{run->value()}
                            : std::nullopt;
    }
    before += run->count;
  }
  return std::nullopt;
}

std::size_t SourceModel::substances_of(std::size_t i) const {
  std::size_t count = 0;
  for (std::uint64_t r = first_run(i); r < sources_[i].run_end; ++r) {
    count += runs_[r].count;
  }
  return count;
}

void SourceModel::reserve(std::int64_t count, std::int64_t file_bytes) {
  constexpr std::int64_t least_source_bytes = 8;
  constexpr std::int64_t most_reserved = 1 << 20; // more grow as they come
  const std::int64_t room =
      std::min({count, file_bytes / least_source_bytes, most_reserved});
  // A count of 0 or less reserves nothing, and the cast never meets a negative number.
  if (room > 0) {
    sources_.reserve(static_cast<std::size_t>(room));
  }
}

void SourceModel::shrink() {
  sources_.shrink_to_fit();
  names_.shrink_to_fit();
}

} // namespace kildekort
