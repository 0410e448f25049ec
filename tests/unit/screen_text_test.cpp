// Tests of the decoding rule for text on a screen: UTF-8 where the bytes are
// valid UTF-8, Windows-1252 for every other byte, in text written in pieces.
#include "sys/screen_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

struct Row {
  const char *what;
  std::vector<std::string> writes; // the text, in the pieces written
  std::u32string shown;            // the characters, the output ended
};

// The characters of one stream's writes, the output then ended.
std::u32string decode(const std::vector<std::string> &writes) {
  std::u32string shown;
  auto write = [&shown](const char32_t *characters, std::size_t count) {
    shown.append(characters, count);
    return true;
  };
  sys::ScreenTextDecoder decoder;
  for (const std::string &piece : writes) {
    EXPECT_TRUE(decoder.decode(piece.data(), piece.size(), write));
  }
  EXPECT_TRUE(decoder.finish(write));
  return shown;
}

// Code points, shown readably (the first 40).
std::string visible(const std::u32string &text) {
  std::string shown;
  for (char32_t c : text.substr(0, 40)) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X ", static_cast<unsigned>(c));
    shown += hex;
  }
  return shown;
}

std::string repeated(const std::string &text, std::size_t times) {
  std::string all;
  for (std::size_t i = 0; i < times; ++i) {
    all += text;
  }
  return all;
}

TEST(ScreenText, DecodesByTheRule) {
  const std::vector<Row> rows = {
      // ASCII, control bytes included.
      {"ascii",
       {"Tab\there\r\n\x1A\x1B[0m\x7F"},
       U"Tab\there\r\n\x1A\x1B[0m\x7F"},
      {"nul", {std::string{"a\0b", 3}}, std::u32string{U"a\0b", 3}},
      // The banner's letters: Latin-1 bytes, never valid UTF-8.
      {"banner",
       {" Placering v\xE6gtes med emission fra"},
       U" Placering vægtes med emission fra"},
      {"prompt",
       {" Angiv navn p\xE5 fil med punktkildedata"},
       U" Angiv navn på fil med punktkildedata"},
      {"warning",
       {" Der m\xE5 ikke v\xE6re danske tegn i navnet."},
       U" Der må ikke være danske tegn i navnet."},
      {"capitals and o slash", {"\xC6\xD8\xC5 \xF8 \xC5"}, U"ÆØÅ ø Å"},
      // Valid UTF-8 of every length, at the ends of each length's range.
      {"two bytes",
       {"v\xC3\xA6gtes \xC2\x80 \xDF\xBF"},
       U"vægtes \u0080 \u07FF"},
      {"three bytes",
       {"\xE2\x82\xAC \xE0\xA0\x80 \xEF\xBF\xBF \xED\x9F\xBF"},
       U"€ \u0800 \uFFFF \uD7FF"},
      {"four bytes",
       {"\xF0\x9F\x98\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF"},
       U"\U0001F600 \U00010000 \U0010FFFF"},
      // Invalid sequences: the lead byte alone is Windows-1252, and what
      // follows it is decoded afresh.
      {"overlong two bytes", {"\xC0\xAF\xC1\xBF"}, U"À¯Á¿"},
      {"overlong three bytes", {"\xE0\x80\xAF"}, U"à€¯"},
      {"overlong four bytes", {"\xF0\x80\x80\xAF"}, U"ð€€¯"},
      {"surrogate", {"\xED\xA0\x80"}, U"í\u00A0€"},
      {"above U+10FFFF", {"\xF4\x90\x80\x80"}, U"ô\uFFFD€€"},
      {"no lead", {"\xF5\x80\xF8\xFF\xFE"}, U"õ€øÿþ"},
      {"sequence cut by ASCII",
       {"\xE2\x82"
        "A\xF0\x9F\x98 "},
       U"â‚Að\u0178˜ "},
      {"sequence cut by a lead", {"\xC3\xC3\xA6"}, U"Ãæ"},
      {"lone continuation bytes", {"\x80\xBF a\xA6"}, U"€¿ a¦"},
      // The range 0x80 to 0x9F, the five undefined bytes included.
      {"C1 range",
       {"\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
        "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F"},
       U"€\uFFFD‚ƒ„…†‡ˆ‰Š‹Œ\uFFFDŽ\uFFFD\uFFFD‘’“”•–—˜™š›œ\uFFFDžŸ"},
      // A sequence split between writes is decoded whole.
      {"split two bytes", {"v\xC3", "\xA6gtes"}, U"vægtes"},
      {"split four bytes 1+3", {"\xF0", "\x9F\x98\x80!"}, U"\U0001F600!"},
      {"split four bytes 2+2", {"\xF0\x9F", "\x98\x80"}, U"\U0001F600"},
      {"split four bytes 3+1", {"\xF0\x9F\x98", "\x80"}, U"\U0001F600"},
      {"split in three writes",
       {"a\xE2", "\x82",
        "\xAC"
        "b"},
       U"a€b"},
      {"empty write between", {"\xC3", "", "\xA6"}, U"æ"},
      {"split, then not continued", {"p\xE2\x82", "A"}, U"pâ‚A"},
      {"split, then invalid", {"\xF0\x90", "\x41"}, U"ð\uFFFDA"},
      {"split, then a new lead", {"\xE2", "\xC3\xA6"}, U"âæ"},
      // A sequence the output ends within is decoded by the rule.
      {"cut off at the end", {"p\xE2\x82"}, U"pâ‚"},
      {"cut off lead at the end", {"p\xC5"}, U"pÅ"},
      {"cut off four bytes", {"\xF0\x9F", "\x98"}, U"ð\u0178˜"},
      // More characters than one piece handed on.
      {"long text",
       {repeated("\xC3\xA6"
                 "a\xE6",
                 400)},
       [] {
         std::u32string all;
         for (int i = 0; i < 400; ++i) {
           all += U"æaæ";
         }
         return all;
       }()},
  };
  for (const Row &row : rows) {
    const std::u32string shown = decode(row.writes);
    EXPECT_TRUE(shown == row.shown)
        << row.what << "\n expected " << visible(row.shown) << "\n actual   "
        << visible(shown);
  }
}

