#include "platform/scene/scene_sources.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_pieces.h"
#include "platform/values/load_context.h"

namespace rt {

namespace {

// Every string of the document that names a picture or a sound, as the scene manager finds the
// pictures it decodes ahead: fields, click arguments and clip events alike.
void collect(const nlohmann::json& j, Resources& resources,
             std::map<std::string, SceneSource>& out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (out.count(s)) return;
        if (resources.contains(s, ResourceKind::texture)) {
            Resource* r = resources.texture(s);
            out[s] = {SceneSource::Kind::picture, r->file(), r};
        } else if (resources.contains(s, ResourceKind::audio)) {
            Resource* r = resources.audio(s);
            out[s] = {SceneSource::Kind::sound, r->file(), r};
        }
    } else if (j.is_structured()) {
        for (const auto& e : j) collect(e, resources, out);
    }
}

}  // namespace

std::vector<SceneSource> scene_sources(const std::filesystem::path& data_dir,
                                       const std::string& scene, Resources& resources) {
    std::string file = "scenes/" + scene + ".json";
    std::vector<SceneSource> out{{SceneSource::Kind::scene, data_dir / file, nullptr}};
    nlohmann::json doc;
    try {
        doc = read_scene_json(data_dir / file, file);
    } catch (const LoadError&) {
        return out;
    }
    std::map<std::string, SceneSource> named;
    collect(doc, resources, named);
    // Its pieces are scene files of it too, and what they name is its.
    for (const auto& piece : pieces_named(doc, data_dir)) {
        out.push_back({SceneSource::Kind::scene, data_dir / piece.file, nullptr});
        if (piece.doc) collect(*piece.doc, resources, named);
    }
    for (auto& [path, source] : named) out.push_back(std::move(source));
    return out;
}

}  // namespace rt
