#pragma once
// What a handler or a watcher checks before its first change, so that a bad index or a node that
// is gone changes nothing: each throws the runtime's error naming the field, which the boundary
// writes as one line that starts with the node and class.
//
// A field is named by a string, or by a function that makes the name (for a member of a record
// in a list, "de[2].ps"), called only when the check fails.

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/node.h"
#include "platform/object.h"

namespace game {

[[noreturn]] void throw_field_error(std::string_view field, const std::string& what);

template <class Field>
std::string field_name(const Field& field) {
    if constexpr (std::invocable<const Field&>)
        return field();
    else
        return std::string(field);
}

// Returns element `index` of the list in field `field`.
template <class V>
V& element(std::vector<V>& list, long long index, std::string_view field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw_field_error(field, "index " + std::to_string(index) + " is outside a list of " +
                                     std::to_string(list.size()));
    return list[static_cast<std::size_t>(index)];
}

// Returns the object a reference field points at.
template <class T, class Field>
T& need(const rt::Ref<T>& ref, const Field& field) {
    if (T* t = ref.get()) return *t;
    throw_field_error(field_name(field), "the object is gone or was never set");
}

// Checks that every object of a list of references is there.
template <class T, class Field>
void need_each(const std::vector<rt::Ref<T>>& list, const Field& field) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i])
            need(list[i], [&] { return field_name(field) + "[" + std::to_string(i) + "]"; });
}

// Checks every object of a list of references, then returns them all.
template <class T, class Field>
std::vector<T*> need_all(const std::vector<rt::Ref<T>>& list, const Field& field) {
    need_each(list, field);
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& ref : list) out.push_back(ref.get());
    return out;
}

// Checks that a list holds at least `wanted` entries, for a list read up to an index of another
// one.
void need_size(std::size_t size, std::size_t wanted, std::string_view field);

// Returns the component C on the node a field points at.
template <class C>
C& component_of(const rt::Ref<rt::Node>& ref, std::string_view field) {
    rt::Node& n = need(ref, field);
    if (C* c = n.get_component<C>()) return *c;
    throw_field_error(field, "node " + n.path() + " has no " + C::static_type_name());
}

}  // namespace game
