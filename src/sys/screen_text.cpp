// The decoding rule for text on a screen: UTF-8 where the bytes are valid
// UTF-8, Windows-1252 for every other byte.
#include "sys/screen_text.h"

namespace sys {
namespace {

// Windows-1252 for the bytes 0x80 to 0x9F, its five undefined bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) the replacement character U+FFFD; every
// other byte is the character of the same number (Latin-1).
constexpr char32_t windows_1252_high_controls[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// What a lead byte begins: the sequence's length, the range its second
// byte must fall in (which excludes overlong forms, surrogates and code
// points above U+10FFFF), and the bits the lead contributes.
struct Lead {
  std::size_t length{0}; // 0: not the lead of a valid sequence
  unsigned char second_low{0x80};
  unsigned char second_high{0xBF};
  char32_t bits{0};
};

constexpr Lead lead_of(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) {
    return {2, 0x80, 0xBF, char32_t{byte} & 0x1F};
  }
  if (byte >= 0xE0 && byte <= 0xEF) {
    const unsigned char low = byte == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = byte == 0xED ? 0x9F : 0xBF;
    return {3, low, high, char32_t{byte} & 0x0F};
  }
  if (byte >= 0xF0 && byte <= 0xF4) {
    const unsigned char low = byte == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = byte == 0xF4 ? 0x8F : 0xBF;
    return {4, low, high, char32_t{byte} & 0x07};
  }
  return {};
}

} // namespace

char32_t windows_1252_character(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? windows_1252_high_controls[byte - 0x80]
                                      : char32_t{byte};
}

ScreenCharacter decode_screen_character(const unsigned char *bytes,
                                        std::size_t count) {
  const Lead lead = lead_of(bytes[0]);
  if (lead.length == 0) {
    return {windows_1252_character(bytes[0]), 1, false};
  }
  char32_t code = lead.bits;
  for (std::size_t i = 1; i < lead.length; ++i) {
    if (i == count) {
      return {0, 0, true};
    }
    const unsigned char low = i == 1 ? lead.second_low : 0x80;
    const unsigned char high = i == 1 ? lead.second_high : 0xBF;
    if (bytes[i] < low || bytes[i] > high) {
      return {windows_1252_character(bytes[0]), 1, false};
    }
    code = code << 6 | (char32_t{bytes[i]} & 0x3F);
  }
  return {code, lead.length, false};
}

} // namespace sys
