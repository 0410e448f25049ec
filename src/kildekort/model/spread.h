// How spread a substance's emission is about its exact centre: the weighted
// standard distance and the standard deviational ellipse, and how far the
// centre lies from the nearest source with a value. For the sources with a
// value wi at (xi, yi), the centre (X, Y), dxi = xi - X, dyi = yi - Y and
// W = Σwi:
// - the standard distance SD = √(Σwi·(dxi² + dyi²) / W), one standard
//   deviation;
// - the ellipse from the weighted covariance C = Σwi·(dxi, dyi)ᵀ(dxi, dyi)
//   / W with eigenvalues λ1 ≥ λ2: the long semi-axis √2·√λ1 along the
//   bearing `rotation` (degrees clockwise from the grid's north, in
//   [0, 180)), the short one √2·√λ2 across it.
// Defined where every wi ≥ 0 and W > 0; the ellipse where the emission lies
// at three or more places not on one line.
//   Two plants 100 km apart, equal: SD 50 km, a line of semi-axis 70.7 km.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kildekort/model/centres.h"
#include "kildekort/model/shares.h"
#include "kildekort/model/source_model.h"

namespace kildekort {

// What the measures of a substance are, or why they are not.
enum class SpreadState : std::uint8_t {
  ellipse,     // the standard distance and an ellipse
  circle,      // the ellipse is a circle: no rotation
  one_line,    // the emission lies on one line: the ellipse is that line
  one_place,   // all the emission at one place: the standard distance is 0
  negative,    // a negative emission
  no_emission, // no centre: no source has a value, or the sum is 0
  unfinite,    // a value that is not finite
};

struct SubstanceSpread {
  SpreadState state{SpreadState::no_emission};
  double standard_distance{0.0};
  double long_semi_axis{0.0};   // √2·√λ1: YStdDist
  double short_semi_axis{0.0};  // √2·√λ2: XStdDist
  double rotation{0.0};         // of the long axis, for an ellipse or a line
  double nearest_distance{0.0}; // of the source with a value nearest the
                                // centre
  // From 0: the source with a value nearest the centre where the measures
  // are; the first with a negative emission where that undefines them.
  std::size_t source{0};
  bool measured() const {
    return state == SpreadState::ellipse || state == SpreadState::circle ||
           state == SpreadState::one_line || state == SpreadState::one_place;
  }
  // Whether the long axis has a bearing: an ellipse's or a line's.
  bool has_rotation() const {
    return state == SpreadState::ellipse || state == SpreadState::one_line;
  }
  // Whether the centre lies away from every source: the nearest lies more
  // than half the standard distance and more than 1 km from it.
  bool centre_between_groups() const;
};

// The measures of a substance, from its centre and its values given one
// by one in file order.
class SpreadOf {
public:
  explicit SpreadOf(const SubstanceCentre &centre);
  void add(const SourceValue &v) {
    if (v.value < 0.0 && !negative_) {
      negative_ = true;
      first_negative_ = v.source;
    }
    const double dx = v.x - centre_->x;
    const double dy = v.y - centre_->y;
    const double d2 = dx * dx + dy * dy;
    if (d2 < nearest_) {
      nearest_ = d2;
      nearest_source_ = v.source;
    }
    const double w = v.value * weight_scale_;
    xx_ += w * dx * dx;
    yy_ += w * dy * dy;
    xy_ += w * dx * dy;
  }
  SubstanceSpread result() const;

private:
  const SubstanceCentre *centre_;
  // A power of two that takes the sum of emission near 1, so that tiny or
  // huge values weigh without losing bits; the moments are of values so
  // scaled.
  double weight_scale_{1.0};
  // The weighted second moments about the centre.
  double xx_{0.0};
  double yy_{0.0};
  double xy_{0.0};
  bool negative_{false};
  std::size_t first_negative_{0};
  double nearest_{INFINITY}; // squared
  std::size_t nearest_source_{0};
};

} // namespace kildekort
