/*
 * Checks the panel that turns one template entry into a list of game links. Each test loads a
 * panel with a list of games and a container holding the template, then taps entries and reads
 * which addresses the headless browser was asked to open. An entry finds its link through its node
 * name at the moment of the click, so several tests rename nodes between taps. Bad names and bad
 * templates must cost exactly one logged error and open nothing.
 */
#include "game_fixture.h"

#include "platform/components/button.h"
#include "ui/MoreGame.h"

namespace {

class MoreGames : public testing_game::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        start();
    }
    // A panel of three games over a container whose children are `entries` (JSON nodes).
    void load_panel(const std::string& entries, const std::string& games = kGames) {
        // The container is given by id, so the panel finds its template among the children of
        // "#list"; an empty `entries` leaves that list without one.
        load(R"({"nodes": [{"name": "Panel", "id": "panel", "components": [
                   {"type": "MoreGame", "Infors": )" +
             games + R"(, "MoreGameContainer": "#list"}],
                 "children": [{"name": "List", "id": "list", "children": [)" +
             entries + "]}]}]}");
    }
    rt::Node& list() { return node("list"); }
    const std::vector<std::string>& opened() { return headless().browser.opened; }
    // The tap has to fall between the start and the end of a frame. `index` is the position in the
    // list, which need not match the entry's name.
    void tap_child(int index) {
        world_->begin_frame(0.02);
        world_->tap(list().child(index)->component<rt::Button>());
        world_->end_frame();
    }

    static constexpr const char* kGames = R"([{"AndroidName": "A", "AndroidLink": "https://a.test"},
        {"AndroidName": "B", "AndroidLink": "https://b.test"},
        {"AndroidName": "C", "AndroidLink": "https://c.test"}])";
    // The smallest template the panel accepts: a button on the entry, a SpriteImage on its first
    // child and a Text on its second.
    static constexpr const char* kEntry = R"({"name": "Entry", "components": [{"type": "Button"}],
        "children": [{"name": "Icon", "components": [{"type": "SpriteImage"}]},
                     {"name": "Title", "components": [{"type": "Text"}]}]})";
};

// One template and three games give three children, named "0" to "2". One listener each shows that
// the template's own button was not wired again for every copy.
TEST_F(MoreGames, EachEntryOpensItsOwnLinkOnceByTheNameItHasAtTheClick) {
    load_panel(kEntry);
    ASSERT_EQ(list().child_count(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list().child(i)->name(), std::to_string(i));
        EXPECT_EQ(list().child(i)->component<rt::Button>().on_click().size(), 1u);
    }
    tap_child(1);
    EXPECT_EQ(opened(), std::vector<std::string>{"https://b.test"});
    // Renamed, an entry opens the link its new name numbers.
    list().child(2)->set_name("0");
    // The third entry now bears the name "0", so it opens the first game's link and not the
    // third's.
    tap_child(2);
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://b.test", "https://a.test"}));
    EXPECT_EQ(errors(), 0);
}

// Only the plain decimal form of an index in range counts. With three games "3" is one past the
// end, "01" and "+1" are numbers in another spelling, and the last name does not fit a 32-bit int.
TEST_F(MoreGames, ANameThatIsNotAnEntryNumberOpensNothing) {
    load_panel(kEntry);
    for (const char* name : {"01", "+1", " 1", "1 ", "1x", "-1", "3", "Entry", "", "99999999999"}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        int before = errors();
        list().child(1)->set_name(name);
        tap_child(1);
        EXPECT_TRUE(opened().empty());
        EXPECT_EQ(errors(), before + 1);
    }
}

struct TemplateCase {
    const char* what;
    std::string entries;
};

// Each case lacks one piece of the template. The entry must keep its name and get no listener, so
// the checks have to come before any change to the template.
TEST_F(MoreGames, ABadTemplateIsOneLineAndNoEntry) {
    const TemplateCase cases[] = {
        {"no template", ""},
        {"no button", R"({"name": "Entry", "children": [
            {"name": "Icon", "components": [{"type": "SpriteImage"}]},
            {"name": "Title", "components": [{"type": "Text"}]}]})"},
        {"one child", R"({"name": "Entry", "components": [{"type": "Button"}],
            "children": [{"name": "Icon", "components": [{"type": "SpriteImage"}]}]})"},
        {"no icon", R"({"name": "Entry", "components": [{"type": "Button"}], "children": [
            {"name": "Icon", "components": [{"type": "Image"}]},
            {"name": "Title", "components": [{"type": "Text"}]}]})"},
        {"no title", R"({"name": "Entry", "components": [{"type": "Button"}], "children": [
            {"name": "Icon", "components": [{"type": "SpriteImage"}]},
            {"name": "Title", "components": [{"type": "SpriteImage"}]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Started again for each case, so that the expected single error belongs to this case
        // alone.
        start();
        load_panel(c.entries);
        EXPECT_EQ(errors(), 1);
        EXPECT_EQ(list().child_count(), c.entries.empty() ? 0u : 1u);
        if (list().child_count() == 0) continue;
        EXPECT_EQ(list().child(0)->name(), "Entry");
        // The case without a button has nothing to look at here, hence the lookup that may give
        // null.
        if (auto* b = list().child(0)->get_component<rt::Button>()) {
            EXPECT_TRUE(b->on_click().empty());
        }
    }
}

TEST_F(MoreGames, AnEmptyListLeavesItsTemplateAsConfigured) {
    load_panel(kEntry, "[]");
    ASSERT_EQ(list().child_count(), 1u);
    EXPECT_EQ(list().child(0)->name(), "Entry");
    EXPECT_TRUE(list().child(0)->component<rt::Button>().on_click().empty());
    EXPECT_EQ(errors(), 0);
}

TEST_F(MoreGames, ThePrivacyPageNeedsTheSetting) {
    // This world has no scene manager, so no game.json to read the address from.
    load_panel(kEntry);
    // The failure inside Onprav is expected, so it runs under `guarded`, where it shows up as one
    // counted error and does not end the test.
    world_->guarded("test", [this] { node("panel").component<game::MoreGame>().Onprav(); });
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(errors(), 1);
}

}  // namespace
