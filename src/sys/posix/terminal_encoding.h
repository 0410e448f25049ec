// The encoding a terminal shows, known from the locale environment: UTF-8,
// or the bytes as they are. Nothing else of the program depends on the
// locale.
#pragma once

namespace sys {

// Whether a terminal of the locale named shows UTF-8: a UTF-8 codeset
// ("C.UTF-8", "da_DK.utf8"), and no locale at all (a null or empty name,
// "C", "POSIX"), since today's terminals run in UTF-8 where none is set.
// Any other codeset, named ("da_DK.ISO-8859-1") or implied by a name
// without one ("da_DK"), shows the bytes as they are.
bool locale_shows_utf8(const char *name);

// Whether the terminal shows UTF-8, by the locale of the environment as the
// C library takes it (LC_ALL, then LC_CTYPE, then LANG; an empty one counts
// as unset). Read once, at the first call.
bool terminal_shows_utf8();

} // namespace sys
