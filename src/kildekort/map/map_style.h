// The style sheet of the map: the classes of its elements, and their look.
#pragma once

namespace kildekort {

extern const char *const map_style;

} // namespace kildekort
