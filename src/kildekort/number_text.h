// Numbers as the writers show them: the shortest decimal form of a single,
// and a coordinate F-edited as the centroid program writes it.
#pragma once

#include <string>

namespace kildekort {

// Appends the shortest decimal text that reads back to the same single
// (std::to_chars), written out without an exponent as a modeller writes
// numbers, unless that takes more than 24 characters: 0.1f -> "0.1",
// 575123.4375f -> "575123.44", 500000.0f -> "500000", 5e-4f -> "0.0005",
// 1e-30f -> "1e-30", 1e37f -> "1e+37", infinity -> "inf".
void append_shortest(std::string &out, float value);

// The same for a double: 575123.45 -> "575123.45", 6222875.25 ->
// "6222875.25", 6000000.0 -> "6000000".
void append_shortest(std::string &out, double value);

// The value edited as F12.1 by the runtime's own F editing (12 characters).
std::string f12_1(float value);

// f12_1 without its leading and trailing blanks: 575253.8f -> "575253.8".
std::string f12_1_trimmed(float value);

} // namespace kildekort
