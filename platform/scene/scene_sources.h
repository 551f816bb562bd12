#pragma once
// The files a scene is built from: its scene file and every picture and sound it names. The
// window's --watch follows them. This is the one place that says which files make a scene, so
// that a loader building a scene from several files can answer it from what it read.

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

// The scene file first, then the resources its strings name, in path order, each once. A file
// that cannot be read or parsed gives the scene file alone.
std::vector<SceneSource> scene_sources(const std::filesystem::path& data_dir,
                                       const std::string& scene, Resources& resources);

}  // namespace rt
