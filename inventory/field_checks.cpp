/*
 * The non-template half of the field checks: it puts the field name in front of the message and
 * throws an rt::Error.
 */
#include "inventory/field_checks.h"

#include "platform/error.h"

namespace game {

void throw_field_error(std::string_view field, const std::string& what) {
    throw rt::Error(std::string(field) + ": " + what);
}

void need_size(std::size_t size, std::size_t wanted, std::string_view field) {
    if (size < wanted)
        throw_field_error(
            field, "holds " + std::to_string(size) + " entries, needs " + std::to_string(wanted));
}

}  // namespace game
