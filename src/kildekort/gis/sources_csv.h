// The sources as a layer of comma-separated values, and its column types
// for the file beside it that tells GIS programs what each column is.
#pragma once

#include <cstdint>
#include <vector>

#include "kildekort/model/centres.h"
#include "kildekort/model/source_model.h"
#include "kildekort/model/spread.h"
#include "kildekort/text/text_sink.h"

namespace kildekort {

// Comma-separated values with CR LF line ends, UTF-8: the header
// nr,navn,x,y,stof1,...,stofm,andel1,...,andelm, then one row per source in
// file order. The name is always quoted (a quote doubled), as the file
// spells it, but for control characters other than TAB, which become
// U+FFFD; x, y and the emissions are the file's values in the shortest form
// that reads back to the same double; an empty field where the file gives
// no value or one that is not finite. andelk is the source's share of
// substance k's total (share_total.h; substance k's centre and spread at
// k - 1), from 0 to 1, in the same form, empty where the emission is, or
// where the substance's shares are not defined.
//   nr,navn,x,y,stof1,stof2,andel1,andel2
//   1,"KRAFTV 1",575123.45,6223456.7,12.5,,0.5,
void write_sources_csv(TextSink &sink, const SourceModel &model,
                       const std::vector<SubstanceCentre> &centres,
                       const std::vector<SubstanceSpread> &spreads);

// How full the CSV's table is: the values the file gives (a null value's
// included), and the empty cells the rectangle of every source by every
// substance would need beyond them. It is written only where the empty
// cells are at most ten times the values, so that its size stays of the
// order of the file's.
//   100 sources with one value each, one of them with 1000: values 1099,
//   empty 99 * 999 = 98901 -> does not fit
struct CsvCells {
  std::uint64_t values{0};
  std::uint64_t empty{0};
  bool fits() const { return empty <= 10 * values; }
};
CsvCells csv_cells(const SourceModel &model);

// The column types of that CSV, one line, as GDAL reads a .csvt file:
// the emissions' columns, then the shares':
//   "Integer","String","CoordX","CoordY","Real","Real","Real","Real"
void write_sources_csv_types(TextSink &sink, const SourceModel &model);

} // namespace kildekort
