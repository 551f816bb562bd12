/*
 * Replaces the piece nodes of a scene's JSON with the nodes of the piece files they name, before
 * any real node is built. expand_pieces walks the "nodes" tree; at a piece node it loads the file,
 * expands the pieces inside it by the same walk, prefixes ids, applies overrides and splices the
 * result into the list. One Expansion serves a whole document, so its parsed files, chain of open
 * pieces and byte total are shared by the nested calls. Beside the result it records which piece
 * each node came from. pieces_named is a separate, lenient walk that only gathers the files a
 * document leads to.
 */
#include "platform/scene/scene_pieces.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/data_file.h"
#include "platform/data_limits.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/text_escape.h"
#include "platform/values/codec.h"
#include "platform/values/load_context.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

// Lists and objects inside each other, the value itself counted; a file's is bounded as it is
// parsed.
std::size_t depth_of(const Json& j) {
    // A plain value counts 0 and an empty list 1, so {"nodes": [{}]} comes to 3: the object, the
    // list and the node.
    if (!j.is_structured()) return 0;
    std::size_t most = 0;
    for (const auto& e : j) most = std::max(most, depth_of(e));
    return most + 1;
}

// Looks no deeper than `limit`, so that the walk itself stays shallow.
bool deeper_than(const Json& j, std::size_t limit) {
    // With limit 1, [5] passes and [[]] does not: the inner list is met with limit 0, where a list
    // or object is too deep even when empty.
    if (!j.is_structured()) return false;
    if (limit == 0) return true;
    return std::any_of(j.begin(), j.end(),
                       [&](const Json& e) { return deeper_than(e, limit - 1); });
}

bool is_piece_path(const std::string& path) {
    return Resources::is_plain_path(path) && path.starts_with("pieces/") && path.ends_with(".json");
}

// The piece nodes of a list of nodes and of their children, for pieces_named.
void piece_names(const Json& list, std::vector<std::string>& out) {
    // A node with a "piece" string is not searched for children. Names are added as often as they
    // occur; pieces_named drops the repeats.
    for (const auto& n : list) {
        if (!n.is_object()) continue;
        if (n.contains("piece") && n["piece"].is_string())
            out.push_back(n["piece"].get<std::string>());
        else if (n.contains("children") && n["children"].is_array())
            piece_names(n["children"], out);
    }
}

// Error paths and find_node both use this, so an override reaches an unnamed node as "/Node".
std::string name_of(const Json& node) {
    return node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                                                             : "Node";
}

// Gathers the ids of the whole tree before any is changed, since a reference may point to a node
// further on.
void collect_ids(const Json& nodes, std::set<std::string, std::less<>>& ids) {
    for (const auto& n : nodes) {
        if (!n.is_object()) continue;
        if (n.contains("id") && n["id"].is_string()) ids.insert(n["id"].get<std::string>());
        if (n.contains("children") && n["children"].is_array()) collect_ids(n["children"], ids);
    }
}

// "#id" and "#id:Type" naming one of the piece's own ids.
void prefix_references(Json& j, const std::string& prefix,
                       const std::set<std::string, std::less<>>& ids) {
    // With prefix "a." and the id "door" in the piece, "#door:Lamp" becomes "#a.door:Lamp". An id
    // the piece does not have is left alone, so a reference to a node outside the piece still
    // finds it. `id` points into `s` and must not be used after the insert.
    if (j.is_string()) {
        auto& s = j.get_ref<std::string&>();
        if (s.size() < 2 || s[0] != '#') return;
        auto colon = s.find(':');
        std::string_view id(s.data() + 1, (colon == std::string::npos ? s.size() : colon) - 1);
        if (ids.contains(id)) s.insert(1, prefix);
    } else if (j.is_structured()) {
        for (auto& e : j) prefix_references(e, prefix, ids);
    }
}

// `ids` holds the ids as they were before prefixing, so it must be complete before this runs.
// Names are not prefixed, which keeps override paths valid afterwards.
void prefix_nodes(Json& nodes, const std::string& prefix,
                  const std::set<std::string, std::less<>>& ids) {
    for (auto& n : nodes) {
        if (!n.is_object()) continue;
        if (n.contains("id") && n["id"].is_string()) n["id"] = prefix + n["id"].get<std::string>();
        if (n.contains("components")) prefix_references(n["components"], prefix, ids);
        if (n.contains("children") && n["children"].is_array())
            prefix_nodes(n["children"], prefix, ids);
    }
}

