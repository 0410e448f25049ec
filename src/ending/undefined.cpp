// The undefined-value check.
#include "ending/undefined.h"

#include <cstring>

#include "diag/diagnostic.h"

namespace ending {

// Fills storage with the byte check_defined looks for; report_undefined, which check_defined calls
// when no byte differs, passes the variable's name to the diagnostic.
void fill_undefined(void *address, std::size_t length) {
  std::memset(address, undefined_byte, length);
}

void report_undefined(const Guarded &variable, int line) {
  diag::report_diagnostic(diag::MessageId::undefined_variable, line,
                          {diag::Insert::of_text(variable.name)});
}

} // namespace ending
