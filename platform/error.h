#pragma once
// The runtime's error: thrown by an empty Ref, a checked index outside a list, a missing
// component. Caught at the boundary of every handler, click-list entry and sequence step.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace rt {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A class's name without its namespace: "Props_button".
std::string class_name(const std::type_info& type);
std::string class_name(std::type_index type);

[[noreturn]] void throw_index_error(long long index, std::size_t size);

// Checked element access for game code: an index outside the list throws rt::Error.
template <class Vec>
decltype(auto) at(Vec& list, long long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw_index_error(index, list.size());
    return list[static_cast<std::size_t>(index)];
}

}  // namespace rt
