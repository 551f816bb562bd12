/*
 * Turns a parsed scene document into a tree of nodes with components. build_scene checks the outer
 * shape, then read_node recurses: a node's own keys, its components, then its children. One
 * LoadContext travels through the calls and holds the place being read (node path, component,
 * field, piece), which the steps keep current for failures to refer to. Steps wrapped in attempt
 * fail separately from their neighbours. Work that needs the whole tree waits for run_deferred at
 * the end.
 */
#include "platform/scene/scene_loader.h"

#include "platform/data_file.h"
#include "platform/data_limits.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/text_escape.h"
#include "platform/values/load_context.h"
#include "platform/world.h"

namespace rt {

namespace {

Object* find_component(LoadContext& ctx, Node& node, const std::string& type_name) {
    const ClassEntry* e = ctx.registry.find(type_name);
    if (!e) ctx.fail("unknown type \"" + type_name + "\"");
    return e->find_on(node);
}

// A number, or each number of a list, inside the bounds its class states.
void check_range(const Range& range, const Json& j, LoadContext& ctx) {
    // A value that is neither a number nor a list passes here and is left to the field's reader.
    // With a range of 0 to 10, [3, 12] in "speeds" fails as "speeds[1]"; a nested list adds
    // another index.
    if (j.is_number() && !range.contains(j))
        ctx.fail(j.dump() + " is outside the range " + range.text());
    if (!j.is_array()) return;
    std::string base = ctx.field;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.field = base + "[" + std::to_string(i) + "]";
        check_range(range, j[i], ctx);
    }
    ctx.field = base;
}

void read_rect(RectTransform& r, const Json& j, LoadContext& ctx) {
    ctx.field = "rect";
    if (!j.is_object())
        ctx.fail("expected {\"pos\", \"size\", \"rotation\", \"scale\"}, found " + short_json(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.field = "rect." + it.key();
        if (it.key() == "pos") {
            Codec<Vec3>::read(r.pos, *it, ctx);
        } else if (it.key() == "size") {
            Vec3 v;
            Codec<Vec3>::read(v, *it, ctx);
            r.size = {v.x, v.y};
        } else if (it.key() == "rotation") {
            Codec<float>::read(r.rotation, *it, ctx);
        } else if (it.key() == "scale") {
            Vec3 v{1, 1, 1};
            Codec<Vec3>::read(v, *it, ctx);
            // Only a three-part value supplies its own z; for any other form the codec accepts, z
            // is 1 whatever was read into v.z.
            r.scale = {v.x, v.y, it->size() == 3 ? v.z : 1.f};
        } else {
            ctx.fail("unknown key \"" + it.key() + "\"");
        }
    }
    ctx.field.clear();
}

void read_component(Node& node, const Json& j, std::size_t index, LoadContext& ctx) {
    // Until the type is known the index names the component, so a missing "type" can be traced to,
    // say, "components[2]".
    ctx.component = "components[" + std::to_string(index) + "]";
    ctx.field.clear();
    if (!j.is_object()) ctx.fail("expected a component {\"type\": ...}, found " + short_json(j));
    if (!j.contains("type") || !j["type"].is_string()) ctx.fail("a component needs \"type\"");
    std::string type = j["type"].get<std::string>();
    const ClassEntry* e = ctx.registry.find(type);
    if (!e || !e->create) ctx.fail("unknown type \"" + type + "\"");
    ctx.component = type;
    auto component = e->create();
    Component& c = *component;
    // Handed to the node before its fields are read, so a component with a bad field is already
    // attached. The reference c stays valid because moving the pointer does not move the object.
    node.add_component(std::move(component));
    bool read_all = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        // "&=" evaluates its right side each time, so fields after a bad one are still tried; "&&"
        // would skip them.
        read_all &= ctx.attempt([&] {
            ctx.field = it.key();
            const FieldInfo* f = e->field(it.key());
            if (!f) ctx.fail("unknown field");
            read_field(*f, c, *it, ctx);
        });
    }
    // A component with a field that did not fit is not checked whole.
    if (read_all)
        for (const auto& check : e->checks)
            ctx.attempt([&] {
                if (auto fault = check(c)) {
                    ctx.field = fault->field;
                    ctx.fail(fault->what);
                }
            });
    ctx.field.clear();
}

// A node's own key other than its name, components and children.
void read_node_key(Node& node, const std::string& k, const Json& value, LoadContext& ctx) {
    if (k == "id") {
        if (!value.is_string() || value.get<std::string>().empty())
            ctx.fail("\"id\" must be a non-empty string");
        std::string id = value.get<std::string>();
        if (id.find(':') != std::string::npos || id.find('/') != std::string::npos)
            ctx.fail("id \"" + id + "\" may not hold ':' or '/'");
        // emplace does not overwrite, so a repeated id stays with the node that was read first.
        if (!ctx.ids.emplace(id, &node).second) ctx.fail("duplicate id \"" + id + "\"");
    } else if (k == "active") {
        ctx.field = "active";
        bool active = true;
        Codec<bool>::read(active, value, ctx);
        node.set_active(active);
        ctx.field.clear();
    } else if (k == "rect") {
        read_rect(node.rect(), value, ctx);
    } else {
        ctx.fail("unknown key \"" + k + "\" (name, id, active, rect, components, children)");
    }
}

// Where the nodes being read are in the document, for the pieces they came from.
struct Origins {
    const PieceOrigins* pieces = nullptr;
    // Index path from the top list down, used as the key into pieces: {2, 0} is the first child of
    // the third root node.
    std::vector<std::size_t> at;
};

// Enters with the parent's path in ctx.node_path and leaves this node's there: a path is held
// once, not copied at every level (the file's nesting is bounded as it is parsed).
std::unique_ptr<Node> read_node(const Json& j, LoadContext& ctx, Origins& origins) {
    const PieceOrigins::const_iterator from =
        origins.pieces ? origins.pieces->find(origins.at) : PieceOrigins::const_iterator();
    // Tests pieces first because the default iterator made for a null map must not be compared. A
    // node without an entry keeps the piece its parent set.
    const bool from_piece = origins.pieces && from != origins.pieces->end();
    if (from_piece) ctx.piece = from->second;
    const std::size_t parent_end = ctx.node_path.size();
    // Placeholder until the name is read: a non-object below "/Menu" fails at "/Menu/?", while a
    // child named "Back" ends up as "/Menu/Back".
    ctx.node_path += "/?";
    ctx.component.clear();
    ctx.field.clear();
    if (!j.is_object()) ctx.fail("expected a node {\"name\", ...}, found " + short_json(j));
    std::string name = "Node";
    if (j.contains("name")) {
        if (!j["name"].is_string()) ctx.fail("\"name\" must be a string");
        name = j["name"].get<std::string>();
    }
    ctx.node_path.resize(parent_end);
    ctx.node_path += '/';
    ctx.node_path += name;
    const std::size_t path_end = ctx.node_path.size();
    auto node = std::make_unique<Node>(name);
    ctx.node = node.get();
    if (from_piece && ctx.observer && ctx.observer->piece) ctx.observer->piece(*node, ctx.piece);
    // The node's own keys come first, so its id and active state are set before components and
    // children are read, wherever they stand in the file.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "name" || k == "components" || k == "children") continue;
        ctx.field.clear();
        ctx.attempt([&] { read_node_key(*node, k, *it, ctx); });
    }
    ctx.field.clear();
    // From here on the node is kept whatever fails: ids and fix-ups point into it.
    auto list = [&](const char* key) {
        // False for an absent key as well as for a value that is not a list, so the loops below
        // run over lists only.
        return j.contains(key) && ctx.attempt([&] {
            if (!j[key].is_array()) ctx.fail("\"" + std::string(key) + "\" must be a list");
        });
    };
    if (list("components")) {
        std::size_t i = 0;
        for (auto& c : j["components"]) {
            ctx.attempt([&] { read_component(*node, c, i, ctx); });
            ++i;
        }
        ctx.component.clear();
        ctx.field.clear();
    }
    if (list("children")) {
        // A child leaves its own path, node and piece in ctx, whether it succeeds or fails, so all
        // three are put back after each one.
        const std::string piece = ctx.piece;
        origins.at.push_back(0);
        for (auto& c : j["children"]) {
            ctx.attempt([&] { node->add_child(read_node(c, ctx, origins)); });
            ctx.node_path.resize(path_end);
            ctx.node = node.get();
            ctx.piece = piece;
            // Advances past a failed child too, keeping the positions in step with the document.
            ++origins.at.back();
        }
        origins.at.pop_back();
    }
    return node;
}

}  // namespace

