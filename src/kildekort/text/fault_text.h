// The text of a fault message with the parts that came from the data file
// marked, so that a person's screen shows their control bytes as symbols
// and never obeys them; a file or a pipe gets every byte as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sys/marked_text.h"

namespace kildekort {

class FaultText {
public:
  FaultText() = default;
  // The program's own words.
  FaultText(std::string own) : bytes_(std::move(own)) {}
  FaultText(const char *own) : bytes_(own) {}

  // Text from the data file, in UTF-8: "'" + from_file(name) + "'".
  static FaultText from_file(std::string_view utf8) {
    FaultText t;
    t.append_outside(utf8);
    return t;
  }

  FaultText &operator+=(const FaultText &more) {
    for (const sys::OutsideSpan &span : more.outside_) {
      outside_.push_back({bytes_.size() + span.start, span.length});
    }
    bytes_ += more.bytes_;
    return *this;
  }
  friend FaultText operator+(FaultText a, const FaultText &b) {
    a += b;
    return a;
  }

  const std::string &bytes() const { return bytes_; }
  sys::MarkedText marked() const { return {bytes_, outside_}; }

private:
  void append_outside(std::string_view utf8) {
    if (!utf8.empty()) {
      outside_.push_back({bytes_.size(), utf8.size()});
      bytes_ += utf8;
    }
  }

  std::string bytes_;
  std::vector<sys::OutsideSpan> outside_; // in order, not overlapping
};

} // namespace kildekort
