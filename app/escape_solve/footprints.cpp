/*
 * Loads the level's scene with an observer and keeps, as path strings, which node each observed
 * field names and which node each click-list entry calls; the queries on a button or a subtree
 * then answer from those two tables alone. The rest reads a live world: it turns nodes into text
 * and hashes by path, so two readings can be compared node by node. Both halves name a node by its
 * path, and under() tells from the path whether it lies in a subtree.
 */
#include "app/escape_solve/footprints.h"

#include <typeindex>
#include "app/escape_solve/play.h"
#include "platform/component.h"

#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/callback_list_codec.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/values/load_context.h"
#include "platform/world.h"

namespace app {

namespace {

const rt::Node* node_of(const rt::Object* o) {
    if (auto* n = dynamic_cast<const rt::Node*>(o)) return n;
    if (auto* c = dynamic_cast<const rt::Component*>(o)) return c->node();
    return nullptr;
}

}  // namespace

// The node's flag and place, and what its components' fields hold.
std::string node_text(const rt::Node& n, bool fields) {
    const rt::RectTransform& r = n.rect();
    std::string s = n.active_self() ? "1" : "0";
    // std::to_string keeps six decimals, so a smaller move can leave the text, and the hash made
    // from it, as it was.
    for (float x :
         {r.pos.x, r.pos.y, r.pos.z, r.size.x, r.size.y, r.rotation, r.scale.x, r.scale.y})
        s += " " + std::to_string(x);
    const rt::Registry* registry = n.world() ? n.world()->registry() : nullptr;
    if (!fields || !registry) return s;
    for (const auto& c : n.components()) {
        const rt::Component& component = *c;
        // typeid of the reference gives the object's own class, not Component, and that class is
        // looked up.
        const rt::ClassEntry* entry = registry->find(std::type_index(typeid(component)));
        if (!entry) continue;
        for (const rt::FieldInfo& f : entry->fields) {
            try {
                s += "|" + f.write(component).dump();
            } catch (const std::exception& e) {
                // The error's text stands in for the value, so one field that cannot be written
                // does not lose the others.
                s += std::string("|") + e.what();
            }
        }
    }
    return s;
}

void read_nodes(const rt::Node& top, NodeReadings& out) {
    // Nodes that share a path share one entry, and the last one read stays.
    out[top.path()] = std::hash<std::string>{}(node_text(top, true));
    for (const auto& child : top.children()) read_nodes(*child, out);
}

NodeReadings read_nodes(rt::World& world) {
    NodeReadings out;
    for (rt::Node* root : world.roots()) read_nodes(*root, out);
    return out;
}

std::string path_of(rt::World& world, const std::string& target) {
    // A lone "#" has no id after it and is looked up as a path.
    const rt::Node* n = target.size() > 1 && target.front() == '#'
                            ? world.find_by_id(std::string_view(target).substr(1))
                            : world.find_node(target);
    return n ? n->path() : std::string();
}

bool under(const std::string& path, const std::string& top) {
    // For top "a/b", "a/b/c" is below it but "a/bc" is not: the character after the prefix is 'c',
    // not '/'.
    return path == top ||
           (path.size() > top.size() && path.starts_with(top) && path[top.size()] == '/');
}

SceneReferences SceneReferences::of_level(const PlayConfig& config) {
    SceneReferences out;
    try {
        // The game's classes and resources, as the level starts with them.
        Play play(config, {}, false);
        rt::World& world = play.world();
        const std::string file = "scenes/" + config.scene + ".json";
        nlohmann::json doc = rt::read_scene_json(config.data_dir / file, file);
        rt::LoadObserver observer;
        observer.reference = [&](const rt::Node& to, const rt::LoadPlace& from) {
            // Paths are copied because the scene built below is not kept once loading is done.
            out.refs_.push_back({from.node_path, from.component, from.field, to.path()});
        };
        observer.call = [&](const rt::BoundCall& call) {
            if (const rt::Node* to = node_of(call.target))
                out.calls_.push_back({call.from.node_path, call.from.field, call.cls, to->path()});
        };
        rt::build_scene(doc, file, *world.registry(), world.resources(), &observer);
    } catch (const std::exception&) {
        // Drops what the observer gathered before the failure, so the table is whole or empty.
        return {};
    }
    return out;
}

std::set<std::string> SceneReferences::of_button(const std::string& button) const {
    std::set<std::string> out{button};
    std::set<std::string> components;
    for (const Call& c : calls_) {
        if (c.from != button) continue;
        out.insert(c.to);
        // A call of class Lock on node "a/lock" leaves "a/lock:Lock", which lets in the references
        // of that component only, not those of others on the node. The search stops after this one
        // step.
        if (c.cls != "Node") components.insert(c.to + ":" + c.cls);
    }
    for (const Ref& r : refs_)
        if ((r.from == button && r.component == "Button") ||
            components.contains(r.from + ":" + r.component))
            out.insert(r.to);
    return out;
}

SceneReferences::Inbound SceneReferences::into(const std::string& top) const {
    Inbound in;
    // The entries that change a node inside, by their place: their targets are not read.
    std::set<std::string> changing;
    for (const Call& c : calls_) {
        if (under(c.from, top) || !under(c.to, top)) continue;
        if (c.cls != "Node") {
            // One such call makes the whole answer opaque, and its target is not listed in
            // `changed`.
            in.opaque = true;
            continue;
        }
        in.changed[c.from].insert(c.to);
        changing.insert(c.from + "|" + c.field + "|" + c.to);
    }
    for (const Ref& r : refs_) {
        if (under(r.from, top) || !under(r.to, top)) continue;
        // The first loop must have finished: a reference with the place and target of a changing
        // entry is already counted in `changed`, and would be taken for a read here.
        if (changing.contains(r.from + "|" + r.field + "|" + r.to)) continue;
        // A node argument of a list entry: a handler does with it what it does.
        if (r.component == "Button") in.opaque = true;
        in.read.insert(r.to);
    }
    return in;
}

bool SceneReferences::reaches_out(const std::string& top) const {
    for (const Ref& r : refs_)
        if (under(r.from, top) && !under(r.to, top)) return true;
    return false;
}

}  // namespace app
