// The temporary beside an output while it is written.
#include "kildekort/files/temporary_file.h"

#include <algorithm>

#include "sys/file.h"

namespace kildekort {

bool TemporaryFile::name(std::string_view name) {
  if (name.size() > longest_name) {
    return false;
  }
  std::copy(name.begin(), name.end(), name_.begin());
  name_[name.size()] = '\0';
  return true;
}

void TemporaryFile::remove() noexcept {
  if (exists()) {
    sys::remove_file(name_.data());
    exists_ = 0;
  }
}

} // namespace kildekort
