// The style sheet of the map.
#include "kildekort/map/map_style.h"

namespace kildekort {

const char *const map_style =
    "<style>\n"
    "text { font-family: sans-serif; font-size: 11px; fill: #222222 }\n"
    ".t { font-size: 16px; font-weight: bold }\n"
    ".tk { font-size: 10px; fill: #444444 }\n"
    ".p { fill: #3a6fb5; fill-opacity: 0.55; stroke: #1d3f6e; stroke-width: 1 "
    "}\n"
    ".n { fill: #d9534f; fill-opacity: 0.35; stroke: #a12622; stroke-width: "
    "1.5; stroke-dasharray: 3 2 }\n"
    ".z { fill: none; stroke: #1d3f6e; stroke-width: 1.2 }\n"
    ".u { fill: none; stroke: #8c8c8c; stroke-width: 1.2 }\n"
    ".e { fill: none; stroke: #7b2d8e; stroke-width: 1.5; stroke-dasharray: 6 "
    "4 }\n"
    ".a { fill: #2e8b3e; stroke: white; stroke-width: 1 }\n"
    ".at { fill: #2e8b3e; font-weight: bold }\n"
    ".k { stroke: #e00000; stroke-width: 3 }\n"
    ".kb { stroke: white; stroke-width: 6 }\n"
    ".kt { fill: #b00000; font-weight: bold }\n"
    ".h { fill: white; stroke: white; stroke-width: 3; stroke-linejoin: round "
    "}\n"
    ".s { stroke: #222222; stroke-width: 2; fill: none }\n"
    ".f { fill: none; stroke: #555555; stroke-width: 1 }\n"
    ".g { stroke: #555555; stroke-width: 1 }\n"
    "</style>\n";

} // namespace kildekort
