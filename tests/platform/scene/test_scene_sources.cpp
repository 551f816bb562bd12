// The files a scene is built from: its scene file and the pictures and sounds its strings name.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene/scene_sources.h"
#include "tests/support/test_dir.h"

namespace rt::test {
namespace {

namespace fs = std::filesystem;

// Parent folders are made first, because an ofstream creates a file but not the folder it goes in.
// An empty text still leaves an empty file on disk.
void write_file(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A SceneSource flattened to plain values, so an expected list can be written out by hand and
// compared without any resource pointers.
struct Named {
    SceneSource::Kind kind;
    fs::path file;
    std::string resource;  // its path, empty for none
};

// Keeps the order scene_sources returned, so the comparisons below check order as well as content.
// A source with a null resource gets an empty path.
std::vector<Named> named(const std::vector<SceneSource>& sources) {
    std::vector<Named> out;
    for (const auto& s : sources)
        out.push_back({s.kind, s.file, s.resource ? s.resource->path() : ""});
    return out;
}

bool operator==(const Named& a, const Named& b) {
    return a.kind == b.kind && a.file == b.file && a.resource == b.resource;
}

// gtest finds this by argument-dependent lookup and uses it when a comparison fails; without it
// the report would show raw bytes.
void PrintTo(const Named& n, std::ostream* os) {
    *os << static_cast<int>(n.kind) << " " << n.file << " " << n.resource;
}

TEST(SceneSources, TheSceneFileThenEachPictureAndSoundItNamesOnce) {
    TestDir dir("sources");
    fs::path data = dir / "data";
    // The file pics/unused.png is on disk but no string names it, so its absence from the result
    // shows that only named files are listed.
    for (const char* f : {"pics/b.png", "pics/a.png", "pics/unused.png", "sounds/click.wav"})
        write_file(data / "Resources" / f, "");
    // pics/b is named twice, pics/a only as a method's argument, and sounds/click inside an array
    // under an arbitrary key. pics/none has no file, so it adds no entry.
    write_file(data / "scenes/room.json", R"({"nodes": [
      {"name": "A", "components": [{"type": "Image", "texture": "pics/b"}]},
      {"name": "B", "components": [{"type": "Button", "onClick": [
        {"target": "#a", "method": "Image.SetTexture", "arg": "pics/a"},
        {"target": "#a", "method": "Image.SetTexture", "arg": "pics/b"}]}]},
      {"name": "C", "components": [{"type": "Volume", "oun": ["sounds/click", "pics/none"]}]}]})");
    Log log;
    Resources resources(data / "Resources", log);
    using K = SceneSource::Kind;
    // The order is fixed too: the scene comes first, then pics/a before pics/b although the scene
    // names pics/b first, then the sound.
    EXPECT_EQ(
        named(scene_sources(data, "room", resources)),
        (std::vector<Named>{{K::scene, data / "scenes/room.json", ""},
                            {K::picture, data / "Resources/pics/a.png", "pics/a"},
                            {K::picture, data / "Resources/pics/b.png", "pics/b"},
                            {K::sound, data / "Resources/sounds/click.wav", "sounds/click"}}));

    // One that does not parse, or is not there, is followed all the same, for when it is fixed.
    write_file(data / "scenes/broken.json", R"({"nodes": [)");
    for (const char* scene : {"broken", "missing"})
        EXPECT_EQ(
            named(scene_sources(data, scene, resources)),
            (std::vector<Named>{{K::scene, data / "scenes" / (std::string(scene) + ".json"), ""}}))
            << scene;
    // A broken scene, a missing scene and a string without a file are ordinary here: none of them
    // logs an error.
    EXPECT_EQ(log.error_count(), 0u);
}

TEST(SceneSources, ThePiecesOfASceneAreItsSceneFilesWithWhatTheyName) {
    TestDir dir("sources-pieces");
    fs::path data = dir / "data";
    for (const char* f : {"pics/a.png", "pics/b.png", "pics/c.png"})
        write_file(data / "Resources" / f, "");
    write_file(data / "scenes/room.json", R"({"nodes": [{"name": "Room", "children": [
      {"piece": "pieces/box.json", "set": {"/Box:Image.texture": "pics/c"}},
      {"piece": "pieces/gone.json"}, {"piece": "../scenes/room.json"},
      {"name": "A", "components": [{"type": "Image", "texture": "pics/b"}]}]}]})");
    // The box uses the lid and itself: each is followed once.
    write_file(data / "pieces/box.json", R"({"nodes": [{"name": "Box", "children": [
      {"piece": "pieces/lid.json"}, {"piece": "pieces/box.json"}]}]})");
    // The lid is reached only through the box, so finding pics/a shows that pieces inside pieces
    // are followed.
    write_file(data / "pieces/lid.json", R"({"nodes": [
      {"name": "Lid", "components": [{"type": "Image", "texture": "pics/a"}]}]})");
    Log log;
    Resources resources(data / "Resources", log);
    using K = SceneSource::Kind;
    // The scene files come first as one group, the root leading, and the pictures of every piece
    // follow in one merged list.
    EXPECT_EQ(named(scene_sources(data, "room", resources)),
              (std::vector<Named>{{K::scene, data / "scenes/room.json", ""},
                                  {K::scene, data / "pieces/box.json", ""},
                                  {K::scene, data / "pieces/gone.json", ""},
                                  {K::scene, data / "pieces/lid.json", ""},
                                  {K::picture, data / "Resources/pics/a.png", "pics/a"},
                                  {K::picture, data / "Resources/pics/b.png", "pics/b"},
                                  {K::picture, data / "Resources/pics/c.png", "pics/c"}}));
}

}  // namespace
}  // namespace rt::test
