// Reading a point-source file record by record with the free-format value
// scanner. The records are consumed as the centroid program consumes them:
// the count, five header records taken whole, then per source record A
// (number, name, x, y), record B (the emissions) and record C taken whole;
// empty and blank records are passed over before the count, record A and
// record B. What the centroid program lets pass silently is a fault here
// when a value it needs is left out (a record A that ends early or holds a
// null value or a slash, a record B without substance 1), and a warning of
// the layout (layout_warnings.h) when a record holds another count of values
// than most of its kind.
#include "kildekort/read/source_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <tuple>

#include "kildekort/read/record_rest.h"
#include "kildekort/read/value_faults.h"
#include "kildekort/text/number_text.h"
#include "kildekort/text/utf8_text.h"
#include "rio/list/value_conversion.h"
#include "rio/list/value_scanner.h"
#include "rio/number/exact_real.h"
#include "rio/unit/records.h"
#include "rio/unit/unit.h"
#include "rio/unit/unit_table.h"
#include "sys/file.h"
#include "sys/internal_check.h"

namespace kildekort {
namespace {

constexpr std::int32_t data_unit = 10;

// The runtime's statements name a statement line; kildekort's faults name the
// record instead (ReadPlace), so every statement carries this one.
constexpr int statement_line = 1;

// The values a repeat count may bring record B to, or the record's length
// in bytes up to the count when that is more: a count such as 2000000000*1
// on every record of a small file would otherwise take the memory of the
// machine, while values written out cost the file their bytes.
constexpr std::size_t most_repeated_substances = 1000;

// The values of record A, in order.
enum class Item { nr, name, x, y };

constexpr const char *item_names[] = {"kildens nummer", "navnet", "x", "y"};

rio::ItemKind kind_of(Item item) {
  switch (item) {
  case Item::nr:
    return rio::ItemKind::integer;
  case Item::name:
    return rio::ItemKind::character;
  default:
    return rio::ItemKind::real;
  }
}

// The first negative emission of a record B, and how many it holds.
struct Negatives {
  std::size_t count{0};
  std::size_t first{0}; // its substance
  double first_value{0.0};

