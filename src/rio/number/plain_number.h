// Integer and real input in their plain spellings, converted without the
// general scanners.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rio {

// Converts text[0 .. length) when it is a plain decimal: an optional sign
// first, then one to ten digits with at most one point among them (and at
// most eight digits on either side of it), then perhaps an exponent of D, E
// or Q (either case), an optional sign and one or two digits worth at most
// 30; nothing else, sixteen bytes at most. Gives the same bits as scanning
// and converting the text in full, and returns false, leaving bits alone,
// for any other text.
//   "485060.84" -> 0x48ECD89B    "-.5" -> 0xBF000000    "7" -> 0x40E00000
//   "2.978E+01" -> 0x41EE3D71    "5.16D-1"  -> 0x3F041893
//   "1E50", "1.2.3", "12345678901", "0-5", "1.5-3", "INF" -> false
bool convert_plain_real(const char *text, std::size_t length,
                        std::uint32_t &bits) noexcept;

// Converts text[0 .. length) when it is a plain integer: an optional sign,
// then one to eight digits; nothing else. Gives the value of the full
// conversion, and returns false, leaving value alone, for any other text.
//   "57896" -> 57896     "-0012" -> -12     "+7" -> 7     "-0" -> 0
//   "", "-", "123456789", "1.0", "--7", "1e3" -> false
bool convert_plain_integer(const char *text, std::size_t length,
                           std::int32_t &value) noexcept;

// Both read bytes past the text's end, whatever its length: the sixteen
// bytes from text, and convert_plain_real also the eight after the point
// (after the end when there is no point). No byte at or beyond
// text + max(16, length + 9) is read, so at most plain_read_past_end bytes
// past the end (for a one-byte text); the slack after a transfer buffer and
// after a joined value's kept bytes rests on this bound.
inline constexpr std::size_t plain_read_past_end = 15;

} // namespace rio
