// The name field of a connect: which fields name a file, and the name they
// give.
#pragma once

#include <string_view>

namespace rio {

// A field is rejected when a slash or backslash is its last byte, is
// followed by a slash, or follows a blank (a separator in the first
// position is not subject to the last rule). The whole field is scanned,
// trailing blanks included.
//   "data\punkt.kld   " -> valid     "data\\punkt.kld" -> valid
//   "a//b.kld"          -> invalid   "a \b.kld"        -> invalid
//   "dir\"              -> invalid   "dir\  "          -> valid
bool is_valid_name_field(std::string_view field);

// The name: the field from its first byte up to its last non-blank one;
// leading blanks are kept.
std::string_view name_of_field(std::string_view field);

} // namespace rio
