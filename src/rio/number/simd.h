// Whether the sixteen-byte searches and digit classification use SSE2: on
// every build for a processor that has it, unless the build asks for the
// portable paths (PV_PORTABLE_PATHS), so that those are tested as well.
#pragma once

#if defined(__SSE2__) && !defined(PV_PORTABLE_PATHS)
#define PV_USE_SSE2 1
#include <emmintrin.h>
#else
#define PV_USE_SSE2 0
#endif
