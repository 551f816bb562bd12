/*
 * Prints the node tree and the class registry as text. dump_tree first maps nodes back to their
 * ids, then dump_node walks down from one node or from all roots, writing a line for the node, a
 * line for each component and then the children. component_line gets field values through the
 * registry's write functions, so a registered field shows up without any change here.
 * describe_classes needs no world: it prints the registry itself as JSON.
 */
#include <cstdio>
#include <map>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "app/escape_run/session.h"
#include "app/escape_run/values.h"
#include "platform/components/animation_player.h"
#include "platform/components/audio_source.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace app {

namespace {

// A field's value for the dump: lists of calls and clips shrink to what tells them apart.
std::string field_state(const rt::FieldInfo& f, const rt::Component& c) {
    // The field is read through its JSON form, so the cases below look at the declared type name
    // and the shape of the JSON, not at the C++ type.
    nlohmann::json v = f.write(c);
    if (f.type == "callbacks")
        return "(" + std::to_string(v.size()) + (v.size() == 1 ? " call)" : " calls)");
    // The type name only has to contain "clip", and the value has to be a list. Two clips named
    // open and close give "(open close)", and a clip without a name shows as "?".
    if (f.type.find("clip") != std::string::npos && v.is_array()) {
        std::string names;
        for (auto& clip : v) names += (names.empty() ? "" : " ") + clip.value("name", "?");
        return "(" + names + ")";
    }
    return format_json(v);
}

std::string component_line(const rt::Registry* registry, const rt::Component& c) {
    std::string line = c.type_name();
    // typeid of the reference gives the component's actual class, not rt::Component. With no
    // registry, or a class not in it, the line keeps the type name and leaves the fields out.
    if (const rt::ClassEntry* e = registry ? registry->find(std::type_index(typeid(c))) : nullptr)
        for (const auto& f : e->fields) line += " " + f.name + "=" + field_state(f, c);
    if (auto* a = dynamic_cast<const rt::AudioSource*>(&c))
        line += a->is_playing() ? " playing" : " stopped";
    // Unlike an audio source, an idle player adds nothing to the line.
    if (auto* a = dynamic_cast<const rt::AnimationPlayer*>(&c); a && a->is_playing())
        line += " playing=" + a->last_played();
    return line;
}

// Inactive nodes are printed and descended into like the others. The depth sets the indent, two
// spaces a level, and a node without an id simply lacks the # part.
void dump_node(const rt::Node& n, int depth, const std::map<const rt::Node*, std::string>& ids,
               const rt::Registry* registry, std::FILE* out) {
    std::string indent(2 * depth, ' ');
    std::string line = indent + word(n.name());
    if (auto it = ids.find(&n); it != ids.end()) line += " #" + it->second;
    line += n.active_self() ? " active" : " inactive";
    std::fprintf(out, "%s\n", line.c_str());
    for (const auto& c : n.components())
        std::fprintf(out, "%s  - %s\n", indent.c_str(), component_line(registry, *c).c_str());
    for (const auto& child : n.children()) dump_node(*child, depth + 1, ids, registry, out);
}

}  // namespace

void dump_tree(rt::World& world, const rt::Node* top, std::FILE* out) {
    // The scene's ids and those of the nodes kept across scenes.
    std::map<const rt::Node*, std::string> ids;
    auto add_ids = [&](const auto& table) {
        // emplace keeps the first entry for a node, so a scene id wins over a persistent one.
        // References that no longer lead to a node are skipped.
        for (const auto& [id, ref] : table)
            if (rt::Node* n = ref.get()) ids.emplace(n, id);
    };
    add_ids(world.scene().ids);
    add_ids(world.persistent_ids());
    if (top) return dump_node(*top, 0, ids, world.registry(), out);
    for (rt::Node* root : world.roots()) dump_node(*root, 0, ids, world.registry(), out);
}

void describe_classes(const rt::Registry& registry) {
    // One class a line: the whole is JSON, and each class reads on its own.
    std::printf("{\"classes\": [\n");
    const auto& entries = registry.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const rt::ClassEntry& e = *entries[i];
        // The ordered form keeps keys in the order they are added, so name comes first on each
        // line.
        nlohmann::ordered_json c;
        c["name"] = e.name;
        c["order"] = e.order;
        c["behaviour"] = e.is_behaviour;
        c["fields"] = nlohmann::ordered_json::array();
        for (const auto& f : e.fields) {
            nlohmann::ordered_json field{{"name", f.name}, {"type", f.type}};
            // The default and range keys are left out when a field has none, so a reader must
            // treat them as optional.
            if (f.default_value) field["default"] = *f.default_value;
            if (f.range) field["range"] = {f.range->min, f.range->max};
            c["fields"].push_back(field);
        }
        c["handlers"] = nlohmann::ordered_json::array();
        for (const auto& h : e.handlers)
            c["handlers"].push_back({{"name", h.name}, {"arg", h.arg}});
        // JSON allows no comma after the last element, so the last class goes without. An empty
        // registry still gives a valid empty list.
        std::printf("  %s%s\n", c.dump().c_str(), i + 1 < entries.size() ? "," : "");
    }
    std::printf("]}\n");
}

}  // namespace app
