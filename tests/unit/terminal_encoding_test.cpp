// Tests of the encoding a terminal shows, by the name of the locale.
#include "sys/posix/terminal_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalEncoding, UnicodeWhereTheLocaleSaysUtf8OrNothing) {
  struct Row {
    const char *locale; // null: none set
    bool utf8;
  };
  const Row rows[] = {
      {nullptr, true},
      {"", true},
      {"C", true},
      {"POSIX", true},
      {"C.UTF-8", true},
      {"C.utf8", true},
      {"da_DK.UTF-8", true},
      {"en_US.utf8", true},
      {"da_DK.UTF-8@euro", true},
      {"da_DK", false},
      {"da_DK.ISO-8859-1", false},
      {"da_DK.ISO-8859-15@euro", false},
      {"da_DK.CP1252", false},
      {"C.UTF-16", false},
      {"C.UTF-88", false},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(sys::locale_shows_utf8(row.locale), row.utf8)
        << (row.locale == nullptr ? "(none)" : row.locale);
  }
}

} // namespace
