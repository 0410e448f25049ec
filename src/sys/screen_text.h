// The rule by which the program's bytes become characters on a person's
// screen (a terminal or a console): every byte sequence that is valid UTF-8
// is taken as UTF-8, so a user's own UTF-8 name or record shows as typed;
// every other byte is taken as Windows-1252, whose five undefined bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD. ASCII, control bytes
// included, stays as it is. The program's own letters are never valid
// UTF-8 (0xE6 and 0xE5 are always followed by an ASCII byte), so they show
// as æ and å.
//
// Text from outside the program (sys/marked_text.h) is shown, never obeyed:
// its C0 control bytes (TAB excepted) and DEL become the symbols of the
// Control Pictures block, one cell each, and a sequence that is valid UTF-8
// for a C1 control (U+0080 to U+009F) is taken as not valid UTF-8.
#pragma once

#include <cstddef>

namespace sys {

// The character of one byte taken alone: Windows-1252, U+FFFD for its
// five undefined bytes. Examples: 0x41 gives U+0041, 0xE6 U+00E6, 0x80
// U+20AC, 0x9D U+FFFD.
char32_t windows_1252_character(unsigned char byte);

// One character decoded from the start of some bytes, or the news that the
// bytes end inside what may still become a valid UTF-8 sequence.
struct ScreenCharacter {
  char32_t code{0};
  std::size_t length{0};  // bytes taken, 1 to 4
  bool incomplete{false}; // the bytes end within a valid sequence's start
};

// Decodes the character at the start of count bytes (count > 0) by the rule.
// Examples: "A" gives U+0041 (1 byte); "\xE6g" gives U+00E6 (1 byte);
// "\xC3\xA6" gives U+00E6 (2 bytes); "\xE2\x82\xAC" gives U+20AC (3 bytes);
// "\xC0\xAF" (overlong) gives U+00C0 (1 byte); "\x80" gives U+20AC;
// "\x81" gives U+FFFD; "\xE2\x82" alone is incomplete.
ScreenCharacter decode_screen_character(const unsigned char *bytes,
                                        std::size_t count);

// How a byte of outside text below 0x80 is shown: a C0 control byte (TAB
// excepted) as its control picture, DEL as U+2421, anything else as itself.
// Examples: 0x1B gives U+241B (ESC), 0x07 U+2407 (BEL), 0x0D U+240D (CR),
// 0x7F U+2421, 0x09 (TAB) U+0009, 0x41 U+0041.
constexpr char32_t shown_ascii(unsigned char byte) {
  if (byte == '\t') {
    return byte;
  }
  if (byte < 0x20) {
    return char32_t{0x2400} + byte;
  }
  return byte == 0x7F ? char32_t{0x2421} : char32_t{byte};
}

// Decodes the text of one stream written in any number of pieces: a UTF-8
// sequence split between two writes is held back from the first and decoded
// whole with the second; one left incomplete when the output ends is decoded
// by the rule at finish.
class ScreenTextDecoder {
public:
  // Decodes count bytes into characters, handed on in pieces to
  // write(const char32_t *characters, std::size_t count), which returns
  // false when it could not write them. Returns false at the first such
  // failure.
  template <typename Write>
  bool decode(const char *data, std::size_t count, Write &&write);

  // Decodes the held bytes of a sequence the output ended within.
  template <typename Write> bool finish(Write &&write);