// Text from outside the program, written between pieces of the program's
// own: its control bytes are shown as symbols, a sequence for a C1 control
// is not taken as UTF-8, and what is held of the text before it, or of the
// span itself at its end, is decoded byte by byte.
TEST(ScreenText, ShowsControlBytesOfOutsideText) {
  const struct {
    const char *what;
    std::string before; // the program's own text, then
    std::string outside;
    std::u32string shown; // the characters of both, the output ended
  } rows[] = {
      {"title sequence", "", "3\x1B]0;x\x07", U"3\u241B]0;x\u2407"},
      {"every C0 control but TAB, and DEL",
       "",
       {"\0\x01\x08\t\n\r\x0C\x1A\x1F\x7F", 10},
       U"\u2400\u2401\u2408\t\u240A\u240D\u240C\u241A\u241F\u2421"},
      {"C1 control in UTF-8", "", "\xC2\x9B", U"\u00C2\u203A"},
      {"first and last C1 control", "", "\xC2\x80\xC2\x9F",
       U"\u00C2\u20AC\u00C2\u0178"},
      {"C1 controls as bytes", "", "\x9B\x85", U"\u203A\u2026"},
      {"letters stay", "", "\xC3\xA6\xC2\xA0k\xE6", U"\u00E6\u00A0k\u00E6"},
      {"sequence cut by the span's end", "", "\xE2\x82", U"\u00E2\u201A"},
      {"held start of the own text", "a\xC3", "\xA6", U"a\u00C3\u00A6"},
      {"own text keeps its controls", "\x1B\n", "\x1B", U"\x1B\n\u241B"},
  };
  for (const auto &row : rows) {
    std::u32string shown;
    auto write = [&shown](const char32_t *characters, std::size_t count) {
      shown.append(characters, count);
      return true;
    };
    sys::ScreenTextDecoder decoder;
    EXPECT_TRUE(decoder.decode(row.before.data(), row.before.size(), write));
    EXPECT_TRUE(
        decoder.decode_outside(row.outside.data(), row.outside.size(), write));
    EXPECT_TRUE(decoder.finish(write));
    EXPECT_TRUE(shown == row.shown)
        << row.what << "\n expected " << visible(row.shown) << "\n actual   "
        << visible(shown);
  }
}

TEST(ScreenText, StopsAtAFailingWrite) {
  sys::ScreenTextDecoder decoder;
  int calls = 0;
  const std::string text = repeated("x", 1000);
  EXPECT_FALSE(decoder.decode(text.data(), text.size(),
                              [&calls](const char32_t *, std::size_t) {
                                ++calls;
                                return false;
                              }));
  EXPECT_EQ(calls, 1);
}

} // namespace
