// Reading a point-source file record by record with the free-format value
// scanner. The records are consumed as the centroid program consumes them:
// the count, five header records taken whole, then per source record A
// (number, name, x, y), record B (the emissions) and record C taken whole;
// empty and blank records are passed over before the count, record A and
// record B. What the centroid program lets pass, a misaligned record or a
// value left out, is a fault here.
#include "kildekort/source_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "kildekort/faults.h"
#include "kildekort/value_faults.h"
#include "rio/list/value_conversion.h"
#include "rio/list/value_scanner.h"
#include "rio/list/value_take.h"
#include "rio/unit/records.h"
#include "rio/unit/unit.h"
#include "rio/unit/unit_table.h"

namespace kildekort {
namespace {

constexpr std::int32_t data_unit = 10;

// The runtime's statements name a statement line; kildekort's faults name the
// record instead (read_place), so every statement carries this one.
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

// The integer a value spells.
std::int32_t integer_of(const rio::ScannedValue &v, std::string_view what) {
  const rio::IntegerConversion n = rio::integer_value(v);
  if (n.fault.kind != rio::ReadFaultKind::none) {
    value_fault(v, n.fault, rio::ItemKind::integer, what);
  }
  return n.value;
}

// The single a value spells.
float real_of(const rio::ScannedValue &v, std::string_view what) {
  const rio::RealConversion r = rio::real_bits(v);
  if (r.fault.kind != rio::ReadFaultKind::none) {
    value_fault(v, r.fault, rio::ItemKind::real, what);
  }
  return std::bit_cast<float>(r.bits);
}

class SourceReader {
public:
  SourceReader(const std::string &name, LayoutWarnings &warnings)
      : warnings_(warnings) {
    rio::connect_unit(data_unit, name, "old", statement_line);
  }

  SourceModel read() {
    ReadPlace &place = read_place();
    place.stage = Stage::count;
    const std::int64_t count = read_count();
    place.count = count;
    model_.reserve(count);
    place.stage = Stage::header;
    skip_records(5);
    for (std::int64_t k = 1; k <= count; ++k) {
      place.source = static_cast<std::uint64_t>(k);
      place.stage = Stage::record_a;
      read_record_a();
      place.stage = Stage::record_b;
      read_record_b();
      place.stage = Stage::record_c;
      skip_records(1);
    }
    place.stage = Stage::done;
    rio::disconnect_unit(data_unit, statement_line);
    model_.shrink();
    return std::move(model_);
  }

private:
  // Begins a read statement and makes its first record current.
  void begin() {
    read_ = rio::begin_free_read(data_unit, statement_line);
    ++read_place().line;
  }

  // Ends the statement: the rest of the record is discarded.
  void end() { rio::finish_record(read_); }

  void next_record() {
    rio::next_record(read_);
    ++read_place().line;
  }

  // The next event of the statement for an item of the kind (what: its name
  // in a fault), past the blank records before the statement's first value.
  // A fault ends the run.
  rio::ScannedValue take(rio::ItemKind kind, rio::Taking taking,
                         std::string_view what = {}) {
    for (;;) {
      read_place().taking = &read_;
      const rio::ScannedValue v = rio::take_value(read_, kind, taking);
      read_place().taking = nullptr;
      if (v.kind == rio::ValueKind::fault) {
        value_fault(v, *v.fault, kind, what);
      }
      if (v.kind != rio::ValueKind::blank_record) {
        return v;
      }
      next_record();
    }
  }

  // Records taken whole, whatever they hold.
  void skip_records(int count) {
    begin();
    for (int i = 1; i < count; ++i) {
      next_record();
    }
    end();
  }

  std::int64_t read_count() {
    begin();
    const rio::ScannedValue v =
        take(rio::ItemKind::integer, rio::Taking::as_they_stand);
    if (v.kind == rio::ValueKind::null || v.kind == rio::ValueKind::slash) {
      data_fault("antallet af kilder mangler", v.column + 1);
    }
    const std::int32_t n = integer_of(v, {});
    end();
    return n < 0 ? 0 : n;
  }

