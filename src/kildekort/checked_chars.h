// Numbers as decimal text by std::to_chars, into a buffer that holds any
// float or double in any of its forms, the result checked: no byte that
// the formatter did not set reaches the text.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <string>

#include "sys/internal_check.h"

namespace kildekort {

// The longest text std::to_chars writes for a double: a sign, the 309
// digits of the largest before the point, the point, and the 324 digits
// after it of the smallest subnormal's shortest fixed form (5e-324). So
// fixed forms with up to 324 decimals fit, and every scientific form.
inline constexpr std::size_t longest_chars = 1 + 309 + 1 + 324;

// Appends what std::to_chars writes for value in the form (and with the
// precision) given; a failure is a fault of the program.
//   append_chars(out, 0.1F)                               -> "0.1"
//   append_chars(out, 2.25, std::chars_format::fixed, 1)  -> "2.2"
//   append_chars(out, 5e32, std::chars_format::fixed)     -> "5" and 32 zeros
template <std::floating_point Number, class... Form>
void append_chars(std::string &out, Number value, Form... form) {
  char text[longest_chars];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, form...);
  PV_CHECK(r.ec == std::errc{});
  out.append(text, r.ptr);
}

} // namespace kildekort
