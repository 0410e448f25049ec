// A free-format value gathered from several pieces, kept within a bound.
#include "rio/number/joined_value.h"

#include <cstring>

namespace rio {

void JoinedValue::clear() {
  kept_length_ = 0;
  length_ = 0;
  real_ = RealScanner{};
  integer_ = IntegerScanner{};
}

void JoinedValue::append(const char *data, std::size_t count) {
  const std::size_t room = kept_capacity - kept_length_;
  const std::size_t kept = count < room ? count : room;
  std::memcpy(kept_ + kept_length_, data, kept);
  kept_length_ += kept;
  length_ += count;
  real_.feed(data, count);
  integer_.feed(data, count);
}

} // namespace rio
