#include <filesystem>
#include <fstream>
#include <optional>

#include "fuzz/entries.h"
#include "game/register_game.h"
#include "platform/backends/headless/headless_backends.h"
#include "platform/components/button.h"
#include "platform/game_config.h"
#include "platform/lint/data_lint.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_pieces.h"
#include "platform/values/load_context.h"
#include "platform/world.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

void check(bool holds, const std::string& what) {
    if (!holds) throw Broken(what);
}

void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A data folder with a few resources of each kind, made once per process; game.json is written
// for each input.
const fs::path& data_dir() {
    static const fs::path dir = [] {
        fs::path d = fs::path(scratch_root()) / "scene-data";
        for (const char* pic : {"pics/a", "pics/b", "mate1/key", "mate1/bg", "UI/back"})
            put(d / "Resources" / (std::string(pic) + ".png"), "png");
        for (int i = 0; i < 46; ++i)
            put(d / "Resources" /
                    ("sounds/cue" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".wav"),
                "wav");
        put(d / "Resources" / "InitArchiveFile.json", R"({"SaveVersion": "1", "activeSelf": []})");
        put(d / "Resources" / "notes/hello.txt", "hello");
        // A piece for inputs to use, override and prefix: a key that opens the scene's door.
        put(d / "pieces" / "pad.json", R"({"nodes": [{"name": "Pad", "id": "pad", "children": [
            {"name": "Display", "id": "display", "components": [{"type": "Text", "text": "-"}]},
            {"name": "Key", "id": "key", "components": [{"type": "Button", "onClick": [
              {"target": "#display", "method": "Text.SetText", "arg": "1"},
              {"target": "#door", "method": "Node.SetActive", "arg": true}]}]}]}]})");
        return d;
    }();
    return dir;
}

const rt::Registry& registry() {
    static const rt::Registry r = [] {
        rt::Registry reg;
        game::register_game(reg);
        return reg;
    }();
    return r;
}

// The folder indexed once, for telling the scenes that load from those that do not: most inputs
// do not, and only those that do are given a world (with its own index, as the game's is).
rt::Resources& shared_resources() {
    static rt::Log log;
    static rt::Resources resources(data_dir() / "Resources", log);
    log.clear();
    return resources;
}

// Depth first, a node's own button before those of its children, which fixes the order in which
// scene() taps them.
void buttons(rt::Node& n, std::vector<rt::Ref<rt::Button>>& out) {
    if (auto* b = n.get_component<rt::Button>()) out.emplace_back(b);
    for (auto& c : n.children()) buttons(*c, out);
}

void check_one_line(std::string_view line, std::string_view file, const char* what) {
    check(line.starts_with(file),
          std::string(what) + " does not name the file: " + std::string(line.substr(0, 200)));
    check(line.find('\n') == std::string_view::npos, std::string(what) + " is more than one line");
}

// The scene runs for a few frames with every button tapped each frame; a broken step is one
// error line, never a crash.
void play(const nlohmann::json& doc, const rt::GameConfig& game) {
    const fs::path save = fs::path(scratch_root()) / "scene-save";
    fs::remove_all(save);
    fs::create_directories(save);
    rt::WorldConfig config;
    config.resources_dir = data_dir() / "Resources";
    config.save_dir = save;
    config.fixed_step = game.fixed_step;
    config.registry = &registry();
    // What the game saves stays in memory: no writer thread, no files to clear between inputs.
    config.files_in_memory = true;
    rt::HeadlessBackends backends;
    rt::World world(backends.fill_in(config));
    std::unique_ptr<rt::Scene> built;
    try {
        built = rt::build_scene(doc, "scenes/fuzz.json", registry(), world.resources());
    } catch (const rt::LoadError& e) {
        throw Broken(std::string("loads over one index of the same resources, not another: ") +
                     e.what());
    }
    built->name = "fuzz";
    world.switch_scene_now(std::move(built));
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<rt::Ref<rt::Button>> all;
        for (rt::Node* root : world.roots()) buttons(*root, all);
        world.begin_frame(0.02);
        for (std::size_t i = 0; i < all.size() && i < 64; ++i)
            if (rt::Button* b = all[i].get()) world.tap(*b);
        world.end_frame();
    }
}

}  // namespace

void scene(std::string_view bytes) {
    const std::size_t nul = bytes.find('\0');
    const fs::path file = data_dir() / "scenes" / "fuzz.json";
    put(file, std::string(bytes.substr(0, nul)));
    put(data_dir() / "game.json", nul == std::string_view::npos
                                      ? std::string(R"({"scenes": ["fuzz"]})")
                                      : std::string(bytes.substr(nul + 1)));
    // escape-lint reads the folder as the game would and runs every rule on it: each finding is
    // one line that names its file.
    for (const rt::Finding& f : rt::lint_data(data_dir(), registry())) {
        std::string line = f.line();
        // The piece an input does not use is a finding of its own.
        check_one_line(line,
                       line.starts_with("game.json") ? "game.json"
                       : line.starts_with("pieces/") ? "pieces/pad.json: "
                                                     : "scenes/fuzz.json",
                       "a finding");
    }
    // The game does not start without its game.json.
    std::string error;
    std::optional<rt::GameConfig> game = rt::load_game_config(data_dir(), &error);
    if (!game) {
        check(!error.empty(), "game.json is refused without a reason");
        check(error.find('\n') == std::string::npos, "game.json's error is more than one line");
        return;
    }
    nlohmann::json doc;
    try {
        doc = rt::read_scene_json(file, "scenes/fuzz.json");
        auto pieces =
            rt::expand_pieces(doc, "scenes/fuzz.json", data_dir(), registry(), shared_resources());
        (void)rt::build_scene(doc, "scenes/fuzz.json", registry(), shared_resources(), nullptr,
                              &pieces.origins);
    } catch (const rt::LoadError& e) {
        check_one_line(e.what(), "scenes/fuzz.json: ", "a load error");
        return;
    }
    play(doc, *game);
}

}  // namespace fuzz
