// Two games of the same level side by side in one process: each world keeps its own sound
// manager, ad service, music state, level and puzzle tool, and a tap in one changes nothing in
// the other.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/admobdemo.h"
#include "audio/BGMContorll.h"
#include "audio/Volume.h"
#include "flow/GameManager.h"
#include "game/register_game.h"
#include "persistence/JsonArchiveControl.h"
#include "persistence/LevelControl.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/tap_point.h"
#include "platform/backends/headless/headless_backends.h"
#include "platform/components/button.h"
#include "platform/components/text.h"
#include "platform/game_config.h"
#include "platform/level_archive.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/world.h"
#include "puzzles/puzzle_tool.h"
#include "tests/support/test_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = ESCAPE_DATA_DIR;

// One game as the host starts it, on a save folder of its own; the scene comes later.
struct Game {
    Game(const rt::Registry& registry, const fs::path& save) {
        std::string error;
        auto config = rt::load_game_config(kData, &error);
        if (!config) throw std::runtime_error(error);
        fs::create_directories(save);
        rt::WorldConfig c;
        c.resources_dir = kData / "Resources";
        c.save_dir = save;
        c.registry = &registry;
        c.fixed_step = config->fixed_step;
        c.ads = &ads;
        world = std::make_unique<rt::World>(backends.fill_in(c));
        backends.follow(world->time());
        scenes = std::make_unique<rt::SceneManager>(*world, registry, *config, kData, true);
    }
    void start(const std::string& scene) {
        std::string error;
        if (!scenes->load_now(scene, &error)) throw std::runtime_error(error);
        world->frame(0.02);
    }
    // A finger's tap, where the window's hit test leads it to the button.
    void tap(const std::string& id) {
        rt::Node* n = world->find_by_id(id);
        ASSERT_NE(n, nullptr) << id;
        rt::Button& button = n->component<rt::Button>();
        world->begin_frame(0.02);
        rt::TapPoint p = rt::find_tap_point(rt::collect_draw_items(*world), button);
        ASSERT_TRUE(p.at) << id << " is covered by " << p.blocked_by;
        world->tap(button);
        world->end_frame();
    }
    std::string text(const std::string& id) {
        return world->find_by_id(id)->component<rt::Text>().text();
    }

    rt::HeadlessBackends backends;
    rt::ads::SimulatedAdsSdk ads;
    std::unique_ptr<rt::World> world;
    std::unique_ptr<rt::SceneManager> scenes;
};

class WorldsApart : public ::testing::Test {
protected:
    void SetUp() override { game::register_game(registry_); }

    rt::test::TestDir dir_{"worlds"};
    rt::Registry registry_;
};

TEST_F(WorldsApart, TwoWorldsOfOneLevelShareNothing) {
    Game a(registry_, dir_.path() / "a");
    a.start("level1");
    rt::World& wa = *a.world;
    game::MyPassWordTool& tool = game::MyPassWordTool::Instance(wa);
    game::BGMContorll::SwithBGM(wa);
    ASSERT_FALSE(game::BGMContorll::Isplay(wa));

    // The second world holds nothing of the first's before its scene starts.
    Game b(registry_, dir_.path() / "b");
    rt::World& wb = *b.world;
    EXPECT_EQ(wb.find_slot<game::BGMContorll::Statics>(), nullptr);
    EXPECT_EQ(wb.find_slot<game::MyPassWordTool::Statics>(), nullptr);
    EXPECT_FALSE(game::Volume::volume(wb));
    EXPECT_FALSE(game::admobdemo::instance(wb));
    EXPECT_FALSE(rt::ads::AdService::live(wb));
    EXPECT_FALSE(game::GameManager::instance(wb));
    EXPECT_FALSE(game::LevelControl::instance(wb));
    EXPECT_FALSE(game::JsonArchiveControl::instance(wb));
    EXPECT_FALSE(rt::LevelArchive::live(wb));

    // Its scene gives it its own: none is the first world's, and none of its copies gave way
    // to the first world's.
    b.start("level1");
    EXPECT_TRUE(game::BGMContorll::Isplay(wb));
    EXPECT_FALSE(game::BGMContorll::Isplay(wa));
    auto in = [](rt::World& w, const rt::Component* c) { return c && c->world() == &w; };
    for (rt::World* w : {&wa, &wb}) {
        EXPECT_TRUE(in(*w, game::Volume::volume(*w).get()));
        EXPECT_TRUE(in(*w, game::admobdemo::instance(*w).get()));
        EXPECT_TRUE(in(*w, rt::ads::AdService::live(*w).get()));
        EXPECT_TRUE(in(*w, game::GameManager::instance(*w).get()));
        EXPECT_TRUE(in(*w, game::LevelControl::instance(*w).get()));
        EXPECT_TRUE(in(*w, game::JsonArchiveControl::instance(*w).get()));
        EXPECT_TRUE(in(*w, game::BGMContorll::BGMmusic(*w).get()));
        EXPECT_TRUE(in(*w, &game::MyPassWordTool::Instance(*w)));
    }
    EXPECT_EQ(&game::MyPassWordTool::Instance(wa), &tool);
    EXPECT_NE(&game::MyPassWordTool::Instance(wb), &tool);

    // A tap in one world turns its hint's page; the other's stays where it was.
    const std::string first_page = a.text("hintpaneltext");
    ASSERT_EQ(b.text("hintpaneltext"), first_page);
    a.tap("hintpanelnext");
    EXPECT_NE(a.text("hintpaneltext"), first_page);
    EXPECT_EQ(b.text("hintpaneltext"), first_page);
    game::BGMContorll::SwithBGM(wb);
    EXPECT_FALSE(game::BGMContorll::Isplay(wb));
    game::BGMContorll::SwithBGM(wb);
    EXPECT_TRUE(game::BGMContorll::Isplay(wb));
    EXPECT_FALSE(game::BGMContorll::Isplay(wa));
    EXPECT_EQ(wa.log().error_count(), 0);
    EXPECT_EQ(wb.log().error_count(), 0);
}

}  // namespace
