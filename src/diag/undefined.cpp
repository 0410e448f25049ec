// The undefined-value check.
#include "diag/undefined.h"

#include <cstring>

#include "diag/diagnostic.h"

namespace diag {

// Fills storage with the byte that marks it undefined, and reports an undefined variable with its
// name as the text insert.
void fill_undefined(void *address, std::size_t length) {
  std::memset(address, undefined_byte, length);
}

void report_undefined(const Guarded &variable, int line) {
  report_diagnostic(MessageId::undefined_variable, line,
                    {Insert::of_text(variable.name)});
}

} // namespace diag
