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
#include <limits>
#include <optional>
#include <string>

#include "kildekort/faults.h"
#include "kildekort/text_forms.h"
#include "rio/list/value_scanner.h"
#include "rio/number/integer_input.h"
#include "rio/number/real_convert.h"
#include "rio/number/real_scan.h"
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

// A value's text as quoted in a fault: at most 40 bytes, decoded.
FaultText quoted(std::string_view text) {
  constexpr std::size_t longest = 40;
  return "'" + FaultText::from_file(utf8_of(text.substr(0, longest))) +
         (text.size() > longest ? "...'" : "'");
}

FaultText character_text(char c) {
  return "'" + FaultText::from_file(utf8_of(std::string_view{&c, 1})) + "'";
}

// A number as scanned, kept so that a repeat count can hand it on to an item
// of another kind.
struct Number {
  rio::IntegerResult integer;
  rio::RealScan real;
  std::string text;        // the value's text, for a fault
  std::uint64_t column{0}; // of its first byte, from 1
};

Number number_of(const rio::ScannedValue &v) {
  Number n;
  n.text = std::string{v.text};
  n.column = v.column + 1;
  if (v.joined != nullptr) {
    n.integer = v.joined->integer();
    n.real = v.joined->real();
  } else {
    n.integer = rio::convert_integer(v.text.data(), v.text.size());
    n.real = rio::scan_real(v.text.data(), v.text.size());
  }
  return n;
}

std::int32_t integer_of(const Number &n) {
  if (n.integer.error == rio::IntegerError::invalid_character) {
    data_fault("tegnet " + character_text(n.integer.error_character) +
                   " h\xC3\xB8rer ikke til et heltal",
               n.column + n.integer.error_index);
  }
  if (n.integer.error == rio::IntegerError::out_of_range) {
    data_fault("heltallet " + quoted(n.text) + " er for stort", n.column);
  }
  return n.integer.value;
}

float real_of(const Number &n) {
  if (n.real.error == rio::RealScanError::invalid_character) {
    data_fault("tegnet " + character_text(n.real.error_character) +
                   " h\xC3\xB8rer ikke til et tal",
               n.column + n.real.error_index);
  }
  const rio::RealResult r =
      n.real.error == rio::RealScanError::none
          ? rio::convert_real(n.real)
          : rio::RealResult{0, rio::RealOutcome::out_of_range};
  if (r.outcome == rio::RealOutcome::out_of_range) {
    data_fault("tallet " + quoted(n.text) +
                   " ligger uden for enkeltpr\xC3\xA6"
                   "cisionens omr\xC3\xA5"
                   "de",
               n.column);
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
    scan_ = rio::ValueScan{};
    static_cast<rio::Statement &>(scan_) =
        rio::begin_read(data_unit, statement_line);
    rio::fetch_record(scan_);
    ++read_place().line;
  }

  // Ends the statement: the rest of the record is discarded.
  void end() { rio::finish_record(scan_); }

  // The next value on the record, for an item of the kind.
  rio::ScannedValue scan(rio::ItemKind kind) {
    read_place().scan = &scan_;
    const rio::ScannedValue v = rio::scan_value(scan_, kind);
    read_place().scan = nullptr;
    return v;
  }

  void next_record() {
    rio::next_record(scan_);
    ++read_place().line;
  }

  // The first value of the statement, past empty and blank records.
  rio::ScannedValue first_value(rio::ItemKind kind) {
    for (;;) {
      const rio::ScannedValue v = scan(kind);
      if (v.kind != rio::ValueKind::end_of_record) {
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
    const rio::ScannedValue v = first_value(rio::ItemKind::integer);
    if (v.kind == rio::ValueKind::null || v.kind == rio::ValueKind::slash) {
      data_fault("antallet af kilder mangler", v.column + 1);
    }
    const std::int32_t n = integer_of(number_of(v));
    end();
    return n < 0 ? 0 : n;
  }

  // Number, name, x and y, all on one record; the values after them are
  // counted to the end of the record.
  void read_record_a() {
    begin();
    std::int32_t nr = 0;
    std::string name;
    float x = 0.0F;
    float y = 0.0F;
    std::uint64_t line = 0;   // of the record, once its first value is found
    std::uint64_t values = 0; // on the record, a repeat count's included
    // A value a repeat count hands on to the next items.
    std::int32_t repeats_left = 0;
    std::optional<Number> repeated_number;
    std::optional<std::string> repeated_name;
    std::uint64_t repeated_column = 0;
    for (const Item item : {Item::nr, Item::name, Item::x, Item::y}) {
      const char *what = item_names[static_cast<int>(item)];
      if (repeats_left > 0) {
        --repeats_left;
        if (item == Item::name && !repeated_name) {
          data_fault(std::string{"et tal gentages som "} + what,
                     repeated_column);
        }
        if (item != Item::name && !repeated_number) {
          data_fault(std::string{"et navn gentages som "} + what,
                     repeated_column);
        }
      } else {
        const rio::ScannedValue v =
            item == Item::nr ? first_value(kind_of(item)) : scan(kind_of(item));
        if (item == Item::nr) {
          line = read_place().line;
        }
        repeated_column = v.column + 1;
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
          repeated_name = std::string{v.text};
          repeated_number.reset();
          break;
        case rio::ValueKind::undelimited:
          if (item == Item::name) {
            repeated_name = std::string{v.text};
            repeated_number.reset();
          } else {
            repeated_number = number_of(v);
            repeated_name.reset();
          }
          break;
        }
        values += static_cast<std::uint64_t>(v.repeat);
        repeats_left = v.repeat - 1;
      }
      switch (item) {
      case Item::nr:
        nr = integer_of(*repeated_number);
        break;
      case Item::name:
        name = *repeated_name;
        break;
      case Item::x:
        x = real_of(*repeated_number);
        break;
      case Item::y:
        y = real_of(*repeated_number);
        break;
      }
    }
    values += count_rest_of_record();
    end();
    model_.add_source(nr, name, x, y);
    warnings_.count_values(CountedRecord::a, line, read_place().source, values);
  }

  // The values after the ones read, to the end of the record or a slash:
  // any value, quoted or not, as a character item takes it; r*v and r*
  // count r, a null value one.
  std::uint64_t count_rest_of_record() {
    std::uint64_t values = 0;
    for (;;) {
      const rio::ScannedValue v = scan(rio::ItemKind::character);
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
  // slash; a null value gives none for its substance.
  void read_record_b() {
    begin();
    std::size_t substance = 0;
    std::uint64_t line = 0;
    std::size_t negatives = 0;
    std::size_t first_negative = 0; // its substance
    float first_negative_value = 0.0F;
    for (;;) {
      const rio::ScannedValue v = substance == 0
                                      ? first_value(rio::ItemKind::real)
                                      : scan(rio::ItemKind::real);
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
        value = real_of(number_of(v));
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

  rio::ValueScan scan_;
  SourceModel model_;
  LayoutWarnings &warnings_;
};

} // namespace

SourceModel read_sources(const std::string &name, LayoutWarnings &warnings) {
  return SourceReader{name, warnings}.read();
}

} // namespace kildekort
