#pragma once
// A world with the game's classes over a data folder the test fills in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/register_game.h"
#include "platform/backends/headless/headless_backends.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"
#include "platform/values/load_context.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace testing_game {

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GameWorld : public rt::test::WorldTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(data_);
        std::filesystem::create_directories(save_);
        game::register_game(registry_);
    }

    // Pictures, sounds and text resources under data/Resources.
    void resource(const std::string& rel, const std::string& bytes = "x") {
        write_file(data_ / "Resources" / rel, bytes);
    }

    // A new world (as after a restart of the app): only what is on disk carries over; the
    // headless backends record afresh.
    rt::World& start() {
        if (world_) world_->flush();
        rt::WorldConfig c;
        c.resources_dir = data_ / "Resources";
        c.registry = &registry_;
        return make_world(std::move(c));
    }
    rt::HeadlessAudio& audio() { return headless().audio; }

    // Loads a scene from JSON into the running world, then runs one frame.
    void load(const std::string& json, const std::string& name = "level") {
        auto scene = rt::build_scene(nlohmann::json::parse(json), "scenes/" + name + ".json",
                                     registry_, world_->resources());
        scene->name = name;
        world_->switch_scene_now(std::move(scene));
        world_->frame(0.02);
    }

    rt::Node& node(const std::string& id) {
        rt::Node* n = world_->find_by_id(id);
        if (!n) throw std::runtime_error("no node #" + id);
        return *n;
    }
    void tap(const std::string& id) {
        world_->begin_frame(0.02);
        world_->tap(node(id).component<rt::Button>());
        world_->end_frame();
    }
    std::string archive() {
        world_->flush();
        return read_file(save_ / "ArchiveFile.Json");
    }
    bool has_archive() {
        world_->flush();
        return std::filesystem::exists(save_ / "ArchiveFile.Json");
    }
    int errors() const { return world_->log().error_count(); }

    const std::filesystem::path data_ = dir() / "data", save_ = save_dir();
    rt::Registry registry_;
};

}  // namespace testing_game
