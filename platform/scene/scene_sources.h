#pragma once
// The files a scene is built from: its scene file, the pieces it uses (scene_pieces.h) and every
// picture and sound they name. The window's --watch follows them. This is the one place that
// says which files make a scene, so that a loader building a scene from several files can
// answer it from what it read.

#include <filesystem>
#include <string>
#include <vector>

namespace rt {

class Resource;
class Resources;

struct SceneSource {
    enum class Kind { scene, picture, sound };
    Kind kind = Kind::scene;
    std::filesystem::path file;
    // The indexed picture or sound; null for a scene file.
    Resource* resource = nullptr;
};

// The scene file first, then its piece files (Kind::scene) in the order met, then the resources
// their strings name, in path order, each once. A file that cannot be read or parsed gives
// itself alone; a piece that is not there yet is followed all the same.
std::vector<SceneSource> scene_sources(const std::filesystem::path& data_dir,
                                       const std::string& scene, Resources& resources);

}  // namespace rt
