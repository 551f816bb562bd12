/*
 * Holds the throw that Ref::checked() uses for empty references.
 */
#include "platform/object.h"

namespace rt {

void throw_empty_ref() {
    throw Error("reference to an object that does not exist (never set, or destroyed)");
}

}  // namespace rt
