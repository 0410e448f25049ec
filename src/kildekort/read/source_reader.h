// Reading a point-source file as the centroid program consumes it, with the
// checks of its layout that the centroid program does not make.
#pragma once

#include <cstdint>
#include <string>

#include <optional>

#include "kildekort/geodesy/coordinate_systems.h"
#include "kildekort/model/source_model.h"
#include "kildekort/read/coordinate_checks.h"
#include "kildekort/read/data_fault.h"
#include "kildekort/read/layout_warnings.h"
#include "kildekort/read/read_place.h"
#include "rio/list/value_take.h"

namespace kildekort {

// Reads one data file into a model. A fault of the file's layout or values
// goes to the handler given, with the reader's place; what the record input
// raises itself (a missing file, the end of the file, a failed read) goes to
// its diagnostic handler, which finds the place through place().
class SourceReader {
public:
  explicit SourceReader(DataFaultHandler on_fault) : on_fault_(on_fault) {}
  SourceReader(const SourceReader &) = delete;
  SourceReader &operator=(const SourceReader &) = delete;

  // Where the reading stands; it lives as long as the reader.
  const ReadPlace &place() const { return place_; }

  // Reads the file into a model, and gives warnings what it should know of
  // the counts of values, the negative emissions and the values that are not
  // finite, and whether the coordinates can be metres of the system's zone
  // (coordinate_checks.h).
  SourceModel read(const std::string &name, LayoutWarnings &warnings,
                   const CoordinateSystem &system);

private:
  [[noreturn]] void fail(const DataFault &fault);
  void begin();
  void end();
  void next_record();
  rio::ScannedValue take(rio::ItemKind kind, rio::Taking taking,
                         std::string_view what = {});
  std::int32_t integer_of(const rio::ScannedValue &v, std::string_view what);
  float real_of(const rio::ScannedValue &v, std::string_view what);
  double emission_of(const rio::ScannedValue &v);
  void skip_records(int count);
  std::int64_t read_count();
  void read_record_a();
  void check_place(std::uint64_t line, float x, float y, double file_x,
                   double file_y);
  void check_record_a_value(const rio::ScannedValue &v, int item,
                            const char *what);
  void read_record_b();
  void check_record_b_start(const rio::ScannedValue &v, std::size_t substance);
  void check_repeat_limit(const rio::ScannedValue &v, std::size_t substance,
                          bool repeated);
  std::string whole_characters(const rio::ScannedValue &v);
  std::int64_t file_bytes() const;

  DataFaultHandler on_fault_;
  ReadPlace place_;
  rio::FreeRead read_;
  SourceModel model_;
  LayoutWarnings *warnings_{nullptr};
  std::optional<CoordinateChecks> coordinates_;
};

} // namespace kildekort
