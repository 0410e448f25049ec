// The standard streams as text-mode streams: the generic part, with the
// bodies of this platform included below.
#include "sys/console.h"

#include "posix/console.inc"