  // Decodes count bytes of outside text on their own: what is held of the
  // text before them is decoded first, and a sequence they end within is
  // decoded by the rule, byte by byte. Examples: "3\x1B]0;x\x07" gives 3,
  // U+241B, ], 0, ;, x, U+2407; "\xC2\x9B" gives U+00C2 U+203A;
  // "\xC3\xA6" gives U+00E6.
  template <typename Write>
  bool decode_outside(const char *data, std::size_t count, Write &&write);

private:
  // Subtle: at most three bytes are held (a lead and two continuation
  // bytes), and every byte after the first is a continuation byte, which
  // can never begin a sequence of its own.
  unsigned char held_[3]{};
  std::size_t held_length_{0};
};

namespace screen_text_detail {

// Characters gathered before they are handed on to write(const char32_t *
// characters, std::size_t count), which returns false when it could not
// write them.
template <typename Write> class CharacterPiece {
public:
  explicit CharacterPiece(Write &write) : write_(write) {}

  // Adds a character, handing on a full piece; false when that failed.
  bool put(char32_t character) {
    characters_[count_++] = character;
    if (count_ == sizeof characters_ / sizeof characters_[0]) {
      const bool ok = write_(characters_, count_);
      count_ = 0;
      return ok;
    }
    return true;
  }

  // Hands on what is gathered; false when that failed.
  bool hand_on() { return count_ == 0 || write_(characters_, count_); }

private:
  Write &write_;
  char32_t characters_[256];
  std::size_t count_{0};
};

} // namespace screen_text_detail

template <typename Write>
bool ScreenTextDecoder::decode(const char *data, std::size_t count,
                               Write &&write) {
  screen_text_detail::CharacterPiece piece{write};
  auto put = [&piece](char32_t character) { return piece.put(character); };
  const auto *next = reinterpret_cast<const unsigned char *>(data);
  const auto *end = next + count;
  // First complete the sequence the last write ended within.
  while (held_length_ > 0 && next < end) {
    unsigned char joined[4];
    std::size_t joined_length = 0;
    for (; joined_length < held_length_; ++joined_length) {
      joined[joined_length] = held_[joined_length];
    }
    for (const unsigned char *more = next; joined_length < 4 && more < end;
         ++more) {
      joined[joined_length++] = *more;
    }
    const ScreenCharacter got = decode_screen_character(joined, joined_length);
    if (got.incomplete) {
      for (std::size_t i = held_length_; i < joined_length; ++i) {
        held_[i] = joined[i];
      }
      held_length_ = joined_length;
      next = end;
      break;
    }
    if (!put(got.code)) {
      return false;
    }
    if (got.length >= held_length_) {
      next += got.length - held_length_;
      held_length_ = 0;
    } else {
      for (std::size_t i = 1; i < held_length_; ++i) {
        held_[i - 1] = held_[i];
      }
      --held_length_;
    }
  }
  while (next < end) {
    if (*next < 0x80) {
      if (!put(*next)) {
        return false;
      }
      ++next;
      continue;
    }
    const ScreenCharacter got =
        decode_screen_character(next, static_cast<std::size_t>(end - next));
    if (got.incomplete) {
      for (held_length_ = 0; next < end; ++next) {
        held_[held_length_++] = *next;
      }
      break;
    }
    if (!put(got.code)) {
      return false;
    }
    next += got.length;
  }
  return piece.hand_on();
}

template <typename Write>
bool ScreenTextDecoder::decode_outside(const char *data, std::size_t count,
                                       Write &&write) {
  if (!finish(write)) {
    return false;
  }
  screen_text_detail::CharacterPiece piece{write};
  auto put = [&piece](char32_t character) { return piece.put(character); };
  const auto *next = reinterpret_cast<const unsigned char *>(data);
  const auto *end = next + count;
  while (next < end) {
    if (*next < 0x80) {
      if (!put(shown_ascii(*next))) {
        return false;
      }
      ++next;
      continue;
    }
    const ScreenCharacter got =
        decode_screen_character(next, static_cast<std::size_t>(end - next));
    // Subtle: a sequence cut off by the span's end, or one that decodes to
    // a C1 control, shows its first byte by Windows-1252 (0x80 to 0x9F
    // never become controls that way), and the bytes after it in turn.
    if (got.incomplete || got.code < 0xA0) {
      if (!put(windows_1252_character(*next))) {
        return false;
      }
      ++next;
      continue;
    }
    if (!put(got.code)) {
      return false;
    }
    next += got.length;
  }
  return piece.hand_on();
}

template <typename Write> bool ScreenTextDecoder::finish(Write &&write) {
  char32_t characters[3];
  std::size_t count = 0;
  for (; count < held_length_; ++count) {
    characters[count] = windows_1252_character(held_[count]);
  }
  held_length_ = 0;
  return count == 0 || write(characters, count);
}

} // namespace sys
