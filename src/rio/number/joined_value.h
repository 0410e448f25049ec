// A free-format value gathered from several pieces of a long record, or from
// several records when it is delimited, kept within a fixed bound whatever
// its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rio/number/integer_input.h"
#include "rio/number/real_scan.h"

namespace rio {

// Subtle: only what an item can take from the value is kept. A character
// item takes at most its length from the front (items are far shorter than
// kept_capacity); a number is read by the two scanners as the bytes come, so
// its conversion is exact at any length. A diagnostic quotes the kept bytes,
// which are the whole value unless it is longer than kept_capacity. Like a
// record in a transfer buffer, the kept bytes may be read sixteen at a time
// from their start.
class JoinedValue {
public:
  // As many bytes as a transfer buffer holds (statement.h checks it), so a
  // value kept here is quoted as fully as one that lies in the buffer.
  static constexpr std::size_t kept_capacity = 8192;

  // Bytes after the kept ones that may be read but are never filled.
  static constexpr std::size_t kept_slack = 16;

  // Starts an empty value.
  void clear();

  // Adds bytes at the end of the value.
  void append(const char *data, std::size_t count);

  // The first bytes of the value, at most kept_capacity of them.
  std::string_view kept() const { return {kept_, kept_length_}; }

  // Bytes in the whole value.
  std::uint64_t length() const { return length_; }

  // The whole value read as a real and as an integer.
  RealScan real() const { return real_.finish(); }
  IntegerResult integer() const { return integer_.finish(); }

private:
  char kept_[kept_capacity + kept_slack]{}; // the first bytes
  std::size_t kept_length_{0};              // bytes in kept_
  std::uint64_t length_{0};                 // bytes appended since clear
  RealScanner real_;                        // fed every byte appended
  IntegerScanner integer_;                  // fed every byte appended
};

} // namespace rio
