// The standard distance and the standard deviational ellipse.
#include "kildekort/model/spread.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kildekort {
namespace {

// Below this share of λ1, λ2 is rounding: the places lie on one line.
constexpr double line_share = 1e-10;
// Axes this close are one: a circle, whose rotation means nothing.
constexpr double circle_share = 1e-9;
constexpr double far_from_groups = 1000.0; // m

} // namespace

bool SubstanceSpread::centre_between_groups() const {
  return measured() && nearest_distance > standard_distance / 2.0 &&
         nearest_distance > far_from_groups;
}

SpreadOf::SpreadOf(const SubstanceCentre &centre) : centre_(&centre) {
  constexpr int most_scale = 1000; // 2^1000 is a double, and 2^-1000
  int exponent = 0;
  std::frexp(centre.sum, &exponent);
  weight_scale_ =
      std::ldexp(1.0, std::clamp(-exponent, -most_scale, most_scale));
}

SubstanceSpread SpreadOf::result() const {
  SubstanceSpread s;
  if (negative_) {
    s.state = SpreadState::negative;
    s.source = first_negative_;
    return s;
  }
  if (centre_->state == CentreState::unfinite_value) {
    s.state = SpreadState::unfinite;
    return s;
  }
  if (!centre_->defined()) {
    s.state = SpreadState::no_emission;
    return s;
  }
  s.source = nearest_source_;
  s.nearest_distance = std::sqrt(nearest_);
  // Subtle: the centre of sources at one place is that place, exactly, so
  // their moments about it are 0. They are 0 too where what lies elsewhere
  // weighs too little for a double (a share of the sum below 2^-1074 whose
  // moment underflows): the spread is then 0 in doubles all the same.
  if (xx_ == 0.0 && yy_ == 0.0) {
    s.state = SpreadState::one_place;
    return s;
  }
  const double w = centre_->sum * weight_scale_;
  const double a = xx_ / w;
  const double c = yy_ / w;
  const double b = xy_ / w;
  s.standard_distance = std::sqrt(a + c);
  // The eigenvalues of [[a, b], [b, c]], and the long axis's angle from
  // the grid's east, anticlockwise.
  const double mean = (a + c) / 2.0;
  // Subtle: a square root, correctly rounded on every platform, where
  // hypot's last bit is the library's; of the moments scaled by a power of
  // two to near 1, so that their squares neither underflow nor overflow.
  int exponent = 0;
  std::frexp(std::max({a, c, std::fabs(b)}), &exponent);
  const double half_difference = std::ldexp((a - c) / 2.0, -exponent);
  const double scaled_b = std::ldexp(b, -exponent);
  const double radius = std::ldexp(
      std::sqrt(half_difference * half_difference + scaled_b * scaled_b),
      exponent);
  const double l1 = mean + radius;
  const double l2 = std::max(0.0, mean - radius);
  s.long_semi_axis = std::numbers::sqrt2 * std::sqrt(l1);
  s.short_semi_axis = std::numbers::sqrt2 * std::sqrt(l2);
  const double from_east = 0.5 * std::atan2(2.0 * b, a - c);
  const double bearing =
      std::fmod(90.0 - from_east * 180.0 / std::numbers::pi, 180.0);
  s.rotation = bearing < 0.0 ? bearing + 180.0 : bearing;
  if (l2 <= line_share * l1) {
    s.state = SpreadState::one_line;
    s.short_semi_axis = 0.0;
  } else if (l1 - l2 <= circle_share * (l1 + l2)) {
    s.state = SpreadState::circle;
    s.rotation = 0.0;
  } else {
    s.state = SpreadState::ellipse;
  }
  return s;
}

} // namespace kildekort
