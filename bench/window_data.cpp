/*
 * Prepares the environment and the files for the window benchmarks. WindowData copies the sample
 * resources to a temporary folder, picks the pictures in path order, copies those again under new
 * names, and writes two scenes per size and a game.json. bench_pictures computes the layout and
 * scene_of turns it into JSON. The order of files_ links a BenchPicture's texture index to its
 * file, so scenes and bare drawing code agree.
 */
#include "window_data.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bench {

namespace fs = std::filesystem;
using nlohmann::json;

// SDL reads these while it starts video and audio and creates a renderer, so call this first. The
// final 1 overrides values already set in the environment.
void use_offscreen_sdl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // Asking for a driver by name turns batching off; a phone's renderer batches.
    setenv("SDL_RENDER_BATCHING", "1", 1);
    setenv("SDL_RENDER_VSYNC", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

fs::path sample_data_dir() {
    if (const char* dir = std::getenv("ESCAPE_BENCH_DATA"); dir && *dir) return dir;
    return ESCAPE_DATA_DIR;
}

std::vector<BenchPicture> bench_pictures(int count) {
    std::vector<BenchPicture> out;
    // For 1000 pictures this gives 25 rows, cells of 48 x 43.2 and a size of 57.6, so neighbours
    // overlap. For 5000 it gives 50 rows and a size of 25.92.
    int cols = count <= 1000 ? 40 : 100;
    int rows = (count + cols - 1) / cols;
    float dx = 1920.f / static_cast<float>(cols), dy = 1080.f / static_cast<float>(rows);
    for (int i = 0; i < count; ++i) {
        BenchPicture p;
        p.texture = i % static_cast<int>(kPictures);
        // Cell centres, with y pointing up: of 1000 pictures the first lies at (-936, 518.4).
        p.x = (static_cast<float>(i % cols) + 0.5f) * dx - 960;
        p.y = 540 - (static_cast<float>(i / cols) + 0.5f) * dy;
        p.size = std::max(dx, dy) * 1.2f;
        if (i % 50 == 7) p.rotation = 15;
        // The tint has to come before the alpha, since it replaces the whole colour. Picture 31
        // gets both.
        if (i % 5 == 1) p.tint = {0.8f, 0.9f, 1, 1};
        if (i % 7 == 3) p.tint.a = 0.8f;
        out.push_back(p);
    }
    return out;
}

namespace {

// The scene: a canvas root, groups of ten pictures, every third picture a button whose click
// the level's archive saves.
json scene_of(int count, const std::vector<std::string>& textures) {
    json groups = json::array();
    auto pictures = bench_pictures(count);
    for (int i = 0; i < count; ++i) {
        // Picture 0 opens the first group, so groups.back() is valid from the start.
        if (i % 10 == 0) groups.push_back({{"name", "g" + std::to_string(i / 10)}});
        const BenchPicture& p = pictures[static_cast<std::size_t>(i)];
        json comps = json::array();
        comps.push_back({{"type", "Image"},
                         {"texture", textures[static_cast<std::size_t>(p.texture)]},
                         {"color", {p.tint.r, p.tint.g, p.tint.b, p.tint.a}}});
        std::string id = "p" + std::to_string(i);
        if (i % 3 == 0)
            comps.push_back(
                {{"type", "Button"},
                 {"onClick",
                  {{{"target", "#" + id}, {"method", "Node.SetActive"}, {"arg", true}}}}});
        groups.back()["children"].push_back(
            {{"name", id},
             {"id", id},
             {"rect", {{"pos", {p.x, p.y}}, {"size", {p.size, p.size}}, {"rotation", p.rotation}}},
             {"components", comps}});
    }
    // Shrinks the canvas height of 1080 to 10 units.
    const float s = 1 / 108.f;
    // The id "level" belongs to this canvas; LevelControl's Root refers to it, not to the node
    // named "Level".
    json root = {{"name", "Canvas"},
                 {"id", "level"},
                 {"rect", {{"size", {1920, 1080}}, {"scale", {s, s, s}}}},
                 {"components", {{{"type", "Canvas"}}}},
                 {"children", groups}};
    // The game's archive: every click saves the level, as in the sample room.
    json level = {
        {"name", "Level"},
        {"components",
         {{{"type", "JsonArchiveControl"}}, {{"type", "LevelControl"}, {"Root", "#level"}}}}};
    return {{"nodes", {root, level}}};
}

}  // namespace

WindowData::WindowData(const std::string& tag, const std::vector<int>& sizes) {
    dir_ = fs::temp_directory_path() / ("escape-bench-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    fs::copy(sample_data_dir() / "Resources", dir_ / "Resources", fs::copy_options::recursive);
    std::vector<std::string> room, fresh;
    for (auto& e : fs::recursive_directory_iterator(dir_ / "Resources")) {
        if (e.path().extension() != ".png") continue;
        files_.push_back(e.path());
    }
    // Directory iteration has no defined order; sorting keeps texture indices the same between
    // runs.
    std::sort(files_.begin(), files_.end());
    if (files_.size() < kPictures) throw std::runtime_error("the bench needs 24 pictures");
    files_.resize(kPictures);
    // Created after the scan, so the copies are not picked up as pictures themselves.
    fs::create_directories(dir_ / "Resources/fresh");
    for (std::size_t i = 0; i < files_.size(); ++i) {
        auto rel = fs::relative(files_[i], dir_ / "Resources");
        room.push_back((rel.parent_path() / rel.stem()).generic_string());
        std::string name = "f" + std::to_string(i);
        fs::copy_file(files_[i], dir_ / "Resources/fresh" / (name + ".png"));
        fresh.push_back("fresh/" + name);
    }
    json scenes = json::array();
    for (int n : sizes) {
        std::string a = "a" + std::to_string(n), b = "b" + std::to_string(n);
        std::ofstream(dir_ / "scenes" / (a + ".json")) << scene_of(n, room).dump();
        std::ofstream(dir_ / "scenes" / (b + ".json")) << scene_of(n, fresh).dump();
        scenes.push_back(a);
        scenes.push_back(b);
    }
    // The first size decides the start: {1000, 5000} begins in a1000.
    json game = {{"scenes", scenes}, {"firstScene", scenes[0]}, {"fixedStep", 0.02}};
    std::ofstream(dir_ / "game.json") << game.dump();
}

WindowData::~WindowData() {
    // With an error code a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

}  // namespace bench
