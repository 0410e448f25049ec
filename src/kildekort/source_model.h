// The sources of a point-source file as kildekort reads them: number, name
// as the file spells it, coordinates, and one emission per substance where
// the file gives one. Flat storage, so that a source costs a few dozen bytes.
#pragma once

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
  float x{0.0F};
  float y{0.0F};
  std::uint32_t name_end{0};     // end of its name in SourceModel::names
  std::uint32_t emission_end{0}; // end of its values in SourceModel::emissions
};

class SourceModel {
public:
  // Starts a source: its number, name bytes and coordinates.
  void add_source(std::int32_t nr, std::string_view name, float x, float y);
  // Gives the last source added its next substance's emission, or no value
  // for it (a null value in the file).
  void add_emission(std::optional<float> value);

  std::size_t source_count() const { return sources_.size(); }
  const Source &source(std::size_t i) const { return sources_[i]; }
  std::string_view name(std::size_t i) const;
  // How many substances the source's record gave (values and nulls).
  std::size_t emission_count(std::size_t i) const;
  // The emission of substance k (1-based) of source i; none when the file
  // gives no value for it.
  std::optional<float> emission(std::size_t i, std::size_t k) const;
  // m: the most substances any source's record gives.
  std::size_t substance_count() const { return substance_count_; }

  // Room for count sources (the count a file announces, which may be more
  // than it holds: at most a million are set aside).
  void reserve(std::int64_t count);
  // Gives back capacity beyond what is used. Subtle: the emissions, kept in
  // blocks, have none to give back, and a deque's shrink would copy them
  // all at once.
  void shrink();

private:
  std::size_t first_emission(std::size_t i) const {
    return i == 0 ? 0 : sources_[i - 1].emission_end;
  }

  std::vector<Source> sources_;
  std::string names_;            // every name's bytes, one after another
  std::vector<float> emissions_; // every source's values, in file order
  std::vector<bool> has_value_;  // per entry of emissions_: not a null
  std::size_t substance_count_{0};
};

} // namespace kildekort
