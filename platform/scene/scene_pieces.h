#pragma once
// Pieces: a node of a scene file that stands for the nodes of a file of its own under
// data/pieces (the level shell, a keypad), with its ids prefixed and fields set:
//
//     {"piece": "pieces/keypad.json", "prefix": "left-",
//      "set": {"/Keypad:KeyPad.answer": "4711", "/Keypad/Display:active": false}}
//
// The piece's nodes take the piece node's place in its list, so the scene that loads is the
// expanded tree and nothing after the load (the archive, the tools) sees a piece. A piece file
// is read as a scene file is (data_file.h) and may use pieces of its own.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/scene_loader.h"

namespace rt {

struct LoadObserver;
class Registry;
class Resources;

struct ExpandedPieces {
    // The piece files read, data-relative, each once in the order first read.
    std::vector<std::string> files;
    // Where each piece's nodes went, for build_scene's error lines.
    PieceOrigins origins;
};

// Puts every piece `doc` uses in place (pieces of pieces too), from `data_dir`/pieces. `file`
// names the scene in error lines. A fault throws LoadError naming the scene, the piece file and
// the override; with the observer's `fault` it is told there and the load goes on without that
// piece or override.
ExpandedPieces expand_pieces(nlohmann::json& doc, const std::string& file,
                             const std::filesystem::path& data_dir, const Registry& registry,
                             Resources& resources, const LoadObserver* observer = nullptr);

struct NamedPiece {
    std::string file;  // "pieces/pad.json"
    // Null when it cannot be read or is not JSON.
    std::optional<nlohmann::json> doc;
};

// The piece files `doc` names and those they name in turn, each once in the order met, whether
// or not they can be read (a missing one too): the files a load of the scene reads besides its
// own. Names that are no piece path, or a file resolving outside the data folder, are left out.
// Nothing else is checked.
std::vector<NamedPiece> pieces_named(const nlohmann::json& doc,
                                     const std::filesystem::path& data_dir);

}  // namespace rt
