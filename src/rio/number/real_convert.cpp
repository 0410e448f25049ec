// Conversion of a scanned real value of free-format input to the bits of an
// IEEE single.
#include "rio/number/real_convert.h"

#include "rio/number/decimal_scaling.h"
#include "rio/number/single_bits.h"

#include <cstdint>

namespace rio {

namespace {

using single_bits::negative_infinity;
using single_bits::negative_nan;
using single_bits::positive_infinity;
using single_bits::positive_nan;

RealResult stored(std::uint32_t bits) noexcept {
  return RealResult{bits, RealOutcome::stored};
}

} // namespace

// Worked examples (see convert_decimal):
//   "0.1"        c 1,        i 1, E 0:  m 55, k 3, j 13
//                t = (1 * 1e13) * 1e-14            -> 0x3DCCCCCD
//   "575123.45"  c 57512345, i 8, E 6:  m 54, k 3, j 12
//                t = (57512345 * 1e12) * 1e-14     -> 0x490C6937
//   "1500"       c 15,       i 2, E 4:  m 58, k 4, j 2
//                t = (15 * 1e2) * 1e0 = 1500       -> 0x44BB8000
//   "2E-45"      c 2,        i 1, E -44: m 11, k 0, j 11
//                t = (2 * 1e11) * 1e-56 = 2e-45    -> 0x00000001
//   "1E-45"      t = 1e-45, at or below the threshold -> +0.0
//   "16777217"   t = 16777217 exactly, a tie        -> 16777216 (even)
RealResult convert_real(const RealScan &scan) noexcept {
  if (scan.special == RealSpecial::infinity) {
    return stored(scan.negative ? negative_infinity : positive_infinity);
  }
  if (scan.special == RealSpecial::nan) {
    return stored(scan.negative ? negative_nan : positive_nan);
  }
  return convert_decimal(scan.digits, scan.digit_count, scan.exponent,
                         scan.negative);
}

} // namespace rio
