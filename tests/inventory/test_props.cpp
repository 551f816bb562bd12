/*
 * Takes props through pick-up, selection, use and dimming by tapping buttons or calling their
 * methods, and reads the result from the nodes, pictures and preferences. The first tap on a prop
 * moves it to the bar and opens the inspection view; the next one selects it, which moves the
 * shared marker onto it and shows its target nodes. Many tests therefore tap the same prop twice
 * before they check anything. Tests that build several worlds in a loop empty the save folder
 * between rounds.
 */
#include "game_fixture.h"
#include "props_level.h"

#include "inventory/Props_button.h"
#include "persistence/JsonArchiveControl.h"
#include "platform/components/image.h"
#include "platform/resources.h"

using testing_game::props_level_json;
using testing_game::PropSpec;

namespace {

class Props : public testing_game::PropsWorld {
protected:
    // The clips are read before the mark moves to the end of the log. start() begins a new log but
    // does not reset the mark, so this suits tests that build a single world.
    std::vector<std::string> sounds() {
        auto played = audio().played(sound_mark_);
        sound_mark_ = audio().events().size();
        return played;
    }
    void call(const std::function<void()>& f) { world_->guarded("test", f); }
    std::size_t sound_mark_ = 0;
};

TEST_F(Props, PickUpPlaysCueOneUnlessFnAndOpensTheInspectionView) {
    start();
    load(props_level_json({{"p0", 0}, {"p1", 1, "mate1/key2", {}, {"#door2"}, R"(, "Fn": true)"}}));
    sounds();
    tap("p0");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sounds/cue01"});
    EXPECT_FALSE(node("itm").active_self());
    EXPECT_TRUE(node("view").active_self());
    EXPECT_EQ(texture("view"), "key");
    EXPECT_EQ(node("p0").parent(), &node("bar"));
    EXPECT_EQ(node("p0").rect().size, (rt::Vec2{100, 100}));
    auto& clicks = node("p0").component<rt::Button>().on_click();
    // Picking up swaps the click handler: OnProps is gone and OnProps_y is there exactly once,
    // which is why the next tap selects instead of picking up again.
    EXPECT_EQ(clicks.count(&prop("p0"), &game::Props_button::OnProps), 0);
    EXPECT_EQ(clicks.count(&prop("p0"), &game::Props_button::OnProps_y), 1);

    tap("p1");
    // p1 has Fn set, so its pick-up is silent.
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(texture("view"), "key2");
    EXPECT_EQ(children("bar"), (std::vector<std::string>{"p0", "p1"}));
}

TEST_F(Props, SecondClickSelectsAndShowsTheTargets) {
    start();
    load(props_level_json({{"p0", 0}, {"p1", 1, "mate1/key2", {}, {"#door2"}}}));
    tap("p0");
    tap("p0");
    EXPECT_TRUE(node("itm").active_self());
    EXPECT_EQ(node("itm").parent(), &node("p0"));
    EXPECT_EQ(node("itm").rect().pos, (rt::Vec3{0, 0, 0}));
    EXPECT_TRUE(node("door").active_self());
    // Still picked up once: the second click did not pick up again.
    EXPECT_EQ(children("bar"), std::vector<std::string>{"p0"});
    tap("p1");
    tap("p1");
    // The frame gives the earlier selection time to end before its target is expected to be
    // hidden.
    frames(1);
    EXPECT_EQ(node("itm").parent(), &node("p1"));
    EXPECT_FALSE(node("door").active_self());
    EXPECT_TRUE(node("door2").active_self());
    // A click on the marker inspects the selected prop.
    tap("itm");
    EXPECT_FALSE(node("itm").active_self());
    EXPECT_EQ(texture("view"), "key2");
    EXPECT_FALSE(node("door2").active_self());
}

TEST_F(Props, MeHidesTheTargetsAndItmeLeavesThemAlone) {
    start();
    load(props_level_json({{"p0", 0, "mate1/key", {}, {"#door"}, R"(, "me": true)"},
                           {"p1", 1, "mate1/key2", {}, {"#door2"}, R"(, "itme": true)"}}));
    tap("p0");
    tap("p0");
    EXPECT_EQ(node("itm").parent(), &node("p0"));
    EXPECT_FALSE(node("door").active_self());
    tap("p1");
    // The pick-up inspects the prop, which hides its targets.
    EXPECT_FALSE(node("door2").active_self());
    // The target is switched on by hand so that an unwanted hide would be seen. Neither selecting
    // p1, which has itme set, nor going back to p0 may switch it off.
    node("door2").set_active(true);
    tap("p1");
    frames(2);
    EXPECT_TRUE(node("door2").active_self());
    tap("p0");
    frames(2);
    EXPECT_TRUE(node("door2").active_self());
}

TEST_F(Props, TwoStagePropsLoseTheFirstStageThenDim) {
    struct Case {
        const char* target;
        bool dimmed;
    };
    // door is the first target and door2 the second: using the first only ends the first stage,
    // while using the second also dims the prop.
    for (Case c : {Case{"door", false}, Case{"door2", true}}) {
        SCOPED_TRACE(c.target);
        start();
        load(props_level_json({{"p0",
                                0,
                                "mate1/key",
                                {},
                                {"#door", "#door2"},
                                R"(, "prop": true, "button": true)"}}));
        tap("p0");
        tap("p0");
        EXPECT_TRUE(node("door").active_self());
        EXPECT_TRUE(node("door2").active_self());
        tap(c.target);
        // Both flags are cleared whichever target was used; only the tint and its stored value
        // tell the two cases apart.
        EXPECT_FALSE(prop("p0").prop);
        EXPECT_FALSE(prop("p0").button);
        EXPECT_EQ(image("p0").color() == game::kDimmed, c.dimmed);
        EXPECT_EQ(world_->prefs().get_int("itm_colol0"), c.dimmed ? 1 : 0);
        EXPECT_EQ(world_->prefs().has("prop0"), true);
        // The world goes before its folder is emptied. Otherwise the next start() would flush the
        // old world and could write its state back into the clean folder.
        world_.reset();
        std::filesystem::remove_all(save_);
        std::filesystem::create_directories(save_);
    }
}

TEST_F(Props, PictureStepsShowEachPictureAndTheLastOneOnTheProp) {
    start();
    load(props_level_json({{"p0",
                            0,
                            "mate1/key",
                            {"mate1/pic0", "mate1/pic1", "mate1/pic2"},
                            {},
                            R"(, "me": true)"}}));
    tap("p0");
    auto& p = prop("p0");
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        call([&] { p.OnPicture(); });
        shown.push_back(texture("view") + "/" + texture("p0") + "/" + (p.me ? "me" : "-"));
    }
    // Each step puts the next picture in the view, while the prop keeps its own until the last.
    // The third step gives pic2 to both and clears me.
    EXPECT_EQ(shown, (std::vector<std::string>{"pic0/key/me", "pic1/key/me", "pic2/pic2/-"}));
    // Past the end nothing changes (one error line).
    call([&] { p.OnPicture(); });
    EXPECT_EQ(texture("view"), "pic2");
    // zh counts the pictures shown; the fourth call fails without moving it past 3.
    EXPECT_EQ(p.zh, 3);
    EXPECT_EQ(errors(), 1);
}

