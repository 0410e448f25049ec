// Process-wide platform services: the generic part, with the bodies of this
// platform included below.
#include "sys/process.h"

#include "posix/process.inc"
