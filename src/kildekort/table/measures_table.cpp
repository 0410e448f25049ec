// The spread and the shares in the table.
#include "kildekort/table/measures_table.h"

#include <string>

#include "kildekort/table/table_columns.h"
#include "kildekort/text/number_text.h"
#include "kildekort/text/utf8_text.h"

namespace kildekort {
namespace {

// Turns a block's spreads and shares into lines of Danish text, and a single spread into a warning
// sentence. measures_text pairs entry j of either list with centres[block.first + j], and each row
// or part first settles its state: an undefined one returns early, with words where the figures
// would stand. The pieces are joined as FaultText, whose += shifts the marks, so source names stay
// marked wherever they land. metres keeps one blank outside the justified field, so a figure too
// long for its column still stands apart from the one before.
std::string metres(double value, std::size_t width) {
  return " " + right(centimetres(value), width - 1);
}

// A bearing in [0, 180) to a tenth of a degree.
std::string degrees(double value) {
  std::string text;
  // Rounding can reach the end of the range: 179.96 becomes 180.0, which append_axis_bearing
  // writes as 0.0, the same axis.
  append_axis_bearing(text, value, 1);
  return text;
}

// Where the source is in the file: "nr 1  KRAFTV 1 (linje 7)".
FaultText source_text(const SourceModel &model, std::size_t i) {
  // Only the name goes through from_file; the number and the line are the program's own words and
  // stay unmarked.
  return FaultText{"nr " + std::to_string(model.source(i).nr) + "  "} +
         FaultText::from_file(shown_name(model.name(i))) +
         FaultText{" (linje " + std::to_string(model.source(i).line) + ")"};
}

// A substance's row of the spread table.
FaultText spread_row(const SourceModel &model, const SubstanceCentre &c,
                     const SubstanceSpread &s) {
  std::string row = right(std::to_string(c.substance), 4);
  switch (s.state) {
  case SpreadState::negative:
    return FaultText{row + "  udefineret: negativ emission, "} +
           source_text(model, s.source) + FaultText{"\n"};
  case SpreadState::no_emission:
    return row + "  udefineret: intet tyngdepunkt\n";
  case SpreadState::unfinite:
    return row + "  udefineret: en v\xC3\xA6rdi er ikke endelig\n";
  case SpreadState::one_place:
    // A zero distance fills the first column, and the words take the place of all the later ones.
    row += metres(0.0, 17) + "  al emissionen er p\xC3\xA5 \xC3\xA9t sted";
    return row + "\n";
  case SpreadState::one_line:
  case SpreadState::circle:
  case SpreadState::ellipse:
    break;
  }
  // Each width is a heading's length and the two blanks before it, 2 + 15 for Standardafstand and
  // 2 + 13 for Lang halvakse, so a heading changed in measures_text needs its width changed here.
  row += metres(s.standard_distance, 17) + metres(s.long_semi_axis, 15);
  // A line has no short semi-axis, a circle no bearing: the word stands in
  // the figure's place.
  row += s.state == SpreadState::one_line
             ? " " + right("p\xC3\xA5 \xC3\xA9n linje", 14)
             : metres(s.short_semi_axis, 15);
  // A bearing such as 147.4 takes at most five of the nine characters, so no separate blank is
  // needed.
  row += s.state == SpreadState::circle ? right("cirkel", 9)
                                        : right(degrees(s.rotation), 9);
  row += metres(s.nearest_distance, 16);
  return row + "\n";
}

// A substance's largest sources.
FaultText shares_part(const SourceModel &model, const SubstanceCentre &c,
                      const SubstanceShares &s) {
  FaultText t{"St\xC3\xB8rste kilder, stof " + std::to_string(c.substance) +
              ": "};
  switch (s.state) {
  case SharesState::negative:
    return t + "udefineret: en negativ emission\n";
  case SharesState::no_emission:
    return t + "udefineret: ingen emission\n";
  case SharesState::unfinite:
    return t + "udefineret: en v\xC3\xA6rdi er ikke endelig\n";
  case SharesState::defined:
    break;
  }
  t += FaultText{std::to_string(s.for_half) +
                 " giver halvdelen af "
                 "emissionen, " +
                 std::to_string(s.for_nine_tenths) + " ni tiendedele\n"};
  for (const SourceShare &share : s.largest) {
    std::string percent;
    // Subtle: + 0.0 makes a share of -0.0 (an emission of -0.0) 0.0.
    append_fixed(percent, share.share * 100.0 + 0.0, 1);
    t += FaultText{right(percent, 8) + " %  "} +
         source_text(model, share.source) + FaultText{"\n"};
  }
  return t;
}

// To a tenth of a kilometre; one so large that a double holds no tenths,
// to six digits with an exponent.
std::string kilometres(double metres) {
  constexpr double most_with_tenths = 1e14;
  constexpr int digits = 6;
  const double km = metres / 1000.0;
  std::string text;
  // 21460 m is 21.46 km and reads "21.5 km"; 1e18 m is 1e15 km and reads "1e+15 km". A NaN fails
  // the comparison and takes the second branch too.
  if (km < most_with_tenths) {
    append_fixed(text, km, 1);
  } else {
    append_chars(text, km, std::chars_format::general, digits);
  }
  return text + " km";
}

} // namespace

FaultText measures_text(const SourceModel &model,
                        const std::vector<SubstanceCentre> &centres,
                        const MeasuresBlock &block) {
  FaultText t{"\nSpredning om tyngdepunktet (m; retning i grader med uret fra "
              "kortets nord):\n"
              "Stof  Standardafstand  Lang halvakse  Kort halvakse  Retning  "
              "N\xC3\xA6rmeste kilde\n"};
  for (std::size_t j = 0; j < block.spreads.size(); ++j) {
    // The index is not checked: centres must reach at least to block.first + block.spreads.size(),
    // and likewise for the shares below.
    t += spread_row(model, centres[block.first + j], block.spreads[j]);
  }
  for (std::size_t j = 0; j < block.shares.size(); ++j) {
    t += FaultText{"\n"} +
         shares_part(model, centres[block.first + j], block.shares[j]);
  }
  return t;
}

std::string centre_between_groups_text(const SubstanceCentre &centre,
                                       const SubstanceSpread &spread) {
  // The spread itself decides, not the rounded figures shown in the sentence.
  if (!spread.centre_between_groups()) {
    return {};
  }
  return "stof " + std::to_string(centre.substance) +
         ": den n\xC3\xA6rmeste kilde ligger " +
         kilometres(spread.nearest_distance) +
         " fra tyngdepunktet, mere end halvdelen af standardafstanden (" +
         kilometres(spread.standard_distance) +
         "): emissionen ligger i adskilte grupper eller i en ring, og "
         "tyngdepunktet mellem dem";
}

} // namespace kildekort
