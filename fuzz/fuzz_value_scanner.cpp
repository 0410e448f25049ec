// Fuzzing the value scanner of free-format input against a plain model
// (value_model.h): random records, read through a unit whose file reads are
// cut short where the input says, so that records come in pieces cut
// anywhere. For a list of item kinds taken in turn, the scanner and the
// model must agree on every value's kind, column, text, repeat count and
// converted bits, and on every diagnostic; the lanes of the usual value
// and of the usual delimited one, wherever they give one, must give the
// scanner's. Any disagreement traps.
//
// An input is: one byte k, then k % 8 + 1 bytes of item kinds (each % 3:
// integer, real, character); one byte c, then c % 8 bytes of read limits
// (see pv_mock::cut_file_reads); then the file's content.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "diag/diagnostic.h"
#include "plain_real_reference.h"
#include "rio/list/free_input.h"
#include "rio/list/read_diagnostics.h"
#include "rio/list/value_conversion.h"
#include "rio/list/value_scanner.h"
#include "rio/unit/unit.h"
#include "rio/unit/unit_table.h"
#include "syscall_mock.h"
#include "value_model.h"

namespace {

void check(bool holds) {
  if (!holds) {
    __builtin_trap();
  }
}

constexpr std::int32_t file_unit = 10;
constexpr std::size_t most_values = 4096;
constexpr std::size_t kept_bytes = rio::JoinedValue::kept_capacity;

// A diagnostic the runtime raised, thrown back to the harness.
struct Raised {
  int number;
  char character; // the first byte of the first text insert, if any
};

[[noreturn]] void raise(diag::MessageId id, int,
                        std::initializer_list<diag::Insert> inserts,
                        const diag::Echo *) {
  char character = 0;
  for (const diag::Insert &insert : inserts) {
    if (insert.kind == diag::Insert::Kind::text && !insert.text.empty()) {
      character = insert.text[0];
      break;
    }
  }
  throw Raised{static_cast<int>(id), character};
}

rio::ItemKind item_kind(unsigned char byte) {
  switch (byte % 3) {
  case 0:
    return rio::ItemKind::integer;
  case 1:
    return rio::ItemKind::real;
  default:
    return rio::ItemKind::character;
  }
}

pv_model::Kind model_kind(rio::ItemKind kind) {
  switch (kind) {
  case rio::ItemKind::integer:
    return pv_model::Kind::integer;
  case rio::ItemKind::real:
    return pv_model::Kind::real;
  default:
    return pv_model::Kind::character;
  }
}

pv_model::Found found_of(rio::ValueKind kind) {
  switch (kind) {
  case rio::ValueKind::undelimited:
    return pv_model::Found::undelimited;
  case rio::ValueKind::delimited:
    return pv_model::Found::delimited;
  case rio::ValueKind::null:
    return pv_model::Found::null;
  case rio::ValueKind::slash:
    return pv_model::Found::slash;
  default:
    return pv_model::Found::end_of_record;
  }
}

// The scanner raised a diagnostic where the model predicted one.
void check_raised(const Raised &raised, pv_model::Fault fault,
                  char fault_character) {
  check(raised.number == static_cast<int>(fault));
  if (fault == pv_model::Fault::invalid_character) {
    check(raised.character == fault_character);
  }
}

void check_same_value(const rio::ScannedValue &s, const pv_model::Value &m) {
  check(found_of(s.kind) == m.found);
  check(s.column == m.column);
  check(s.repeat == m.repeat);
  check(s.past_record_end == m.past_record_end);
  const std::uint64_t length =
      s.joined != nullptr ? s.joined->length() : s.text.size();
  check(length == m.text.size());
  check(s.text == std::string_view{m.text}.substr(0, kept_bytes));
}

// The number of an undelimited value, by the runtime and by the model.
void check_number(rio::FreeRead &read, rio::ItemKind kind,
                  const rio::ScannedValue &s, const pv_model::Value &m) {
  pv_model::Fault fault = pv_model::Fault::none;
  char fault_character = 0;
  std::uint32_t want = 0;
  if (kind == rio::ItemKind::integer) {
    want = static_cast<std::uint32_t>(
        pv_model::integer_of(m.text, fault, fault_character));
  } else {
    const pv_test::Reference r = pv_test::plain_read_real(m.text);
    if (r.error == rio::RealScanError::invalid_character) {
      fault = pv_model::Fault::invalid_character;
      fault_character = m.text[r.error_index];
    } else if (r.error != rio::RealScanError::none || r.out_of_range) {
      fault = pv_model::Fault::real_out_of_range;
    }
    want = r.bits;
  }
  std::uint32_t got = 0;
  rio::ReadFault got_fault{};
  if (kind == rio::ItemKind::integer) {
    const rio::IntegerConversion c = rio::integer_value(s);
    got = static_cast<std::uint32_t>(c.value);
    got_fault = c.fault;
  } else {
    const rio::RealConversion c = rio::real_bits(s);
    got = c.bits;
    got_fault = c.fault;
  }
  if (got_fault.kind != rio::ReadFaultKind::none) {
    // The fault raises the centroid program's diagnostic.
    try {
      rio::raise_read_fault(read, s, got_fault);
    } catch (const Raised &raised) {
      check_raised(raised, fault, fault_character);
      throw;
    }
  }
  check(fault == pv_model::Fault::none);
  check(got == want);
}

// Scans values for the kinds in turn until a diagnostic, the end of the
// file or most_values.
void compare(std::string_view kinds, std::string_view file) {
  pv_model::Reader model{pv_model::split_records(file)};
  const bool has_record = model.start();
  rio::connect_unit(file_unit, pv_mock::source_name, "old", 32);
  rio::FreeRead read;
  try {
    read = rio::begin_free_read(file_unit, 36);
  } catch (const Raised &raised) {
    check(!has_record);
    check_raised(raised, pv_model::Fault::end_of_file, 0);
    return;
  }
  check(has_record);
  for (std::size_t n = 0; n < most_values; ++n) {
    const rio::ItemKind kind =
        item_kind(static_cast<unsigned char>(kinds[n % kinds.size()]));
    const pv_model::Value m = model.next(model_kind(kind));
    // The lanes of the usual value, on a copy of the statement, must give
    // what the scanner gives wherever they give a value; with more values
    // to follow or not, as the input's kinds say.
    rio::FreeRead lanes = read;
    std::string_view lane_text;
    const bool usual = rio::scan_usual_value(
        lanes, lane_text, (static_cast<unsigned char>(kinds[0]) & 8U) != 0);
    // For a character item where they give none, the lane of the usual
    // delimited value.
    rio::FreeRead delimited = lanes;
    std::string_view inside;
    const bool usual_delimited = !usual && kind == rio::ItemKind::character &&
                                 rio::scan_usual_delimited(delimited, inside);
    rio::ScannedValue s;
    try {
      // The end of the file within a delimited value is raised.
      s = rio::scan_value(read, kind);
    } catch (const Raised &raised) {
      check(!usual && !usual_delimited);
      check_raised(raised, m.fault, m.fault_character);
      return;
    }
    if (usual_delimited) {
      check(s.kind == rio::ValueKind::delimited && s.repeat == 1);
      check(s.joined == nullptr && !s.past_record_end);
      check(inside.data() == s.text.data() && inside.size() == s.text.size());
      check(s.column == delimited.record_offset +
                            static_cast<std::uint64_t>(inside.data() - 1 -
                                                       delimited.piece.data));
      check(delimited.cursor == read.cursor &&
            delimited.comma_null == read.comma_null);
    }
    if (usual) {
      const rio::ScannedValue l = rio::scan_steps::lane_value(lanes, lane_text);
      check(s.kind == rio::ValueKind::undelimited && s.repeat == 1);
      check(s.joined == nullptr && l.column == s.column);
      check(lane_text.data() == s.text.data() &&
            lane_text.size() == s.text.size());
      check(lanes.cursor == read.cursor && lanes.comma_null == read.comma_null);
    }
    if (s.kind == rio::ValueKind::fault) {
      try {
        rio::raise_read_fault(read, s, *s.fault);
      } catch (const Raised &raised) {
        check_raised(raised, m.fault, m.fault_character);
        return;
      }
    }
    check(m.fault == pv_model::Fault::none);
    check_same_value(s, m);
    if (s.kind == rio::ValueKind::end_of_record) {
      const bool more = model.next_record();
      try {
        rio::next_record(read);
      } catch (const Raised &raised) {
        check(!more);
        check_raised(raised, pv_model::Fault::end_of_file, 0);
        return;
      }
      check(more);
    } else if (s.kind == rio::ValueKind::undelimited &&
               kind != rio::ItemKind::character) {
      try {
        check_number(read, kind, s, m);
      } catch (const Raised &) {
        return;
      }
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  std::string_view input{reinterpret_cast<const char *>(data), size};
  if (input.empty()) {
    return 0;
  }
  const std::size_t kind_count = static_cast<unsigned char>(input[0]) % 8 + 1;
  input.remove_prefix(1);
  if (input.size() < kind_count + 1) {
    return 0;
  }
  const std::string_view kinds = input.substr(0, kind_count);
  input.remove_prefix(kind_count);
  const std::size_t limit_count = static_cast<unsigned char>(input[0]) % 8;
  input.remove_prefix(1);
  if (input.size() < limit_count) {
    return 0;
  }
  const std::string_view limits = input.substr(0, limit_count);
  input.remove_prefix(limit_count);

  diag::install_diagnostic_handler(raise);
  pv_mock::cut_file_reads(limits);
  pv_mock::serve({}, input);
  try {
    compare(kinds, input);
  } catch (const Raised &) {
    // A diagnostic outside a compared step (none is expected) ends the run.
    check(false);
  }
  rio::reset_unit_table();
  return 0;
}
