/*
 * Builds an error line from a behaviour's node path, type and step, with "?" for a missing node.
 */
#include "audio/behaviour_tools.h"

#include <string>

namespace game {

void report(const rt::Behaviour& b, std::string_view step, std::string_view what) {
    std::string line = b.node() ? b.node()->path() : std::string("?");
    line += ": " + b.type_name() + "." + std::string(step) + ": " + std::string(what);
    b.log_error(std::move(line));
}

}  // namespace game
