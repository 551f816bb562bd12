#pragma once
// A fresh world per test, with an app data folder of its own, so that no test depends on another.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_backends.h"
#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/world.h"

namespace rt::test {

namespace fs = std::filesystem;

// A folder unique per test and process, under $ESCAPE_TEST_TMP or the system's temporary folder.
inline fs::path make_test_dir(const std::string& prefix) {
    const char* env = std::getenv("ESCAPE_TEST_TMP");
    fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    static int counter = 0;
    fs::path dir = base / (prefix + "-" + name + "-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++counter));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = make_test_dir("world"); }
    void TearDown() override {
        world_.reset();
        headless_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // (Re)creates the world; the save folder is always this test's own. Backends the config
    // leaves null are fresh headless ones, recording from nothing.
    World& make_world(WorldConfig config = {}) {
        world_.reset();
        config.save_dir = dir_ / "save";
        fs::create_directories(config.save_dir);
        headless_ = std::make_unique<HeadlessBackends>();
        world_ = std::make_unique<World>(headless_->fill_in(config));
        headless_->follow(world_->time());
        return *world_;
    }
    void destroy_world() { world_.reset(); }
    World& world() {
        if (!world_) make_world();
        return *world_;
    }
    // The headless backends of the current world.
    HeadlessBackends& headless() {
        world();
        return *headless_;
    }
    const fs::path& dir() const { return dir_; }

    Node* add_root(const std::string& name, bool active = true) {
        auto n = std::make_unique<Node>(name);
        n->set_active(active);
        return world().add_root(std::move(n));
    }
    static Node* add_child(Node& parent, const std::string& name, bool active = true) {
        auto n = std::make_unique<Node>(name);
        n->set_active(active);
        return parent.add_child(std::move(n));
    }

    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& line : world_->log().lines())
            if (line.level == LogLevel::error) out.push_back(line.text);
        return out;
    }
    // Runs n frames of dt seconds.
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) world().frame(dt);
    }

private:
    fs::path dir_;
    std::unique_ptr<HeadlessBackends> headless_;
    std::unique_ptr<World> world_;
};

}  // namespace rt::test
