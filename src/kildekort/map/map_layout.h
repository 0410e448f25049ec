// The map's layout in pixels: the page around the frame, and where texts
// stand beside what they label. Named once here, for every part of the map.
#pragma once

namespace kildekort {

inline constexpr double page_pad = 12.0;       // around what the page shows
inline constexpr double title_height = 40.0;   // the frame's top
inline constexpr double title_baseline = 26.0; // of the map's title
inline constexpr double font_size = 11.0;      // of names and the key

// A text's baseline below the middle of the line it is drawn in.
inline constexpr double middle_to_baseline = 4.0;
// A label's box: label_ascent above its baseline and label_descent below.
inline constexpr double label_ascent = 9.0;
inline constexpr double label_descent = 3.0;
// A name's gap to its source's mark.
inline constexpr double name_gap = 3.0;
// The chosen centre's coordinates beside the cross: label_offset pixels
// right or left of it, and the baseline label_offset above it or
// label_below below it.
inline constexpr double label_offset = 8.0;
inline constexpr double label_below = 17.0;
// How far a label stays inside the frame's edges.
inline constexpr double frame_inset = 2.0;

} // namespace kildekort