// A parsed piece file, with its text size and nesting depth kept so that each further use can be
// checked against the limits without reading it again.
struct PieceFile {
    Json doc;
    std::uintmax_t bytes = 0;
    std::size_t depth = 0;
};

// The work on one document. Make a new one for each: the byte total covers everything expanded
// through it, and the cached files are not read again.
class Expansion {
public:
    Expansion(const std::string& file, const fs::path& data_dir, const Registry& registry,
              Resources& resources, const LoadObserver* observer)
        : file_(file),
          data_dir_(data_dir),
          registry_(registry),
          resources_(resources),
          observer_(observer) {}

    // Paths of the piece files read, relative to the data folder. A path is added before the file
    // is parsed, so one that then proves malformed is listed too.
    std::vector<std::string> read;

    // The pieces of a list of nodes at `depth` (the scene's "nodes" is at 2) put in its place;
    // `in` is the file holding it (with the pieces it is inside), `path` its parent node's and
    // `place` its parent's indices, from where `origins` counts.
    void expand_list(Json& list, const std::string& in, const std::string& path, std::size_t depth,
                     std::vector<std::size_t>& place, PieceOrigins& origins) {
        // The step depends on the node: a piece may leave none, one or many in its place. In [A,
        // piece, B] with a piece of two roots, `i` goes from 1 to 3 and lands on B.
        for (std::size_t i = 0; i < list.size();) {
            Json& n = list[i];
            if (n.is_object() && n.contains("piece")) {
                std::string piece =
                    "piece " + (n["piece"].is_string() ? n["piece"].get<std::string>() : "?");
                // Reads like "scenes/level1.json: /Room: piece pieces/box.json". It becomes `in`
                // for the piece's own nodes, so errors further inside show the whole way there.
                std::string at = in + (path.empty() ? "" : ": " + path) + ": " + piece;
                Json nodes = Json::array();
                PieceOrigins inner;
                // A piece that failed leaves nothing, and no places that would name its siblings.
                if (!attempt([&] { nodes = put_in(n, at, depth, inner); })) inner.clear();
                // `n` refers to the erased element and must not be used from here on; what is
                // still needed of it was copied above.
                list.erase(i);
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), nodes.begin(),
                            nodes.end());
                // The piece's roots, then what came from pieces inside it, which says more.
                place.push_back(i);
                for (std::size_t r = 0; r < nodes.size(); ++r, ++place.back())
                    origins[place] = piece;
                for (const auto& [inside, from] : inner) {
                    // Places in `inner` count from the piece's own list. With the piece at index
                    // 2, its inner place {1, 0} becomes {3, 0} under the same parent.
                    place.back() = i + inside[0];
                    auto at_inside = place;
                    at_inside.insert(at_inside.end(), inside.begin() + 1, inside.end());
                    origins[at_inside] = piece + ": " + from;
                }
                place.pop_back();
                // The spliced nodes are stepped over because put_in has already expanded them.
                i += nodes.size();
                continue;
            }
            if (n.is_object() && n.contains("children") && n["children"].is_array()) {
                place.push_back(i);
                // Each node adds two levels, its object and its "children" list: the scene's list
                // is at 2, a root node at 3 and its children's list at 4.
                expand_list(n["children"], in, path + "/" + name_of(n), depth + 2, place, origins);
                place.pop_back();
            }
            ++i;
        }
    }