  // Number, name, x and y, all on one record, a repeat count handing a
  // value on to the items after it; the values after them are counted to
  // the end of the record.
  void read_record_a() {
    begin();
    std::int32_t nr = 0;
    std::string name;
    float x = 0.0F;
    float y = 0.0F;
    double file_x = 0.0;
    double file_y = 0.0;
    std::uint64_t line = 0;   // of the record, once its first value is found
    std::uint64_t values = 0; // on the record, a repeat count's included
    for (const Item item : {Item::nr, Item::name, Item::x, Item::y}) {
      const char *what = item_names[static_cast<int>(item)];
      const rio::ScannedValue v = take(kind_of(item), rio::Taking::items, what);
      if (item == Item::nr) {
        line = read_place().line;
      }
      switch (v.kind) {
      case rio::ValueKind::end_of_record:
        data_fault("post A slutter efter " +
                   std::to_string(static_cast<int>(item)) +
                   " af de fire v\xC3\xA6rdier (nummer, navn, x og y); " +
                   what + " mangler");
      case rio::ValueKind::null:
        data_fault(std::string{"post A har en tom v\xC3\xA6rdi for "} + what,
                   v.column + 1);
      case rio::ValueKind::slash:
        data_fault(
            std::string{"en skr\xC3\xA5streg afslutter post A f\xC3\xB8r "} +
                what,
            v.column + 1);
      case rio::ValueKind::delimited:
        if (v.past_record_end) {
          data_fault("navnet lukkes ikke p\xC3\xA5 sin linje", v.column + 1);
        }
        break;
      case rio::ValueKind::undelimited:
      case rio::ValueKind::fault:        // take() ended the run
      case rio::ValueKind::blank_record: // take() passed it over
        break;
      }
      if (!v.handed_on) {
        values += static_cast<std::uint64_t>(v.repeat);
      }
      switch (item) {
      case Item::nr:
        nr = integer_of(v, what);
        break;
      case Item::name:
        name = std::string{v.text};
        break;
      case Item::x:
        x = real_of(v, what);
        // Subtle: a coordinate longer than a joined value keeps (thousands
        // of characters) keeps its single-precision value.
        file_x = rio::exact_real_value(v).value_or(x);
        break;
      case Item::y:
        y = real_of(v, what);
        file_y = rio::exact_real_value(v).value_or(y);
        break;
      }
    }
    values += count_rest_of_record();
    end();
    model_.add_source(nr, name, x, y, file_x, file_y);
    warnings_.count_values(CountedRecord::a, line, read_place().source, values);
  }

  // The values after the ones read, to the end of the record or a slash:
  // any value, quoted or not, as a character item takes it; r*v and r*
  // count r, a null value one.
  std::uint64_t count_rest_of_record() {
    std::uint64_t values = 0;
    for (;;) {
      const rio::ScannedValue v =
          take(rio::ItemKind::character, rio::Taking::as_they_stand);
      if (v.kind == rio::ValueKind::end_of_record ||
          v.kind == rio::ValueKind::slash) {
        return values;
      }
      if (v.past_record_end) {
        data_fault("et citationstegn lukkes ikke p\xC3\xA5 sin linje",
                   v.column + 1);
      }
      values += static_cast<std::uint64_t>(v.repeat);
    }
  }

  // The emissions, substance 1 first, up to the end of the record or a
  // slash, each value with its repeat count as it stands; a null value
  // gives none for its substance.
  void read_record_b() {
    begin();
    std::size_t substance = 0;
    std::uint64_t line = 0;
    std::size_t negatives = 0;
    std::size_t first_negative = 0; // its substance
    float first_negative_value = 0.0F;
    for (;;) {
      const rio::ScannedValue v =
          take(rio::ItemKind::real, rio::Taking::as_they_stand);
      if (substance == 0) {
        line = read_place().line;
      }
      if (v.kind == rio::ValueKind::end_of_record ||
          (v.kind == rio::ValueKind::slash && substance > 0)) {
        break;
      }
      if (substance == 0 && v.kind == rio::ValueKind::slash) {
        data_fault("post B begynder med en skr\xC3\xA5streg: ingen "
                   "v\xC3\xA6rdi for stof 1",
                   v.column + 1);
      }
      if (substance == 0 && v.kind == rio::ValueKind::null) {
        data_fault("post B begynder med en tom v\xC3\xA6rdi: ingen "
                   "v\xC3\xA6rdi for stof 1",
                   v.column + 1);
      }
      std::optional<float> value;
      if (v.kind == rio::ValueKind::undelimited) {
        value = real_of(v, {});
      }
      const auto repeat = static_cast<std::size_t>(v.repeat);
      // Values written out cost a byte or more each; only a repeat count
      // can give more values than the record has bytes.
      const std::size_t most = std::max<std::size_t>(
          most_repeated_substances, static_cast<std::size_t>(v.column) + 1);
      if (repeat > 1 && (substance >= most || repeat > most - substance)) {
        data_fault("gentagelsestallet giver post B flere end " +
                       std::to_string(most) + " v\xC3\xA6rdier",
                   v.column + 1);
      }
      if (value && *value < 0.0F) {
        if (negatives == 0) {
          first_negative = substance + 1;
          first_negative_value = *value;
        }
        negatives += repeat;
      }
      model_.add_emissions(value, repeat);
      substance += repeat;
    }
    end();
    warnings_.count_values(CountedRecord::b, line, read_place().source,
                           substance);
    if (negatives > 0) {
      warnings_.negative_emission(line, read_place().source, first_negative,
                                  first_negative_value, negatives);
    }
  }

  rio::FreeRead read_;
  SourceModel model_;
  LayoutWarnings &warnings_;
};

} // namespace

SourceModel read_sources(const std::string &name, LayoutWarnings &warnings) {
  return SourceReader{name, warnings}.read();
}

} // namespace kildekort
