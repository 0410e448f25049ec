// Conversion of a scanned real value to the bits of an IEEE single.
#pragma once

#include <cstdint>

#include "rio/number/real_scan.h"

namespace rio {

enum class RealOutcome {
  stored,       // bits holds the value
  out_of_range, // beyond the single-precision range
};

struct RealResult {
  std::uint32_t bits{0};
  RealOutcome outcome{RealOutcome::stored};
};

// Converts a scan without error. No significant digit gives +0.0 whatever
// the sign; INF and NAN give 0x7F800000 / 0xFF800000 and 0x7FFFFFFF /
// 0xFFFFFFFF. Otherwise as convert_decimal with the scan's digits.
//   "0.1"       -> 0x3DCCCCCD     "575123.45"    -> 0x490C6937
//   "2E-45"     -> 0x00000001     "1E-40"        -> 0x000116C2
//   "3.4028235E38" -> 0x7F7FFFFF  "3.4028236E38" -> out_of_range
RealResult convert_real(const RealScan &scan) noexcept;

} // namespace rio
