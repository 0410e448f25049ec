// Round lengths.
#include "kildekort/map/round_length.h"

#include <cmath>
#include <cstddef>

namespace kildekort {

double RoundLength::value() const { return step * std::pow(10.0, power); }

std::string RoundLength::text() const {
  const std::string digit = std::to_string(step);
  if (power >= 0) {
    return digit + std::string(static_cast<std::size_t>(power), '0');
  }
  return "0." + std::string(static_cast<std::size_t>(-power - 1), '0') + digit;
}

RoundLength RoundLength::next() const {
  return step == 1
             ? RoundLength{2, power}
             : (step == 2 ? RoundLength{5, power} : RoundLength{1, power + 1});
}

RoundLength round_length(double length) {
  const int power = static_cast<int>(std::floor(std::log10(length)));
  for (const int step : {5, 2}) {
    if (RoundLength{step, power}.value() <= length) {
      return {step, power};
    }
  }
  // Subtle: log10 may round up to the next power for a length just below
  // it; one step down keeps the result at most length.
  if (RoundLength{1, power}.value() > length) {
    return {5, power - 1};
  }
  return {1, power};
}

std::string ground_text(RoundLength length) {
  if (length.power >= 3) {
    return RoundLength{length.step, length.power - 3}.text() + " km";
  }
  return length.text() + " m";
}

} // namespace kildekort
