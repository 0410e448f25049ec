// How wide the map's texts are drawn.
#include "kildekort/map/font_metrics.h"

#include <algorithm>

namespace kildekort {

// Estimates a text's width as its number of characters times a fixed width for the font, whichever
// characters they are.
double text_width(std::string_view utf8, Font font) {
  const auto characters =
      static_cast<double>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        // Skips UTF-8 continuation bytes: "æ" is two bytes but counts once.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      }));
  switch (font) {
  case Font::plain:
    return characters * 7.0;
  case Font::bold:
    return characters * 7.7;
  case Font::title:
    return characters * 11.0;
  case Font::tick:
    return characters * 6.5;
  }
  return 0.0;
}

} // namespace kildekort
