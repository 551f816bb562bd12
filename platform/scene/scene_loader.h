#pragma once
// Turns scene files into node trees. A file that does not fit is not loaded: LoadError names the
// file, node path, component and field.
//
// Threads: a scene load runs both calls on a thread of its own. They only read the registry,
// look resources up (under the resources' lock) and build nodes that no world holds yet.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {

class Component;
struct FieldInfo;
class LoadContext;
struct LoadObserver;
class Registry;
class Resources;
struct Scene;

// The nodes a document holds from pieces (scene_pieces.h), by their place: the indices in
// "nodes", then in each "children" on the way; with the pieces they came from,
// "piece pieces/box.json: piece pieces/pad.json". A node's subtree is from its piece too.
using PieceOrigins = std::map<std::vector<std::size_t>, std::string>;

// Builds the scene's nodes (not yet in any world) from a parsed document. `file` is the name
// used in error lines ("scenes/level1.json"), with the piece of a node from `origins`. An
// observer hears every reference and callback, and with its `fault` every misfit, the load going
// on past each.
std::unique_ptr<Scene> build_scene(const nlohmann::json& doc, const std::string& file,
                                   const Registry& registry, Resources& resources,
                                   const LoadObserver* observer = nullptr,
                                   const PieceOrigins* origins = nullptr);

// One field's value as a scene file gives it: inside the field's range, then read.
void read_field(const FieldInfo& f, Component& c, const nlohmann::json& value, LoadContext& ctx);

// Reads and parses a file; throws LoadError when it cannot be read, is not a regular file, is
// too large or is not JSON the game takes (data_file.h).
nlohmann::json read_scene_json(const std::filesystem::path& path, const std::string& file);

}  // namespace rt
