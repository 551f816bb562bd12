#include "platform/component.h"

#include "platform/node.h"

namespace rt {

World* Component::world() const {
    return node_ ? node_->world() : nullptr;
}

}  // namespace rt
