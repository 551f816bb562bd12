/*
 * Drives a two-page ChangeSize panel and a playChangeTran fade through small scenes written as
 * JSON, and checks what is left after clicks, a hidden panel and broken references. Each fixture
 * starts a world in SetUp; a test then loads its scene, acts on it, and reads back nodes, events
 * and the error count. That count is part of the expected result, since a scene with a bad
 * reference must still load and report it.
 */
#include "game_fixture.h"

#include "platform/components/animation_player.h"
#include "platform/components/text.h"
#include "tests/platform/subscriber.h"
#include "ui/ChangeSize.h"

namespace {

class Pages : public testing_game::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        start();
    }
    // A panel of two pages with the given buttonlist, under a sound manager.
    void load_panel(const std::string& buttons) {
        // The buttons argument is pasted in as raw JSON, so it must be a whole array, null entries
        // included.
        load(R"({"nodes": [
          {"name": "Sound", "id": "sm", "components": [
             {"type": "AudioSource"}, {"type": "Volume", "sound": "#sm:AudioSource"}]},
          {"name": "Panel", "id": "panel", "components": [
             {"type": "AnimationPlayer", "clips": [{"name": "mycolor"}, {"name": "mycolor1"}]},
             {"type": "ChangeSize", "mytext": ["one", "two"], "usechangeText": "#page:Text",
              "MygameObject": "#story", "buttonlist": )" +
             buttons + R"(, "mytime": 1, "anim": "#panel:AnimationPlayer"}],
           "children": [{"name": "Story", "id": "story", "children": [
                           {"name": "Page", "id": "page", "components": [{"type": "Text"}]}]},
                        {"name": "A", "id": "a"}, {"name": "B", "id": "b"}]}]})");
    }
    game::ChangeSize& panel() { return node("panel").component<game::ChangeSize>(); }
    void click() {
        world_->guarded("test", [this] { panel().ChangeText(); });
    }
};

TEST_F(Pages, TheFinishCutsTheCueSourceAndHidingThePanelCancelsTheReveal) {
    load_panel(R"(["#a", "#b"])");
    click();
    EXPECT_EQ(node("page").component<rt::Text>().text(), "two");
    // Taken between the clicks, so that the event at this index is the first one the second click
    // causes. The ASSERT before the lookup keeps it from reading past the end.
    std::size_t mark = audio().events().size();
    click();
    ASSERT_GT(audio().events().size(), mark);
    EXPECT_EQ(audio().events()[mark].kind, rt::AudioEvent::Kind::stop);
    // Ten frames leave the reveal pending. The sixty spent hidden would be enough to finish it, as
    // the next test sees it done after 51, so a story that is still active shows a cancelled
    // reveal and not a late one.
    frames(10);
    node("panel").set_active(false);
    frames(60);
    node("panel").set_active(true);
    frames(1);
    EXPECT_TRUE(node("story").active_self());
    EXPECT_FALSE(node("a").active_self());
    EXPECT_EQ(errors(), 0);
}

TEST_F(Pages, AnEmptyButtonEntryHidesNothingAndTheRevealShowsTheOthers) {
    load_panel(R"(["#a", null, "#b"])");
    EXPECT_TRUE(node("a").active_self());
    EXPECT_EQ(errors(), 1);
    // Hidden by hand, since the load left them showing: only the reveal can then make them active
    // again.
    node("a").set_active(false);
    node("b").set_active(false);
    click();
    click();
    frames(51);
    EXPECT_FALSE(node("story").active_self());
    EXPECT_TRUE(node("a").active_self());
    EXPECT_TRUE(node("b").active_self());
    // One more error than after the load: the null entry is reported again, yet the button behind
    // it is still shown.
    EXPECT_EQ(errors(), 2);
}

class Triggers : public testing_game::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        start();
    }
};

// The fields text is pasted in after the component's type, so it holds JSON members without
// braces.
struct BadFade {
    const char* what;
    const char* fields;
};

TEST_F(Triggers, AFadeMissingItsPlayerClipOrObjChangesNothing) {
    const BadFade cases[] = {
        {"no player", R"("obj": "#ghost")"},
        {"no clip", R"("anim": "#player:AnimationPlayer", "obj": "#ghost")"},
        {"no obj", R"("anim": "#fader:AnimationPlayer")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A start for each case, as the error count is expected to be 1 every time and not 1, 2,
        // 3.
        start();
        rt::test::Subscriber subscriber(*world_);
        load(std::string(R"({"nodes": [
            {"name": "Fade", "id": "fade", "components": [{"type": "playChangeTran", )") +
             c.fields + R"(}]},
            {"name": "Ghost", "id": "ghost", "active": false},
            {"name": "Player", "id": "player", "components": [{"type": "AnimationPlayer"}]},
            {"name": "Fader", "id": "fader", "components": [{"type": "AnimationPlayer",
               "clips": [{"name": "changeTransparency"}]}]}]})");
        EXPECT_EQ(errors(), 1);
        EXPECT_FALSE(node("ghost").active_self());
        EXPECT_EQ(subscriber.of("clip"), std::vector<std::string>{});
        EXPECT_EQ(world_->running_sequences(), 0u);
    }
}

}  // namespace
