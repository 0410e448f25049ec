// The warnings of a file that reads.
#include "kildekort/read/layout_warnings.h"

#include <algorithm>

#include "kildekort/text/number_text.h"

namespace kildekort {
namespace {

// Gathers warnings while records are read and turns them into text only in text(), because the
// usual count of values is known once the whole file has been counted. Value counts are tallied
// per record kind and distinct count, while negative emissions and notes are stored as finished
// lines up to a limit, with totals that run on past it. text() changes none of this state: it
// builds, sorts and cuts copies, and reports what was left out as one number.
std::string place_text(std::uint64_t line, std::uint64_t source) {
  if (source == 0) {
    return "linje " + std::to_string(line) + ": ";
  }
  return "linje " + std::to_string(line) + " (kilde " + std::to_string(source) +
         "): ";
}

std::string values_text(std::uint64_t count) {
  return std::to_string(count) +
         (count == 1 ? " v\xC3\xA6rdi" : " v\xC3\xA6rdier");
}

} // namespace

void LayoutWarnings::count_values(CountedRecord kind, std::uint64_t line,
                                  std::uint64_t source, std::uint64_t count) {
  // The enumerator is the array index, so CountedRecord must keep the values 0 and 1 that the
  // two-slot arrays cover.
  const auto k = static_cast<int>(kind);
  ++sources_[k];
  CountGroup &group = counts_[k][count];
  ++group.records;
  // Ten places per count are enough, since text() shows no more than ten; records goes on counting
  // past them.
  if (group.first.size() < shown) {
    group.first.push_back({line, source});
  }
}

void LayoutWarnings::negative_emission(std::uint64_t line, std::uint64_t source,
                                       std::size_t k, double q,
                                       std::size_t negatives) {
  // Counted before the early return, so that text() can work out how many were not stored.
  ++negative_records_;
  if (negatives_.size() >= shown) {
    return;
  }
  std::string text = place_text(line, source) + "negativ emission af stof " +
                     std::to_string(k) + ": ";
  append_shortest(text, q);
  // negatives includes the value already printed: 3 gives "og 2 negative værdier mere".
  if (negatives > 1) {
    text += " (og " + std::to_string(negatives - 1) +
            (negatives == 2 ? " negativ v\xC3\xA6rdi mere)"
                            : " negative v\xC3\xA6rdier mere)");
  }
  negatives_.push_back({line, std::move(text)});
}

void LayoutWarnings::note(std::uint64_t line, std::uint64_t source,
                          std::string text) {
  ++note_count_;
  // The first ten calls are kept, not the ten lowest lines.
  if (notes_.size() < shown) {
    notes_.push_back({line, place_text(line, source) + text});
  }
}

void LayoutWarnings::add_count_warnings(CountedRecord kind,
                                        std::vector<Line> &lines,
                                        std::uint64_t &unshown) const {
  const auto k = static_cast<int>(kind);
  const std::uint64_t sources = sources_[k];
  // Past this check the map holds at least one group, so most below can be dereferenced.
  if (sources < 5) {
    return;
  }
  const auto most = std::max_element(
      counts_[k].begin(), counts_[k].end(), [](const auto &a, const auto &b) {
        return a.second.records < b.second.records;
      });
  // At least 80 % share the count: records * 5 >= sources * 4.
  if (most->second.records * 5 < sources * 4) {
    // 7 of 9 records stop here (35 < 36); 8 of 10 go on (40 against 40).
    return;
  }
  const std::uint64_t usual = most->first;
  const std::string share = ", " + std::to_string(most->second.records) +
                            " af " + std::to_string(sources) + " kilder har " +
                            std::to_string(usual);
  std::vector<Line> found;
  std::uint64_t others = 0;
  for (const auto &[count, group] : counts_[k]) {
    if (count == usual) {
      continue;
    }
    // Adds the whole group, places kept or not. With 12 records of one odd count, others is 12 and
    // found has 10, so 2 go to unshown; others is never below found.size().
    others += group.records;
    for (const Place &p : group.first) {
      found.push_back(
          {p.line,
           place_text(p.line, p.source) +
               (kind == CountedRecord::a ? "post A har " : "post B har ") +
               values_text(count) + share +
               (count > usual ? ": et decimalkomma?"
                              : ": mangler en v\xC3\xA6rdi?")});
    }
  }
  // The map was walked by count, so the places must be put in line order before the cut.
  std::sort(found.begin(), found.end(),
            [](const Line &a, const Line &b) { return a.line < b.line; });
  if (found.size() > shown) {
    found.resize(shown);
  }
  unshown += others - found.size();
  lines.insert(lines.end(), found.begin(), found.end());
}

// Subtle: the warnings of counts and negative emissions keep the ten places
// they always had; the notes (values that are not finite, coordinates, the
// count, a cut name) have ten of their own beside them.
std::string LayoutWarnings::text() const {
  std::vector<Line> lines;
  std::uint64_t unshown = 0;
  add_count_warnings(CountedRecord::a, lines, unshown);
  add_count_warnings(CountedRecord::b, lines, unshown);
  lines.insert(lines.end(), negatives_.begin(), negatives_.end());
  unshown += negative_records_ - negatives_.size();
  keep_first(lines, unshown);
  // A copy, because keep_first sorts and cuts its argument.
  std::vector<Line> notes = notes_;
  unshown += note_count_ - notes_.size();
  keep_first(notes, unshown);
  lines.insert(lines.end(), notes.begin(), notes.end());
  // Stable, so on a shared line the count and negative-emission warnings stay ahead of the notes.
  std::stable_sort(
      lines.begin(), lines.end(),
      [](const Line &a, const Line &b) { return a.line < b.line; });
  if (lines.empty()) {
    return {};
  }
  std::string text = "Advarsler:\n";
  for (const Line &l : lines) {
    text += "  " + l.text + "\n";
  }
  if (unshown > 0) {
    text += "  og " + std::to_string(unshown) +
            (unshown == 1 ? " advarsel mere\n" : " advarsler mere\n");
  }
  return text;
}

void LayoutWarnings::keep_first(std::vector<Line> &lines,
                                std::uint64_t &unshown) {
  std::stable_sort(
      lines.begin(), lines.end(),
      [](const Line &a, const Line &b) { return a.line < b.line; });
  // 13 lines leave 10 and add 3 to unshown, on top of what the caller has already counted there.
  if (lines.size() > shown) {
    unshown += lines.size() - shown;
    lines.resize(shown);
  }
}

} // namespace kildekort
