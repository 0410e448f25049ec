// The undefined-value check.
#include "diag/undefined.h"

#include <cstring>

#include "diag/diagnostic.h"

namespace diag {

void fill_undefined(void *address, std::size_t length) {
  std::memset(address, undefined_byte, length);
}

void check_defined(const Guarded &variable, int line) {
  const unsigned char *bytes =
      static_cast<const unsigned char *>(variable.address);
  for (std::size_t i = 0; i < variable.length; ++i) {
    if (bytes[i] != undefined_byte) {
      return;
    }
  }
  report_diagnostic(MessageId::undefined_variable, line,
                    {Insert::of_text(variable.name)});
}

} // namespace diag