private:
    [[noreturn]] static void fail(const std::string& where, const std::string& what) {
        // Paths and names come from the files.
        throw LoadError(escape_control(where), escape_control(what));
    }

    // False when `step` failed and the observer was told.
    bool attempt(const std::function<void()>& step) const {
        // Without a fault observer the first LoadError ends the whole expansion. With one it is
        // reported and only this step is given up. Other exceptions pass through either way.
        if (!observer_ || !observer_->fault) {
            step();
            return true;
        }
        try {
            step();
            return true;
        } catch (const LoadError& e) {
            observer_->fault(e);
            return false;
        }
    }

    // Builds the nodes that replace one piece node. The order matters: inner pieces go in first,
    // so that the prefix and the overrides reach their nodes too; overrides come after prefixing,
    // so this prefix is not added to references in their values. With prefix "a.", an override
    // names the piece's own "door" as "#a.door".
    Json put_in(const Json& n, const std::string& at, std::size_t depth, PieceOrigins& origins) {
        for (auto it = n.begin(); it != n.end(); ++it)
            if (it.key() != "piece" && it.key() != "prefix" && it.key() != "set")
                fail(at,
                     "unknown key \"" + it.key() + "\" (a piece node holds piece, prefix, set)");
        if (!n["piece"].is_string()) fail(at, "\"piece\" must be the path of a piece file");
        const std::string path = n["piece"].get<std::string>();
        if (!is_piece_path(path))
            fail(at,
                 "is not a piece file: a .json file under data/pieces, without \"..\", "
                 "\"\\\", \":\" or a leading \"/\"");
        std::string prefix;
        if (n.contains("prefix")) {
            if (!n["prefix"].is_string()) fail(at, "\"prefix\" must be a string");
            prefix = n["prefix"].get<std::string>();
            // A ':' ends the id in "#id:Type", so a prefix holding one would cut the id short.
            if (prefix.find_first_of(":/") != std::string::npos)
                fail(at, "prefix \"" + prefix + "\" may not hold ':' or '/'");
        }
        if (n.contains("set") && !n["set"].is_object())
            fail(at, "\"set\" must be an object {\"/node/path:field\": value}");
        // Only pieces still open count, so the same piece may stand twice side by side. A cycle
        // reads "scenes/level1.json -> pieces/a.json -> pieces/b.json -> pieces/a.json".
        if (std::find(chain_.begin(), chain_.end(), path) != chain_.end()) {
            std::string names = file_;
            for (const auto& p : chain_) names += " -> " + p;
            fail(at, "pieces use each other: " + names + " -> " + path);
        }
        if (chain_.size() >= limits::kPieceNesting)
            fail(at,
                 "pieces inside pieces go deeper than " + std::to_string(limits::kPieceNesting));
        const PieceFile& piece = load(path, at);
        // The piece's depth counts its outer object and "nodes" list, but that list takes the
        // place of the one at `depth`, hence the 2. A piece of depth 3 in the scene's list at 2
        // reaches level 3.
        if (depth + piece.depth > limits::kJsonDepth + 2)
            fail(at, "lists and objects nest deeper than " + std::to_string(limits::kJsonDepth) +
                         " levels with the piece in place");

        // A copy: the cached document must stay as its file has it for the next use, which may
        // have another prefix and other overrides.
        Json nodes = piece.doc["nodes"];
        chain_.push_back(path);
        // Takes the piece off the chain on a throw as well. With an observer the expansion goes on
        // after a failure, and a piece left there would make its next use look like a cycle.
        struct Pop {
            std::vector<std::string>& chain;
            ~Pop() { chain.pop_back(); }
        } pop{chain_};
        // Starts empty, so that `origins` counts from this piece's own list; the calling
        // expand_list shifts the places to where the nodes end up.
        std::vector<std::size_t> place;
        expand_list(nodes, at, "", depth, place, origins);
        if (!prefix.empty()) {
            // Ids from inner pieces already carry their own prefix here, so prefixes add up from
            // the outside: "b." around "a." turns "door" into "b.a.door".
            std::set<std::string, std::less<>> ids;
            collect_ids(nodes, ids);
            prefix_nodes(nodes, prefix, ids);
        }
        if (!n.contains("set")) return nodes;
        // Every path is found before anything is set: a path names the piece's nodes as its
        // file names them, whatever another override renames.
        struct Override {
            // Points into `nodes`. It stays good while overrides are applied because apply changes
            // values within a node and neither adds nor removes nodes.
            Json* node;
            std::string field, where;
            const Json* value;
        };
        std::vector<Override> overrides;
        for (auto it = n["set"].begin(); it != n["set"].end(); ++it) {
            std::string where = at + ": set \"" + it.key() + "\"";
            attempt([&] {
                // The last ':' splits the key, so a node name may hold one: "/A:B:active" is the
                // field "active" of "/A:B".
                auto colon = it.key().rfind(':');
                if (!it.key().starts_with('/') || colon == std::string::npos)
                    fail(where, "an override is \"/node/path:field\", from the piece's own nodes");
                Json& node = find_node(nodes, it.key().substr(0, colon), where);
                overrides.push_back({&node, it.key().substr(colon + 1), where, &*it});
            });
        }
        for (const auto& o : overrides)
            attempt([&] { apply(*o.node, o.field, *o.value, o.where); });
        return nodes;
    }

    const PieceFile& load(const std::string& path, const std::string& at) {
        // A file enters the cache only after all its checks, so a cached document is sure to have
        // a "nodes" list.
        auto it = files_.find(path);
        if (it == files_.end()) {
            const fs::path file = data_dir_ / path;
            std::string error;
            auto text = read_data_file(file, limits::kSceneFileBytes, &error);
            if (!text) fail(at, error);
            read.push_back(path);
            if (!resolves_inside(data_dir_, file))
                fail(at, "is a link to a file outside the data folder");
            auto doc = parse_data_json(*text, &error);
            if (!doc) fail(at, error);
            if (!doc->is_object() || doc->size() != 1 || !doc->contains("nodes") ||
                !(*doc)["nodes"].is_array())
                fail(at, "a piece file holds one object {\"nodes\": [...]}");
            std::size_t depth = depth_of(*doc);
            it = files_.emplace(path, PieceFile{std::move(*doc), text->size(), depth}).first;
        }
        // Each use counts: pieces used many times over inside each other are bounded as one file.
        bytes_ += it->second.bytes;
        if (bytes_ > limits::kSceneFileBytes)
            fail(at, "the scene's pieces come to more than " +
                         std::to_string(limits::kSceneFileBytes) + " bytes");
        return it->second;
    }

    // The node at "/A/B" among the piece's nodes.
    static Json& find_node(Json& nodes, const std::string& path, const std::string& where) {
        // Goes down one name at a time; `path` must start with '/'. For "/Arm/Lamp" the first
        // round finds "Arm" among the roots, the second "Lamp" among its children.
        Json* list = &nodes;
        Json* found = nullptr;
        std::size_t start = 1;
        for (;;) {
            auto end = path.find('/', start);
            std::string name = path.substr(start, end == std::string::npos ? end : end - start);
            std::string so_far = path.substr(0, end);
            found = nullptr;
            if (list)
                for (auto& n : *list) {
                    if (!n.is_object() || name_of(n) != name) continue;
                    // The whole list is searched even after a match, since siblings may share a
                    // name and the override could then mean either.
                    if (found) fail(where, "two nodes of the piece are " + so_far);
                    found = &n;
                }
            if (!found) fail(where, "the piece has no node " + so_far);
            if (end == std::string::npos) return *found;
            start = end + 1;
            // Without children the next round has no list to search and fails with "no node".
            list = found->contains("children") && (*found)["children"].is_array()
                       ? &(*found)["children"]
                       : nullptr;
        }
    }

    // Checks the value as the loader would read it, then sets it.
    void apply(Json& node, const std::string& what, const Json& value, const std::string& where) {
        LoadContext ctx(registry_, resources_, file_, nullptr);
        auto check = [&](auto read) {
            try {
                read();
            } catch (const LoadError& e) {
                // Keeps only the reason, so that the error names the override and not the place
                // the reader gave.
                fail(where, e.reason());
            }
        };
        // The fixed names are tried before "Type.field"; otherwise "rect.pos" would be looked up
        // as a component type "rect". The values read here are thrown away: the node gets the JSON
        // itself, which the loader reads again.
        if (what == "active") {
            bool active = true;
            check([&] { Codec<bool>::read(active, value, ctx); });
            node["active"] = value;
        } else if (what == "name") {
            if (!value.is_string()) fail(where, "expected a string, found " + short_json(value));
            node["name"] = value;
        } else if (what == "rect.pos" || what == "rect.size" || what == "rect.scale" ||
                   what == "rect.rotation") {
            Vec3 v;
            float f = 0;
            check([&] {
                if (what == "rect.rotation")
                    Codec<float>::read(f, value, ctx);
                else
                    Codec<Vec3>::read(v, value, ctx);
            });
            // A missing rect is fine, as the assignment below creates it. One of another kind is
            // refused here, because indexing it by name would throw a JSON error instead of a
            // LoadError.
            if (node.contains("rect") && !node["rect"].is_object())
                fail(where, "the node's rect is not an object");
            node["rect"][what.substr(5)] = value;
        } else if (auto dot = what.find('.'); dot != std::string::npos) {
            // Split at the first dot: "Lamp.glow.size" would be type "Lamp", field "glow.size".
            const std::string type = what.substr(0, dot), field = what.substr(dot + 1);
            const ClassEntry* e = registry_.find(type);
            if (!e || !e->create) fail(where, "unknown type \"" + type + "\"");
            const FieldInfo* f = e->field(field);
            if (!f) fail(where, type + " has no field \"" + field + "\"");
            Json* component = nullptr;
            if (node.contains("components") && node["components"].is_array())
                for (auto& c : node["components"])
                    if (c.is_object() && c.value("type", Json()) == type) {
                        // The first component of the type is taken; a second one of the same type
                        // on the node cannot be overridden.
                        component = &c;
                        break;
                    }
            if (!component) fail(where, "the node has no " + type);
            // A throwaway component for read_field to write into, so that the field's own range
            // and type checks run on the value.
            auto scratch = e->create();
            check([&] { read_field(*f, *scratch, value, ctx); });
            (*component)[field] = value;
        } else {
            fail(where, "unknown field \"" + what +
                            "\" (active, name, rect.pos, rect.size, rect.rotation, rect.scale "
                            "or Type.field)");
        }
    }

    // The references are to the caller's arguments, which must outlive the Expansion.
    const std::string& file_;
    const fs::path& data_dir_;
    const Registry& registry_;
    Resources& resources_;
    const LoadObserver* observer_;
    // By path. A map, so references handed out by load stay valid when inner pieces add more
    // files.
    std::map<std::string, PieceFile, std::less<>> files_;
    // The pieces being put in, outermost first.
    std::vector<std::string> chain_;
    // Only grows. Once it is over the limit, every later piece fails too, which shows when an
    // observer lets the expansion go on.
    std::uintmax_t bytes_ = 0;
};

}  // namespace

