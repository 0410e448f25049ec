// Internal checks: the report of a failed one.
#include "sys/internal_check.h"

#include <cstdlib>
#include <string>

#include "sys/console.h"

namespace sys {

void fail_internal_check(const char *condition, const char *file,
                         int line) noexcept {
  const std::string text = std::string{"Internal check failed: "} + condition +
                           " (" + file + ":" + std::to_string(line) + ")\n";
  write_stream(StdStream::error, text.data(), text.size());
  flush_stream(StdStream::error);
  std::abort();
}

} // namespace sys
