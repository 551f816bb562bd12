#include "platform/error.h"

namespace rt {

void throw_index_error(long long index, std::size_t size) {
    throw Error("index " + std::to_string(index) + " is outside a list of " + std::to_string(size));
}

}  // namespace rt

#include "platform/object.h"

namespace rt {

void throw_empty_ref() {
    throw Error("reference to an object that does not exist (never set, or destroyed)");
}

}  // namespace rt
