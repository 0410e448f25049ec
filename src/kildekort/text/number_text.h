// Numbers as kildekort's texts show them: the shortest and the fixed forms
// through one checked conversion (std::to_chars into a buffer that holds any
// float or double in any of its forms), so that no byte the formatter did
// not set reaches a text and a failure is a fault of the program; and a
// coordinate F-edited by the runtime's own editing, as the centroid program
// writes it.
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
// precision) given: the one conversion the functions below go through.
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

// Appends the shortest decimal text that reads back to the same single,
// written out without an exponent as a modeller writes numbers, unless that
// takes more than 24 characters: 0.1f -> "0.1", 575123.4375f ->
// "575123.44", 500000.0f -> "500000", 5e-4f -> "0.0005", 1e-30f -> "1e-30",
// 1e37f -> "1e+37", infinity -> "inf".
void append_shortest(std::string &out, float value);

// The same for a double: 575123.45 -> "575123.45", 6222875.25 ->
// "6222875.25", 6000000.0 -> "6000000".
void append_shortest(std::string &out, double value);

// Appends the shortest text without an exponent that reads back to the same
// double, however long: 500000 -> "500000" (never "5e+05"), -3 -> "-3",
// 0.9996 -> "0.9996".
void append_shortest_fixed(std::string &out, double value);

// Appends a share (a fraction of a whole, 0 to 1) to nine significant
// digits, as printf's %.9g writes it: 0.521920668 -> "0.521920668",
// 1.5230555724468711e-07 -> "1.52305557e-07", 0.5 -> "0.5". A share's last
// digits say nothing, and written to every digit they would double a
// layer's size.
void append_share(std::string &out, double share);

// Appends an axis's bearing in degrees, from 0 to under 180, rounded to
// decimals places, its trailing zeros dropped but one: (147.36033711323853,
// 9) -> "147.360337113", (90.0, 9) -> "90.0". One that rounds to 180 is the
// same axis as 0, and is written so: (179.96, 1) -> "0.0". For a figure
// from the elementary functions, whose last bits are the platform's
// library's: so rounded, every platform writes it alike.
void append_axis_bearing(std::string &out, double degrees, int decimals);

// Appends the value rounded to decimals places, without an exponent:
// (12.25, 1) -> "12.2", (575500.0, 0) -> "575500".
void append_fixed(std::string &out, double value, int decimals);

// value + below rounded to two places, a tie to the even one, as kildekort
// shows a centre to the centimetre: (575179.734, 0) -> "575179.73"; below
// carries a figure past a double (an exact centre's next 53 bits), so that
// a centre a hair under a half-centimetre is not taken up by its nearest
// double: (685243.645000000019, -3.9e-11) -> "685243.64". From 10^14 on,
// where a double holds no centimetres, value's shortest form: 1e37 ->
// "1e+37".
std::string centimetres(double value, double below = 0.0);

// The value edited as F12.1 by the runtime's own F editing (12 characters).
std::string f12_1(float value);

// f12_1 without its leading and trailing blanks: 575253.8f -> "575253.8".
std::string f12_1_trimmed(float value);

} // namespace kildekort
