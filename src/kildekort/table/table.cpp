// The table on standard output.
#include "kildekort/table/table.h"

#include <string>

#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

// Right-justifies text in a field of width characters (UTF-8 text is ASCII
// here: numbers and counts).
std::string right(const std::string &text, std::size_t width) {
  return text.size() >= width ? text
                              : std::string(width - text.size(), ' ') + text;
}

template <class Number> std::string shortest(Number value) {
  std::string text;
  append_shortest(text, value);
  return text;
}

// Why a centre is undefined, in words.
std::string undefined_reason(const SubstanceCentre &c) {
  if (c.sources == 0) {
    return "udefineret: ingen kilde har en v\xC3\xA6rdi";
  }
  if (c.qsum == 0.0F) {
    return "udefineret: summen af emission er 0";
  }
  if (c.unfinite_source > 0) {
    return "udefineret: kilde " + std::to_string(c.unfinite_source) +
           " har en v\xC3\xA6rdi, der ikke er endelig";
  }
  return "udefineret: en sum er ikke endelig";
}

} // namespace

FaultText table_text(const FaultText &file_name, const Extent &extent,
                     const std::vector<SubstanceCentre> &centres) {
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
    t += right(shortest(c.qsum), 17);
    if (c.defined()) {
      t += "   " + f12_1(c.x) + "   " + f12_1(c.y);
    } else {
      t += "  " + undefined_reason(c);
    }
    t += "\n";
  }
  if (centres.empty()) {
    t += "   (ingen stoffer)\n";
  }
  return first + t;
}

} // namespace kildekort
