/*
 * Makes readable class names from type information and throws the error for an index outside a
 * list.
 */
#include "platform/error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace rt {

std::string class_name(const std::type_info& type) {
    return class_name(std::type_index(type));
}

std::string class_name(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, so std::free has to release it.
    std::unique_ptr<char, void (*)(void*)> d(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : type.name();
    // "rt::Text" becomes "Text"; a name without "::" stays whole.
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void throw_index_error(long long index, std::size_t size) {
    throw Error("index " + std::to_string(index) + " is outside a list of " + std::to_string(size));
}

}  // namespace rt
