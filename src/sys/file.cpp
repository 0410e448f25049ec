// Task-level file operations: the generic part, with the bodies of this
// platform included below.
#include "sys/file.h"

#include "posix/file.inc"
