/*
 * Writes arbitrary bytes as the one scene of a small game folder, then puts that file through the
 * linter, the scene loader and a short run of the world. Lint findings and load errors are
 * acceptable results so long as each is one line that starts with the file's name; a load error
 * ends the run there. A scene that builds is played for three frames with its buttons tapped. The
 * data folder and the registry are shared by all inputs of the process, while the save folder is
 * emptied for each.
 */
#include <filesystem>
#include <fstream>

#include "fuzz/entries.h"
#include "game/register_game.h"
#include "platform/backends/headless/headless_backends.h"
#include "platform/components/button.h"
#include "platform/lint/data_lint.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/scene_loader.h"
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

// A data folder with a few resources of each kind, made once per process.
const fs::path& data_dir() {
    static const fs::path dir = [] {
        fs::path d = fs::path(scratch_root()) / "scene-data";
        for (const char* pic : {"pics/a", "pics/b", "mate1/key", "mate1/bg", "UI/back"})
            put(d / "Resources" / (std::string(pic) + ".png"), "png");
        // Single digits get a leading zero, so the names run from cue00 to cue45.
        for (int i = 0; i < 46; ++i)
            put(d / "Resources" /
                    ("sounds/cue" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".wav"),
                "wav");
        put(d / "Resources" / "InitArchiveFile.json", R"({"SaveVersion": "1", "activeSelf": []})");
        put(d / "Resources" / "notes/hello.txt", "hello");
        put(d / "game.json", R"({"scenes": ["fuzz"]})");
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

// Depth first, a node's own button before those of its children, which fixes the order in which
// scene() taps them.
void buttons(rt::Node& n, std::vector<rt::Ref<rt::Button>>& out) {
    if (auto* b = n.get_component<rt::Button>()) out.emplace_back(b);
    for (auto& c : n.children()) buttons(*c, out);
}

}  // namespace

void scene(std::string_view bytes) {
    const fs::path file = data_dir() / "scenes" / "fuzz.json";
    put(file, std::string(bytes));
    // escape-lint reads the file as the game would and runs every rule on it: each finding is
    // one line that names the file.
    for (const rt::Finding& f : rt::lint_data(data_dir(), registry())) {
        std::string line = f.line();
        check(line.starts_with("scenes/fuzz.json"), "a finding does not name the file: " + line);
        check(line.find('\n') == std::string::npos, "a finding is more than one line");
    }
    const fs::path save = fs::path(scratch_root()) / "scene-save";
    // Saves left by an earlier input would make the result depend on the order of inputs.
    fs::remove_all(save);
    fs::create_directories(save);

    rt::WorldConfig config;
    config.resources_dir = data_dir() / "Resources";
    config.save_dir = save;
    config.registry = &registry();
    rt::HeadlessBackends backends;
    rt::World world(backends.fill_in(config));
    std::unique_ptr<rt::Scene> built;
    try {
        nlohmann::json doc = rt::read_scene_json(file, "scenes/fuzz.json");
        built = rt::build_scene(doc, "scenes/fuzz.json", registry(), world.resources());
    } catch (const rt::LoadError& e) {
        std::string_view message = e.what();
        check(message.starts_with("scenes/fuzz.json: "), "a load error does not name the file");
        check(message.find('\n') == std::string_view::npos, "a load error is more than one line");
        return;
    }
    built->name = "fuzz";
    world.switch_scene_now(std::move(built));
    // The game runs on whatever the file set up; a broken step is one error line, never a crash.
    for (int frame = 0; frame < 3; ++frame) {
        // Collected anew each frame, so buttons that appeared during the frame before are tapped
        // too.
        std::vector<rt::Ref<rt::Button>> all;
        for (rt::Node* root : world.roots()) buttons(*root, all);
        world.begin_frame(0.02);
        // At most 64 taps a frame bound the time spent on a scene full of buttons; get() is asked
        // just before each tap because an earlier tap may have removed the button.
        for (std::size_t i = 0; i < all.size() && i < 64; ++i)
            if (rt::Button* b = all[i].get()) world.tap(*b);
        world.end_frame();
    }
}

}  // namespace fuzz