// Reports no errors: a piece that is missing or does not parse is still listed, without a
// document. Prefixes, overrides and nesting limits are not looked at.
std::vector<NamedPiece> pieces_named(const Json& doc, const fs::path& data_dir) {
    std::vector<NamedPiece> out;
    std::set<std::string, std::less<>> seen;
    std::vector<std::string> names;
    if (doc.is_object() && doc.contains("nodes") && doc["nodes"].is_array())
        piece_names(doc["nodes"], names);
    // Breadth first over the pieces met, each once: a cycle ends there.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A copy, because piece_names below appends to `names` and may move its strings. The list
        // is the queue of the walk: if it starts as a, b and a names b, it grows to a, b, b and
        // the repeat is skipped.
        const std::string name = names[i];
        if (!is_piece_path(name) || !seen.insert(name).second) continue;
        const fs::path file = data_dir / name;
        std::error_code ec;
        if (fs::exists(file, ec) && !resolves_inside(data_dir, file)) continue;
        NamedPiece piece{name, std::nullopt};
        if (auto text = read_data_file(file, limits::kSceneFileBytes, nullptr))
            piece.doc = parse_data_json(*text, nullptr);
        if (piece.doc && piece.doc->is_object() && piece.doc->contains("nodes") &&
            (*piece.doc)["nodes"].is_array())
            piece_names((*piece.doc)["nodes"], names);
        out.push_back(std::move(piece));
    }
    return out;
}

// Changes `doc` in place; after a throw it may be partly expanded and should be dropped. A
// document without a "nodes" list is passed on with nothing expanded. The depth error at the end
// is thrown even when an observer takes the other faults.
ExpandedPieces expand_pieces(Json& doc, const std::string& file, const fs::path& data_dir,
                             const Registry& registry, Resources& resources,
                             const LoadObserver* observer) {
    Expansion expansion(file, data_dir, registry, resources, observer);
    ExpandedPieces out;
    std::vector<std::size_t> place;
    if (doc.is_object() && doc.contains("nodes") && doc["nodes"].is_array())
        expansion.expand_list(doc["nodes"], file, "", 2, place, out.origins);
    // An override's value may go deeper than its own file did.
    if (deeper_than(doc, limits::kJsonDepth))
        throw LoadError(escape_control(file), "lists and objects nest deeper than " +
                                                  std::to_string(limits::kJsonDepth) +
                                                  " levels with its pieces in place");
    out.files = std::move(expansion.read);
    return out;
}

}  // namespace rt
