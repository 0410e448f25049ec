// The two tables of doubles that both real conversions scale with.
#pragma once

namespace rio {

// power_table[j] = 10^j, each exact in a double (j = 0 .. 14).
inline constexpr double power_table[15] = {1e0,  1e1,  1e2,  1e3,  1e4,
                                           1e5,  1e6,  1e7,  1e8,  1e9,
                                           1e10, 1e11, 1e12, 1e13, 1e14};

// block_table[k] = the double nearest 10^(14k - 56) (k = 0 .. 7).
inline constexpr double block_table[8] = {1e-56, 1e-42, 1e-28, 1e-14,
                                          1e0,   1e14,  1e28,  1e42};

} // namespace rio
