#pragma once
// A check of bytes kept on disk beside them: the same for the same bytes in every build, on every
// compiler and machine (FNV-1a over 8-byte little-endian words, then the tail byte by byte).

#include <string>
#include <string_view>

namespace rt {

// Sixteen hex digits at most.
std::string check_of(std::string_view bytes);

}  // namespace rt
