// Which sources make a substance's emission: how many of its largest make
// half and nine tenths of its total, and the five largest with their
// shares (of those with emission). Largest first, ties in file order.
//   Emissions 6, 3, 1 of a total 10: 1 source makes half, 2 nine tenths;
//   the largest are 60 %, 30 % and 10 %.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kildekort {

// A source's value of a substance, and where the source lies.
struct SourceValue {
  std::size_t source{0}; // from 0, in file order
  double value{0.0};
  double x{0.0}; // as the file writes them
  double y{0.0};
};

struct SourceShare {
  std::size_t source{0}; // from 0, in file order
  double share{0.0};     // of the total, from 0 to 1
};

// Whether the shares are defined, or why not.
enum class SharesState : std::uint8_t {
  defined,     // every value at least 0, the total above 0
  negative,    // a negative value
  no_emission, // no value above 0
  unfinite,    // a value that is not finite
};

struct SubstanceShares {
  SharesState state{SharesState::no_emission};
  std::size_t for_half{0};
  std::size_t for_nine_tenths{0};
  std::vector<SourceShare> largest; // at most five, each above 0
};

inline constexpr std::size_t largest_shown = 5;

// The shares of a substance's values, given one by one in file order, of
// the total given (its exact sum); it keeps a double a value.
class SharesOf {
public:
  SharesOf(double total, std::size_t values) : total_(total) {
    sizes_.reserve(values);
  }
  void add(const SourceValue &v) {
    negative_ = negative_ || v.value < 0.0;
    sizes_.push_back(v.value);
    if (v.value > 0.0 &&
        (largest_.size() < largest_shown || v.value > largest_.back().value)) {
      keep_among_largest(v);
    }
  }
  SubstanceShares result();

private:
  void keep_among_largest(const SourceValue &v);

  double total_;
  std::vector<double> sizes_;
  std::vector<SourceValue> largest_; // largest first, ties in file order
  bool negative_{false};
};

} // namespace kildekort
