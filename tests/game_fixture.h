#pragma once
// A world with the game's classes over a data folder the test fills in.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/register_game.h"
#include "platform/backends/headless/headless_backends.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace testing_game {

inline std::filesystem::path fresh_dir(const std::string& tag) {
    static std::atomic<int> counter{0};
    const char* base = std::getenv("ESCAPE_TEST_TMP");
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                       (info ? std::string("-") + info->name() : "");
    auto dir = root / "game-tests" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GameWorld : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = fresh_dir("data");
        save_ = fresh_dir("save");
        game::register_game(registry_);
    }
    void TearDown() override {
        world_.reset();
        headless_.reset();
        std::filesystem::remove_all(data_);
        std::filesystem::remove_all(save_);
    }

    // Pictures, sounds and text resources under data/Resources.
    void resource(const std::string& rel, const std::string& bytes = "x") {
        write_file(data_ / "Resources" / rel, bytes);
    }

    // A new world (as after a restart of the app): only what is on disk carries over; the
    // headless backends record afresh.
    rt::World& start() {
        if (world_) world_->flush();
        world_.reset();
        rt::WorldConfig c;
        c.resources_dir = data_ / "Resources";
        c.save_dir = save_;
        c.registry = &registry_;
        headless_ = std::make_unique<rt::HeadlessBackends>();
        world_ = std::make_unique<rt::World>(headless_->fill_in(c));
        headless_->follow(world_->time());
        return *world_;
    }
    rt::HeadlessAudio& audio() { return headless_->audio; }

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
    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(0.02);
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

    std::filesystem::path data_, save_;
    rt::Registry registry_;
    // Declared before the world, which must not outlive them.
    std::unique_ptr<rt::HeadlessBackends> headless_;
    std::unique_ptr<rt::World> world_;
};

}  // namespace testing_game