void read_field(const FieldInfo& f, Component& c, const Json& value, LoadContext& ctx) {
    // Checked before the read, so an out-of-range value does not reach the component.
    if (f.range) check_range(*f.range, value, ctx);
    f.read(c, value, ctx);
}

std::unique_ptr<Scene> build_scene(const Json& doc, const std::string& file,
                                   const Registry& registry, Resources& resources,
                                   const LoadObserver* observer, const PieceOrigins* pieces) {
    LoadContext ctx(registry, resources, file, find_component);
    ctx.observer = observer;
    // The checks before the node loop are outside attempt: a wrong outer shape ends the build
    // without a scene.
    if (!doc.is_object()) ctx.fail("a scene file holds one object {\"nodes\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "nodes")
            ctx.fail("unknown key \"" + it.key() + "\" (a scene holds \"nodes\")");
    if (!doc.contains("nodes") || !doc["nodes"].is_array()) ctx.fail("\"nodes\" must be a list");
    auto scene = std::make_unique<Scene>();
    Origins origins{pieces, {0}};
    for (auto& n : doc["nodes"]) {
        ctx.attempt([&] {
            ctx.node_path.clear();
            ctx.piece.clear();
            scene->roots.push_back(read_node(n, ctx, origins));
        });
        ++origins.at.back();
    }
    ctx.node_path.clear();
    ctx.piece.clear();
    // Runs only now because a callback's target may be a node further down the file. The place is
    // cleared first so that the last root's path does not linger.
    ctx.run_deferred();
    for (auto& [id, node] : ctx.ids) scene->ids.emplace(id, Ref<Node>(node));
    return scene;
}

Json read_scene_json(const std::filesystem::path& path, const std::string& file) {
    // The file's name comes from game.json.
    std::string error;
    auto text = read_data_file(path, limits::kSceneFileBytes, &error);
    if (!text) throw LoadError(escape_control(file), error);
    auto doc = parse_data_json(*text, &error);
    if (!doc) throw LoadError(escape_control(file), error);
    // *doc is an lvalue, so without std::move the whole document would be copied.
    return std::move(*doc);
}

}  // namespace rt