  void add(std::size_t substance, double value, std::size_t repeat) {
    if (count == 0) {
      first = substance;
      first_value = value;
    }
    count += repeat;
  }
};

} // namespace

SourceModel SourceReader::read(const std::string &name,
                               LayoutWarnings &warnings,
                               const CoordinateSystem &system) {
  warnings_ = &warnings;
  coordinates_.emplace(system);
  place_ = ReadPlace{};
  rio::connect_unit(data_unit, name, "old", statement_line);
  const std::int64_t count = read_count();
  place_.count = count;
  model_.reserve(count, file_bytes());
  place_.stage = Stage::header;
  skip_records(5);
  for (std::int64_t k = 1; k <= count; ++k) {
    place_.source = static_cast<std::uint64_t>(k);
    place_.stage = Stage::record_a;
    read_record_a();
    place_.stage = Stage::record_b;
    read_record_b();
    place_.stage = Stage::record_c;
    skip_records(1);
  }
  place_.stage = Stage::done;
  coordinates_->write(warnings);
  rio::disconnect_unit(data_unit, statement_line);
  model_.shrink();
  return std::move(model_);
}

// The size of the data file, open since its first record was read; 0 when
// the system cannot tell (a pipe).
std::int64_t SourceReader::file_bytes() const {
  const sys::SizeResult size =
      sys::file_size(rio::unit_record(data_unit).handle);
  return size.error ? 0 : size.size;
}

void SourceReader::fail(const DataFault &fault) {
  on_fault_(fault, place_);
  sys::fail_internal_check("a data fault's handler returned", __FILE__,
                           __LINE__);
}

// Begins a read statement and makes its first record current. Subtle: the
// reader steps from record to record only here and in next_record (a value
// that goes on over a record end is a fault placed by its first record), so
// that the line the place names is the record's.
void SourceReader::begin() {
  read_ = rio::begin_free_read(data_unit, statement_line);
  ++place_.line;
}

// Ends the statement: the rest of the record is discarded.
void SourceReader::end() { rio::finish_record(read_); }

void SourceReader::next_record() {
  rio::next_record(read_);
  ++place_.line;
}

// The next event of the statement for an item of the kind (what: its name
// in a fault), past the blank records before the statement's first value.
// A fault ends the run.
rio::ScannedValue SourceReader::take(rio::ItemKind kind, rio::Taking taking,
                                     std::string_view what) {
  for (;;) {
    place_.taking = &read_;
    const rio::ScannedValue v = rio::take_value(read_, kind, taking);
    place_.taking = nullptr;
    if (v.kind == rio::ValueKind::fault) {
      fail(value_fault(v, *v.fault, kind, what, place_.line));
    }
    if (v.kind != rio::ValueKind::blank_record) {
      return v;
    }
    next_record();
  }
}

// The integer a value spells.
std::int32_t SourceReader::integer_of(const rio::ScannedValue &v,
                                      std::string_view what) {
  const rio::IntegerConversion n = rio::integer_value(v);
  if (n.fault.kind != rio::ReadFaultKind::none) {
    fail(value_fault(v, n.fault, rio::ItemKind::integer, what, place_.line));
  }
  return n.value;
}

// The single a value spells.
float SourceReader::real_of(const rio::ScannedValue &v, std::string_view what) {
  const rio::RealConversion r = rio::real_bits(v);
  if (r.fault.kind != rio::ReadFaultKind::none) {
    fail(value_fault(v, r.fault, rio::ItemKind::real, what, place_.line));
  }
  return std::bit_cast<float>(r.bits);
}

// The double nearest the emission a value spells, after substance 1: a
// short text at once (real input reads it without error, and within the
// singles it is), any other checked by the conversion to single, as the
// centroid program would convert it, for its fault.
double SourceReader::emission_of(const rio::ScannedValue &v) {
  constexpr double well_within_singles = 1e38;
  if (double value = 0.0;
      v.joined == nullptr &&
      rio::short_real(v.text.data(), v.text.size(), value) &&
      std::fabs(value) < well_within_singles) {
    return value;
  }
  const float single = real_of(v, {});
  return rio::exact_real_value(v).value_or(single);
}

// Records taken whole, whatever they hold.
void SourceReader::skip_records(int count) {
  begin();
  for (int i = 1; i < count; ++i) {
    next_record();
  }
  end();
}

std::int64_t SourceReader::read_count() {
  begin();
  const rio::ScannedValue v =
      take(rio::ItemKind::integer, rio::Taking::as_they_stand);
  if (v.kind == rio::ValueKind::null || v.kind == rio::ValueKind::slash) {
    fail({"antallet af kilder mangler", v.column + 1});
  }
  const std::int32_t n = integer_of(v, {});
  if (n < 0) {
    warnings_->note(place_.line, 0,
                    "antallet er negativt: ingen kilder l\xC3\xA6st");
  }
  end();
  return n < 0 ? 0 : n;
}

// Number, name, x and y, all on one record, a repeat count handing a
// value on to the items after it; the values after them are counted to
// the end of the record.
void SourceReader::read_record_a() {
  begin();
  std::int32_t nr = 0;
  std::string name;
  float single[2]{};        // x, y
  double in_file[2]{};      // x, y as the file writes them
  std::uint64_t line = 0;   // of the record, once its first value is found
  std::uint64_t values = 0; // on the record, a repeat count's included
  for (const Item item : {Item::nr, Item::name, Item::x, Item::y}) {
    const auto index = static_cast<int>(item);
    const char *what = item_names[index];
    const rio::ScannedValue v = take(kind_of(item), rio::Taking::items, what);
    if (item == Item::nr) {
      line = place_.line;
    }
    check_record_a_value(v, index, what);
    if (!v.handed_on) {
      values += static_cast<std::uint64_t>(v.repeat);
    }
    if (item == Item::nr) {
      nr = integer_of(v, what);
    } else if (item == Item::name) {
      name = whole_characters(v);
    } else {
      const int axis = index - static_cast<int>(Item::x);
      single[axis] = real_of(v, what);
      // Subtle: a coordinate longer than a joined value keeps (thousands
      // of characters) keeps its single-precision value.
      in_file[axis] = rio::exact_real_value(v).value_or(single[axis]);
    }
  }
  // Subtle: the values after y are counted for the warnings, never read:
  // the centroid program discards them.
  place_.taking = &read_;
  values += count_rest_of_record(read_);
  place_.taking = nullptr;
  end();
  check_place(line, single[0], single[1], in_file[0], in_file[1]);
  model_.add_source(nr, name, single[0], single[1], in_file[0], in_file[1]);
  model_.set_line(line);
  warnings_->count_values(CountedRecord::a, line, place_.source, values);
}

// A source's place checked: a coordinate that is not finite is named, one
// that is by the coordinate checks.
void SourceReader::check_place(std::uint64_t line, float x, float y,
                               double file_x, double file_y) {
  for (const auto &[what, single, in_file] :
       {std::tuple{"x", x, file_x}, std::tuple{"y", y, file_y}}) {
    if (!std::isfinite(single) || !std::isfinite(in_file)) {
      std::string text = std::string{what} + " er ikke endelig: ";
      append_shortest(text, single);
      warnings_->note(line, place_.source,
                      text + "; kilden er ikke p\xC3\xA5 kortet");
      coordinates_->add_unplaced();
      return;
    }
  }
  coordinates_->add(line, place_.source, file_x, file_y);
}

// A fault when record A gives its item (the item-th of four, what) no
// value: the record ends, or a null value or a slash stands there; or a
// name does not close on its line.
void SourceReader::check_record_a_value(const rio::ScannedValue &v, int item,
                                        const char *what) {
  switch (v.kind) {
  case rio::ValueKind::end_of_record:
    fail({"post A slutter efter " + std::to_string(item) +
          " af de fire v\xC3\xA6rdier (nummer, navn, x og y); " + what +
          " mangler"});
  case rio::ValueKind::null:
    fail({std::string{"post A har en tom v\xC3\xA6rdi for "} + what,
          v.column + 1});
  case rio::ValueKind::slash:
    fail(
        {std::string{"en skr\xC3\xA5streg afslutter post A f\xC3\xB8r "} + what,
         v.column + 1});
  case rio::ValueKind::delimited:
    if (v.past_record_end) {
      fail({"navnet lukkes ikke p\xC3\xA5 sin linje", v.column + 1});
    }
    break;
  case rio::ValueKind::undelimited:
  case rio::ValueKind::fault:        // take() ended the run
  case rio::ValueKind::blank_record: // take() passed it over
    break;
  }
}

// The emissions, substance 1 first, up to the end of the record or a
// slash, each value with its repeat count as it stands; a null value
// gives none for its substance.
void SourceReader::read_record_b() {
  begin();
  std::size_t substance = 0; // the substances given so far
  std::uint64_t line = 0;
  bool repeated = false; // a repeat count has given values
  Negatives negatives;
  std::size_t unfinite = 0; // the first substance whose value is not finite
  double unfinite_value = 0.0;
  for (;;) {
    const rio::ScannedValue v =
        take(rio::ItemKind::real, rio::Taking::as_they_stand);
    if (substance == 0) {
      line = place_.line;
    }
    if (v.kind == rio::ValueKind::end_of_record ||
        (v.kind == rio::ValueKind::slash && substance > 0)) {
      break;
    }
    check_record_b_start(v, substance);
    std::optional<double> value;
    float single = 0.0F;
    if (v.kind == rio::ValueKind::undelimited) {
      if (substance == 0) {
        single = real_of(v, {});
        value = rio::exact_real_value(v).value_or(single);
      } else {
        value = emission_of(v);
      }
    }
    repeated = repeated || v.repeat > 1;
    check_repeat_limit(v, substance, repeated);
    const auto repeat = static_cast<std::size_t>(v.repeat);
    if (value && *value < 0.0) {
      negatives.add(substance + 1, *value, repeat);
    }
    if (value && !std::isfinite(*value) && unfinite == 0) {
      unfinite = substance + 1;
      unfinite_value = *value;
    }
    model_.add_emissions(value, repeat);
    if (substance == 0) {
      model_.set_single_emission(single);
    }
    substance += repeat;
  }
  end();
  warnings_->count_values(CountedRecord::b, line, place_.source, substance);
  if (negatives.count > 0) {
    warnings_->negative_emission(line, place_.source, negatives.first,
                                 negatives.first_value, negatives.count);
  }
  if (unfinite > 0) {
    std::string text =
        "emissionen af stof " + std::to_string(unfinite) + " er ikke endelig: ";
    append_shortest(text, unfinite_value);
    warnings_->note(line, place_.source, std::move(text));
  }
}

// A fault when record B gives substance 1 no value: it begins with a slash
// or a null value (substance: the values given before v).
void SourceReader::check_record_b_start(const rio::ScannedValue &v,
                                        std::size_t substance) {
  if (substance == 0 && v.kind == rio::ValueKind::slash) {
    fail({"post B begynder med en skr\xC3\xA5streg: ingen "
          "v\xC3\xA6rdi for stof 1",
          v.column + 1});
  }
  if (substance == 0 && v.kind == rio::ValueKind::null) {
    fail({"post B begynder med en tom v\xC3\xA6rdi: ingen "
          "v\xC3\xA6rdi for stof 1",
          v.column + 1});
  }
}

// A fault when a repeat count has given record B values (repeated) and v
// brings it to more than it may hold, whichever came first
// (substance: the values given before v).
void SourceReader::check_repeat_limit(const rio::ScannedValue &v,
                                      std::size_t substance, bool repeated) {
  if (!repeated) {
    return;
  }
  const auto repeat = static_cast<std::size_t>(v.repeat);
  // Values written out cost a byte or more each; only a repeat count
  // can give more values than the record has bytes.
  const std::size_t most = std::max<std::size_t>(
      most_repeated_substances, static_cast<std::size_t>(v.column) + 1);
  if (substance >= most || repeat > most - substance) {
    fail({"gentagelsestallet giver post B flere end " + std::to_string(most) +
              " v\xC3\xA6rdier",
          v.column + 1});
  }
}

// The name's bytes as the reader keeps them: a name longer than a joined
// value keeps is cut there, on a character's boundary (a UTF-8 sequence is
// not split), and the cut is said once.
std::string SourceReader::whole_characters(const rio::ScannedValue &v) {
  std::string_view text = v.text;
  if (v.joined == nullptr || v.joined->length() <= text.size()) {
    return std::string{text};
  }
  text = text.substr(0, complete_utf8_length(text));
  warnings_->note(place_.line, place_.source,
                  "navnet er " + std::to_string(v.joined->length()) +
                      " byte langt og er forkortet til de f\xC3\xB8rste " +
                      std::to_string(text.size()) + " byte");
  return std::string{text};
}

} // namespace kildekort
