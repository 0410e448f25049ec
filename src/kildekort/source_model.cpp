// The sources of a point-source file in flat storage.
#include "kildekort/source_model.h"

namespace kildekort {

// The name is appended before the entry is made, because name_end is the pool's size after it. The
// emission range starts empty, at the end of the previous source's range.
void SourceModel::add_source(std::int32_t nr, std::string_view name, float x,
                             float y) {
  names_.append(name);
  const std::uint32_t emission_end =
      sources_.empty() ? 0 : sources_.back().emission_end;
  sources_.push_back(
      {nr, x, y, static_cast<std::uint32_t>(names_.size()), emission_end});
}

// Needs a source to have been added, and can extend only the last one, since the ranges lie end to
// end. A null stores 0 with a false flag, keeping emissions_ and has_value_ in step.
void SourceModel::add_emission(std::optional<float> value) {
  emissions_.push_back(value.value_or(0.0F));
  has_value_.push_back(value.has_value());
  Source &last = sources_.back();
  ++last.emission_end;
  const std::size_t count =
      last.emission_end - first_emission(source_count() - 1);
  if (count > substance_count_) {
    substance_count_ = count;
  }
}

// The name starts where the previous one ends: with ends 4 and 9, name(1) is bytes 4 to 8. The
// view points into names_, so a later add_source may invalidate it.
std::string_view SourceModel::name(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : sources_[i - 1].name_end;
  return std::string_view{names_}.substr(begin, sources_[i].name_end - begin);
}

std::size_t SourceModel::emission_count(std::size_t i) const {
  return sources_[i].emission_end - first_emission(i);
}

std::optional<float> SourceModel::emission(std::size_t i, std::size_t k) const {
  if (k == 0 || k > emission_count(i)) {
    return std::nullopt;
  }
  const std::size_t at = first_emission(i) + k - 1;
  if (!has_value_[at]) {
    return std::nullopt;
  }
  return emissions_[at];
}

// The count must not be negative, as it is converted to an unsigned size. The limit affects only
// the room set aside; more sources can still be added.
void SourceModel::reserve(std::int64_t count) {
  constexpr std::int64_t most = 1 << 20;
  sources_.reserve(static_cast<std::size_t>(count < most ? count : most));
}

void SourceModel::shrink() {
  sources_.shrink_to_fit();
  names_.shrink_to_fit();
  has_value_.shrink_to_fit();
}

} // namespace kildekort
