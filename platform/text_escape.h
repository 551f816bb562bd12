#pragma once
// Text from files and paths made fit for a message of one line.

#include <string>
#include <string_view>

namespace rt {

// Control characters and DEL escaped as \n, \r, \t or \xNN; every other byte as it is.
std::string escape_control(std::string_view text);

}  // namespace rt
