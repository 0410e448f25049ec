// The faults of the data file's values in kildekort's words.
#include "kildekort/read/value_faults.h"

#include <string>

#include "kildekort/text/fault_text.h"
#include "kildekort/text/utf8_text.h"
#include "sys/internal_check.h"

namespace kildekort {
namespace {

// A value's text as quoted in a fault: at most 40 bytes, decoded.
FaultText quoted(std::string_view text) {
  // The limit counts bytes of the file's text before decoding: a value of 40 bytes is shown whole,
  // one of 41 shows its first 40 and then dots.
  constexpr std::size_t longest = 40;
  return "'" + FaultText::from_file(utf8_of(text.substr(0, longest))) +
         (text.size() > longest ? "...'" : "'");
}

FaultText character_text(char c) {
  return "'" + FaultText::from_file(utf8_of(std::string_view{&c, 1})) + "'";
}

// What an invalid character does not belong to.
std::string number_word(const rio::ReadFault &fault, rio::ItemKind kind) {
  // The count is asked about first: it is an integer whatever kind the item has, so a bad
  // character in it is blamed on the count even where a real is read.
  if (fault.in_count) {
    return "et gentagelsestal";
  }
  return kind == rio::ItemKind::integer ? "et heltal" : "et tal";
}

} // namespace

DataFault value_fault(const rio::ScannedValue &value,
                      const rio::ReadFault &fault, rio::ItemKind kind,
                      std::string_view what, std::uint64_t line) {
  // fault.at counts from 0 and columns from 1, so an offset of 0 is reported as column 1.
  const std::uint64_t column = fault.at + 1;
  switch (fault.kind) {
  case rio::ReadFaultKind::delimiter_for_number:
    return {"et citationstegn, hvor et tal skal st\xC3\xA5", column};
  case rio::ReadFaultKind::parenthesis_for_number:
    return {"en parentes, hvor et tal skal st\xC3\xA5", column};
  case rio::ReadFaultKind::leading_star:
  case rio::ReadFaultKind::count_not_positive:
    // An asterisk right after a count's is named by the count.
    return {"et ugyldigt gentagelsestal (r*)",
            fault.counted ? fault.count_column + 1 : column};
  case rio::ReadFaultKind::invalid_character:
    // The mark counts only at the file's first byte, hence the test of both line and column. It
    // must come before the general reply, which would quote just the one offending byte.
    if (line == 1 && column == 1 && value.text.starts_with("\xEF\xBB\xBF")) {
      return {"filen begynder med et byte order mark (UTF-8 med BOM); gem "
              "den uden BOM, fx som ANSI eller UTF-8 uden BOM",
              column};
    }
    return {"tegnet " + character_text(fault.character) +
                " h\xC3\xB8rer ikke til " + number_word(fault, kind),
            column};
  case rio::ReadFaultKind::integer_out_of_range:
    // With star_column 3 the asterisk is in column 4 and the fault is placed in column 5.
    if (fault.in_count) {
      // Subtle: named by the byte after the count's asterisk.
      return {"gentagelsestallet " + FaultText::from_file(utf8_of(value.text)) +
                  " er for stort",
              fault.star_column + 2};
    }
    return {"heltallet " + quoted(value.text) + " er for stort", column};
  case rio::ReadFaultKind::real_out_of_range:
    // The literal is split after each escape because a hexadecimal escape takes in every
    // hexadecimal digit that follows, and the next letters, c and d, are such digits.
    return {"tallet " + quoted(value.text) +
                " ligger uden for enkeltpr\xC3\xA6"
                "cisionens omr\xC3\xA5"
                "de",
            column};
  case rio::ReadFaultKind::character_for_number:
    return {"et navn gentages som " + std::string{what}, column};
  case rio::ReadFaultKind::number_for_character:
    return {"et tal gentages som " + std::string{what}, column};
  case rio::ReadFaultKind::none:
    break;
  }
  sys::fail_internal_check("fault.kind != rio::ReadFaultKind::none", __FILE__,
                           __LINE__);
}

} // namespace kildekort
