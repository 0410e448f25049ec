// How wide the map's texts are drawn: a generous estimate from their
// characters, for where a text fits.
#pragma once

#include <string_view>

namespace kildekort {

enum class Font {
  plain, // 11 pixels
  bold,  // 11 pixels, bold
  title, // 16 pixels, bold
  tick,  // 10 pixels
};

// The width in pixels of the UTF-8 text in the font.
//   "abc", plain -> 21
double text_width(std::string_view utf8, Font font);

} // namespace kildekort