TEST_F(Props, ColorButtonAndChangeColor) {
    start();
    load(props_level_json(
        {{"p0", 0, "mate1/key", {}, {"#door"}, R"(, "ColorButton": true)"}, {"p1", 1}}));
    tap("p0");
    // With ColorButton set, Onback neither dims the prop nor stores a tint.
    call([&] { prop("p0").Onback(); });
    EXPECT_EQ(image("p0").color(), game::kFullTint);
    EXPECT_FALSE(world_->prefs().has("itm_colol0"));
    call([&] { prop("p1").ChangeColor(false); });
    EXPECT_EQ(image("p1").color(), game::kDimmed);
    // The stored value is the reverse of the argument: ChangeColor(false) dims and stores 1,
    // ChangeColor(true) restores the tint and stores 0.
    EXPECT_EQ(world_->prefs().get_int("itm_colol1"), 1);
    call([&] { prop("p1").ChangeColor(true); });
    EXPECT_EQ(image("p1").color(), game::kFullTint);
    EXPECT_EQ(world_->prefs().get_int("itm_colol1"), 0);
}

TEST_F(Props, SixteenthPickUpMovesTheFirstDimmedPropToTheOverflow) {
    for (bool with_dimmed : {true, false}) {
        SCOPED_TRACE(with_dimmed);
        std::vector<PropSpec> specs;
        for (int i = 0; i < 16; ++i)
            specs.push_back({"p" + std::to_string(i), i, "mate1/key", {}, {}});
        start();
        load(props_level_json(specs));
        // One tap each picks up p0 to p14, which brings the bar to 15 props.
        for (int i = 0; i < 15; ++i) tap("p" + std::to_string(i));
        if (with_dimmed) {
            // Two props are dimmed to show that only the first in the bar, p3, is moved out.
            image("p3").set_color(game::kDimmed);
            image("p5").set_color(game::kDimmed);
        }
        tap("p15");
        // With a dimmed prop to move, 15 + 1 - 1 leaves 15. Without one nothing makes room, and
        // the bar grows to 16 instead of refusing the pick-up.
        EXPECT_EQ(node("bar").child_count(), with_dimmed ? 15u : 16u);
        EXPECT_EQ(node("sx").child_count(), with_dimmed ? 1u : 0u);
        if (with_dimmed) {
            EXPECT_EQ(node("p3").parent(), &node("sx"));
        }
        world_.reset();
        std::filesystem::remove_all(save_);
        // SetUp made the save folder once for the whole test, so each round has to create it
        // again.
        std::filesystem::create_directories(save_);
    }
}

}  // namespace
