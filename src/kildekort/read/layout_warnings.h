// What a modeller should look at in a file that reads: a record A or B
// whose count of values differs from the count most records of its kind
// share (a decimal comma reads as two values), and negative emissions.
// Memory stays small whatever the file: per count met, its number of
// records and the first few of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kildekort {

// A record kind whose counts of values are compared.
enum class CountedRecord { a, b };

class LayoutWarnings {
public:
  // A source's record of the kind, on its line, held count values.
  void count_values(CountedRecord kind, std::uint64_t line,
                    std::uint64_t source, std::uint64_t count);
  // A source's record B, on its line, gave substance k the negative value q;
  // negatives counts the negative values the record gave in all.
  void negative_emission(std::uint64_t line, std::uint64_t source,
                         std::size_t k, double q, std::size_t negatives);
  // Anything else a modeller should see of the record on line (of the
  // source, or of none when it is 0): "linje 1: text", "linje 7 (kilde 1):
  // text".
  void note(std::uint64_t line, std::uint64_t source, std::string text);
  // Warnings of that kind not given one by one, counted among the rest.
  void more_notes(std::uint64_t count) { note_count_ += count; }

  // The warnings, one line each (UTF-8, ended by LF), in the order of their
  // lines: at most ten of counts and negative emissions and at most ten
  // notes, then one line with the number of the rest; empty when there is
  // nothing to warn of. Counts are compared only when the file
  // has at least five sources, and only against a count that at least 80 %
  // of the records of the kind share.
  //   Advarsler:
  //     linje 14 (kilde 3): post A har 6 værdier, 9 af 10 kilder har 5: et
  //     decimalkomma?
  std::string text() const;

  static constexpr std::size_t shown = 10;

private:
  struct Place {
    std::uint64_t line;
    std::uint64_t source;
  };
  // The records that held one count: how many, and the first shown ones.
  struct CountGroup {
    std::uint64_t records{0};
    std::vector<Place> first;
  };
  struct Line {
    std::uint64_t line;
    std::string text;
  };
  void add_count_warnings(CountedRecord kind, std::vector<Line> &lines,
                          std::uint64_t &unshown) const;
  // The first shown lines by line; the rest counted in unshown.
  static void keep_first(std::vector<Line> &lines, std::uint64_t &unshown);

  std::map<std::uint64_t, CountGroup> counts_[2]; // by CountedRecord
  std::uint64_t sources_[2]{};
  std::vector<Line> negatives_; // the first shown ones
  std::uint64_t negative_records_{0};
  std::vector<Line> notes_; // the first shown ones
  std::uint64_t note_count_{0};
};

} // namespace kildekort
