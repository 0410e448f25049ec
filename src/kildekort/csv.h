// The sources as comma-separated values.
#pragma once

#include "kildekort/source_model.h"
#include "kildekort/text_sink.h"

namespace kildekort {

// Comma-separated values with CR LF line ends, UTF-8: the header
// nr,navn,x,y,stof1,...,stofm, then one row per source in file order. The
// name is always quoted (a quote doubled); numbers in the shortest form that
// reads back to the same single; an empty field where the file gives no
// value.
//   nr,navn,x,y,stof1,stof2
//   1,"KRAFTV 1",575123.44,6223456.5,12.5,
void write_csv(TextSink &sink, const SourceModel &model);

} // namespace kildekort
