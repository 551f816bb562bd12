#pragma once
// A fresh world per test, with an app data folder of its own, so that no test depends on another.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_backends.h"
#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/world.h"
#include "tests/support/test_dir.h"

namespace rt::test {

namespace fs = std::filesystem;

class WorldTest : public ::testing::Test {
protected:
    void TearDown() override {
        world_.reset();
        headless_.reset();
    }

    // (Re)creates the world; the save folder is always this test's own. Backends the config
    // leaves null are fresh headless ones, recording from nothing.
    World& make_world(WorldConfig config = {}) {
        world_.reset();
        config.save_dir = save_dir();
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
    const fs::path& dir() const { return dir_.path(); }
    // The app data folder of every world the test makes.
    fs::path save_dir() const { return dir() / "save"; }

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
    TestDir dir_{"world"};
    std::unique_ptr<HeadlessBackends> headless_;

protected:
    // Fixtures built on this one reach it directly; it goes before its backends and folder do.
    std::unique_ptr<World> world_;
};

}  // namespace rt::test
