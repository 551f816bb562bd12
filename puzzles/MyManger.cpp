/*
 * Does the untemplated work behind MyManger: tells whether an instance can still be used, puts a
 * new one on a root node of its own, and destroys it.
 */
#include "puzzles/MyManger.h"

#include "platform/error.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace game::singleton {

bool is_live(const rt::Behaviour* instance) {
    return instance && !instance->is_destroy_pending() && instance->node() &&
           !instance->node()->destroy_pending_in_hierarchy();
}

void install(rt::World& world, std::type_index type, std::unique_ptr<rt::Behaviour> instance) {
    // The registry's name, not the C++ one, whose spelling differs from compiler to compiler.
    const rt::ClassEntry* entry = world.registry() ? world.registry()->find(type) : nullptr;
    if (!entry)
        throw rt::Error(rt::class_name(type) + " is not registered: its singleton has no name");
    // Ownership passes from the caller to the node and from the node to the world; root is a plain
    // reference to what the world now holds.
    auto node = std::make_unique<rt::Node>(entry->name);
    node->add_component(std::move(instance));
    rt::Node& root = *world.add_root(std::move(node));
    world.keep_across_scenes(root);
}

void destroy(rt::Behaviour& instance) {
    instance.node()->destroy();
}

}  // namespace game::singleton
