// The table on standard output.
#include "kildekort/table/table.h"

#include <cmath>
#include <string>

#include "kildekort/table/table_columns.h"
#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

template <class Number> std::string shortest(Number value) {
  std::string text;
  append_shortest(text, value);
  return text;
}

// Why a centre is undefined, in words.
std::string undefined_reason(const SubstanceCentre &c) {
  switch (c.state) {
  case CentreState::no_source:
    return "udefineret: ingen kilde har en v\xC3\xA6rdi";
  case CentreState::unfinite_value:
    return "udefineret: kilde " + std::to_string(c.unfinite_source) +
           " har en v\xC3\xA6rdi, der ikke er endelig";
  case CentreState::zero_sum:
    return "udefineret: summen af emission er 0";
  case CentreState::beyond_range:
  case CentreState::defined:
    break;
  }
  return "udefineret: tyngdepunktet er ikke endeligt";
}

// A centre's coordinate to the centimetre, in a field of 12 characters.
std::string centre_field(double value, double below) {
  return right(centimetres(value, below), 12);
}

// The centroid program's centre of substance 1 as it prints it, and how far
// it lies from the exact one.
std::string single_precision_line(const SinglePrecisionCentre &single,
                                  const SubstanceCentre *exact) {
  std::string t = "Punktvaegten (enkelt pr\xC3\xA6"
                  "cision), stof 1: x " +
                  f12_1_trimmed(single.x) + " y " + f12_1_trimmed(single.y);
  if (exact == nullptr || !exact->defined()) {
    return t + ", det n\xC3\xB8jagtige tyngdepunkt er udefineret\n";
  }
  if (!std::isfinite(single.x) || !std::isfinite(single.y)) {
    return t + ", ikke endeligt i enkelt pr\xC3\xA6"
               "cision\n";
  }
  const double dx = static_cast<double>(single.x) - exact->x;
  const double dy = static_cast<double>(single.y) - exact->y;
  // Subtle: a square root, correctly rounded on every platform, where
  // hypot's last bit is the library's.
  return t + ", " + centimetres(std::sqrt(dx * dx + dy * dy)) +
         " m fra det n\xC3\xB8jagtige tyngdepunkt\n";
}

} // namespace

FaultText table_text(const FaultText &file_name, const Extent &extent,
                     const std::vector<SubstanceCentre> &centres,
                     const SinglePrecisionCentre &single) {
  const FaultText first = "Kilder i " + file_name;
  std::string t;
  t += ": " + std::to_string(extent.placed + extent.unplaced) + "\n";
  if (extent.unplaced > 0) {
    t +=
        "Kilder uden endelige koordinater: " + std::to_string(extent.unplaced) +
        "\n";
  }
  if (extent.placed > 0) {
    // A blank before each field, however long a coordinate is.
    t += "Mindste og st\xC3\xB8rste x: " + right(shortest(extent.x_min), 11) +
         " " + right(shortest(extent.x_max), 11) + "\n";
    t += "Mindste og st\xC3\xB8rste y: " + right(shortest(extent.y_min), 11) +
         " " + right(shortest(extent.y_max), 11) + "\n";
  }
  t += "\n";
  t += "Stof  Kilder  Sum af emission  Tyngdepunkt x  Tyngdepunkt y\n";
  for (const SubstanceCentre &c : centres) {
    t += right(std::to_string(c.substance), 4);
    t += right(std::to_string(c.sources), 8);
    t += " " + right(shortest(c.sum), 16); // a blank before it, however long
    if (c.defined()) {
      t += "   " + centre_field(c.x, c.x_below) + "   " +
           centre_field(c.y, c.y_below);
    } else {
      t += "  " + undefined_reason(c);
    }
    t += "\n";
  }
  if (centres.empty()) {
    t += "   (ingen stoffer)\n";
  }
  t += "\n" +
       single_precision_line(single, centres.empty() ? nullptr : &centres[0]);
  return first + t;
}

} // namespace kildekort
