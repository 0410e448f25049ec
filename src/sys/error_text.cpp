// Message texts of platform error codes: the generic part, with the bodies
// of this platform included below.
#include "sys/error_text.h"

#include "posix/error_text.inc"
