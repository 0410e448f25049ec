// A free-format value gathered from several pieces, kept within a bound.
#include "rio/joined_value.h"

namespace rio {

void JoinedValue::clear() {
  if (kept_.capacity() < kept_capacity) {
    kept_.reserve(kept_capacity);
  }
  kept_.clear();
  length_ = 0;
  real_ = RealScanner{};
  integer_ = IntegerScanner{};
}

void JoinedValue::append(const char *data, std::size_t count) {
  const std::size_t room = kept_capacity - kept_.size();
  kept_.append(data, count < room ? count : room);
  length_ += count;
  real_.feed(data, count);
  integer_.feed(data, count);
}

} // namespace rio
