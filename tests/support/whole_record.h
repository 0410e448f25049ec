// Reading one record whole through a statement, joining its pieces, as a
// test of record transfer needs it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rio/unit/records.h"

namespace test_support {

// Reads the statement's next record whole and skips to the one after it;
// the length of every piece delivered goes to pieces.
inline std::string read_whole_record(rio::Statement &s,
                                     std::vector<std::size_t> &pieces) {
  rio::Piece piece = rio::fetch_record(s);
  std::string record(piece.data, piece.length);
  pieces.push_back(piece.length);
  while (!piece.complete) {
    piece = rio::fetch_record_piece(s);
    record.append(piece.data, piece.length);
    pieces.push_back(piece.length);
  }
  rio::finish_record(s);
  return record;
}

} // namespace test_support
