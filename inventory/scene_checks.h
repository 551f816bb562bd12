#pragma once
// Checks that a handler or watcher makes before its first change, so that bad scene data (a
// reference not set, an index outside a list) changes nothing. Each throws the runtime's error
// naming the field; the boundary writes it as one line that starts with the node and class.

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace game {

[[noreturn]] void throw_unset(std::string field);
// "istrue: index 5 is outside a list of 3".
void check_index(std::string_view field, long long index, std::size_t size);

template <class T>
void check_ref(const rt::Ref<T>& ref, std::string_view field) {
    if (!ref) throw_unset(std::string(field));
}

// `field` is the list's name, or a function that makes it (for a member of a record in a list,
// built only when a check fails).
template <class T, class Field>
void check_refs(const std::vector<rt::Ref<T>>& list, const Field& field) {
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k]) continue;
        std::string name;
        if constexpr (std::invocable<const Field&>)
            name = field();
        else
            name = field;
        throw_unset(name + "[" + std::to_string(k) + "]");
    }
}

}  // namespace game
