// Composing the printed text of a diagnostic.
#include "diag/message_text.h"

#include <cstdlib>
#include <string_view>

namespace diag {
namespace {

struct CatalogueEntry {
  MessageId id;
  Control control;
  int insert_count;
  int read; // none_read, or insert_1_read
  std::string_view fragments[3];
};

// One entry for each message, named after it.
#define PV_MESSAGE(number, name, level, limit, flags, inserts, read, f1, f2,   \
                   f3)                                                         \
  constexpr CatalogueEntry name##_entry{                                       \
      MessageId::name, {level, limit, flags}, inserts, read, {f1, f2, f3}};
#include "diag/messages.def"
#undef PV_MESSAGE

const CatalogueEntry &entry_of(MessageId id) {
  // Subtle: the enumeration and the entries come from the same catalogue, so
  // every message has its case; a value that is none of them is a fault.
  switch (id) {
#define PV_MESSAGE(number, name, level, limit, flags, inserts, read, f1, f2,   \
                   f3)                                                         \
  case MessageId::name:                                                        \
    return name##_entry;
#include "diag/messages.def"
#undef PV_MESSAGE
  }
  std::abort();
}

// The name of the routine every statement of the program belongs to.
constexpr std::string_view routine_name = "_MAIN__";

void append_insert(std::string &body, const Insert &insert) {
  switch (insert.kind) {
  case Insert::Kind::text:
    body += insert.text;
    break;
  case Insert::Kind::unit:
    // Subtle: units 0 to 9 print after a blank, so the text reads "unit= 5".
    if (insert.value >= 0 && insert.value <= 9) {
      body += ' ';
    }
    body += std::to_string(insert.value);
    break;
  case Insert::Kind::system_error:
  case Insert::Kind::library_error:
    break;
  }
}

// Folds the stored text as fold_case does, and moves each span of it to
// where its bytes stand in the folded text.
std::string fold_case_moving(std::string_view stored, sys::OutsideSpan *spans,
                             std::size_t span_count) {
  std::string folded;
  folded.reserve(stored.size());
  bool in_span = false;
  std::size_t starts[3]{};
  std::size_t ends[3]{};
  for (std::size_t k = 0; k < span_count; ++k) {
    starts[k] = spans[k].start;
    ends[k] = spans[k].start + spans[k].length;
  }
  auto move_spans = [&](std::size_t at) {
    for (std::size_t k = 0; k < span_count; ++k) {
      if (starts[k] == at) {
        spans[k].start = folded.size();
      }
      if (ends[k] == at) {
        spans[k].length = folded.size() - spans[k].start;
      }
    }
  };
  for (std::size_t i = 0; i < stored.size(); ++i) {
    move_spans(i);
    char c = stored[i];
    if (static_cast<unsigned char>(c) == 0xFF) {
      in_span = !in_span;
      continue;
    }
    if (!in_span && c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    folded += c;
  }
  move_spans(stored.size());
  return folded;
}

} // namespace

Control control_of(MessageId id) { return entry_of(id).control; }

std::string fold_case(std::string_view stored) {
  return fold_case_moving(stored, nullptr, 0);
}

MarkedBody compose_marked_body(MessageId id,
                               std::initializer_list<Insert> inserts) {
  const CatalogueEntry &entry = entry_of(id);
  MarkedBody body;
  std::string stored;
  const Insert *insert = inserts.begin();
  for (int k = 0; k < 3; ++k) {
    stored += entry.fragments[k];
    if (k < entry.insert_count && insert != inserts.end()) {
      const std::size_t start = stored.size();
      append_insert(stored, *insert++);
      if ((entry.read >> k & 1) != 0) {
        body.outside[body.outside_count++] = {start, stored.size() - start};
      }
    }
  }
  body.text = fold_case_moving(stored, body.outside.data(), body.outside_count);
  if (!body.text.empty() && body.text[0] >= 'a' && body.text[0] <= 'z') {
    body.text[0] = static_cast<char>(body.text[0] - 'a' + 'A');
  }
  return body;
}

std::string compose_body(MessageId id, std::initializer_list<Insert> inserts) {
  return compose_marked_body(id, inserts).text;
}

std::string location_line(int line) {
  std::string text = " Error occurs at or near line ";
  text += std::to_string(line);
  text += " of ";
  text += routine_name;
  text += ' ';
  // A name shorter than 8 characters is padded to 8.
  static_assert(routine_name.size() < 8);
  text.append(8 - routine_name.size(), ' ');
  text += ' ';
  return text;
}

std::string position_line(std::uint64_t offset) {
  std::string text =
      fold_case("(THE RELATIVE POSITION CAUSING AN ERROR IN A RECORD = ");
  text += std::to_string(offset);
  text += " )";
  return text;
}

} // namespace diag
