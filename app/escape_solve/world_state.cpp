#include "app/escape_solve/world_state.h"

#include <cstdio>
#include <map>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/node.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace app {

namespace {

std::string node_state(const rt::Node& n) {
    const rt::RectTransform& r = n.rect();
    char text[160];
    std::snprintf(text, sizeof text, "%d %g %g %g %g %g %g %g %g", n.active_self() ? 1 : 0, r.pos.x,
                  r.pos.y, r.pos.z, r.size.x, r.size.y, r.rotation, r.scale.x, r.scale.y);
    return text;
}

void read_node(const rt::Node& n, const std::string& path, const rt::Registry* registry,
               WorldEntries& out) {
    out.emplace_back(path + "|", node_state(n));
    const auto& components = n.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        const rt::Component& c = *components[i];
        const rt::ClassEntry* entry =
            registry ? registry->find(std::type_index(typeid(c))) : nullptr;
        std::string where = path + "|" + std::to_string(i) + ".";
        if (!entry) {
            out.emplace_back(where, c.type_name());
            continue;
        }
        for (const auto& f : entry->fields) {
            std::string value;
            try {
                value = f.write(c).dump();
            } catch (const std::exception& e) {
                value = std::string("? ") + e.what();
            }
            out.emplace_back(where + f.name, std::move(value));
        }
    }
    for (const auto& child : n.children())
        read_node(*child, path + "/" + child->name(), registry, out);
}

void mix(std::uint64_t& h, const std::string& s) {
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    h ^= 0xff;
    h *= 1099511628211ull;
}

}  // namespace

WorldEntries read_world(rt::World& world) {
    WorldEntries out;
    for (rt::Node* root : world.roots())
        read_node(*root, "/" + root->name(), world.registry(), out);
    return out;
}

void WorldStates::learn(const WorldEntries& before, const WorldEntries& after) {
    auto same_places = [&] {
        if (before.size() != after.size()) return false;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i].first != after[i].first) return false;
        return true;
    };
    if (same_places()) {
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i].second != after[i].second) volatile_.insert(before[i].first);
        return;
    }
    std::map<std::string, std::string> was(before.begin(), before.end());
    for (const auto& [where, value] : after)
        if (auto it = was.find(where); it != was.end() && it->second != value)
            volatile_.insert(where);
}

std::uint64_t WorldStates::identity(const WorldEntries& entries) const {
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& [where, value] : entries) {
        if (volatile_.contains(where)) continue;
        mix(h, where);
        mix(h, value);
    }
    return h;
}

}  // namespace app
