/*
 * Throws failed scene-data checks as rt::Error, with the field's name opening the message.
 */
#include "inventory/scene_checks.h"

#include "platform/error.h"

namespace game {

void throw_unset(std::string field) {
    throw rt::Error(std::move(field) + " is not set");
}

void check_index(std::string_view field, long long index, std::size_t size) {
    // An index equal to size fails too: 3 is outside a list of 3.
    if (index >= 0 && static_cast<std::size_t>(index) < size) return;
    throw rt::Error(std::string(field) + ": index " + std::to_string(index) +
                    " is outside a list of " + std::to_string(size));
}

}  // namespace game
