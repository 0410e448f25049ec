// F and A editing of one output field.
#pragma once

#include <cstddef>

namespace rio {

// Writes exactly w bytes to field: v edited as Fw.d (w, d >= 0). Zero prints
// "0." and d zeros (no sign for -0); infinities and NaNs print "Inf", "NaN"
// (with '-' when the sign bit is set) left-justified; everything else is the
// rounded value right-justified, a minus sign only when the shown value is not
// zero, at most nine significant digits (further integer digits print as 0),
// and w asterisks when it does not fit.
//   F12.1: 42.25f -> "        42.3"    -INFINITY -> "-Inf        "
//          1e10f  -> "************"    -0.04f    -> "         0.0"
void edit_f(char *field, int w, int d, float v) noexcept;

// Writes exactly w bytes to field: the item of length bytes as Aw;
// w - length blanks and then the item when w >= length, else its first w
// bytes.
void edit_a(char *field, int w, const char *item, std::size_t length) noexcept;

} // namespace rio
