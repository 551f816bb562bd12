/*
 * Checks how picked-up props survive a restart through the preference keys of their slots. Each
 * prop has a slot number that ends its key names, such as save0 for slot 0. The tests either click
 * props and restart, or set the keys by hand between start() and load(), and then look at each
 * prop's parent, picture and flags. A stored save value of 1 brings a prop back into the bar and 2
 * puts it in the park; without the key it stays where the scene has it.
 */
#include "game_fixture.h"
#include "props_level.h"

#include "inventory/Props_button.h"
#include "platform/components/image.h"
#include "platform/resources.h"

using testing_game::props_level_json;
using testing_game::PropSpec;

namespace {

class PropSlots : public testing_game::PropsWorld {
protected:
    // Names of the bar's children in child order, so comparisons also check the order.
    std::vector<std::string> bar() { return children("bar"); }
    rt::PrefStore& prefs() { return world_->prefs(); }
};

TEST_F(PropSlots, PickUpTwoUseOneRestartBothBackUsedOneDimmed) {
    std::string level = props_level_json(
        {{"p0", 0},
         {"p1", 1, "mate1/pic0", {"mate1/pic0", "mate1/pic1", "mate1/pic2"}, {"#door2"}},
         {"p2", 2, "mate1/key2", {}, {}}});
    start();
    load(level);
    tap("p0");
    tap("p1");
    world_->guarded("test", [&] {
        prop("p1").OnPicture();
        prop("p1").OnPicture();
    });
    tap("p0");  // select: the door appears
    // Clicking the shown door uses p0 up. It keeps its place in the bar but is dimmed from then
    // on.
    tap("door");
    EXPECT_EQ(image("p0").color(), game::kDimmed);
    EXPECT_EQ(prefs().get_int("save0"), 1);
    EXPECT_EQ(prefs().get_string("saveitm1"), "pic1");
    EXPECT_TRUE(world_->log().contains("savepic1"));
    // A prop still lying in the scene keeps its keys as they were.
    EXPECT_FALSE(prefs().has("save2"));

    start();
    load(level);
    EXPECT_EQ(bar(), (std::vector<std::string>{"p0", "p1"}));
    EXPECT_EQ(image("p0").color(), game::kDimmed);
    EXPECT_EQ(image("p1").color(), game::kFullTint);
    // The re-pick shows the current picture on the prop.
    EXPECT_EQ(texture("p1"), "pic1");
    EXPECT_EQ(rt::at(prop("p1").pe, 0)->name(), "pic1");
    EXPECT_EQ(prop("p1").zh, 2);
    EXPECT_EQ(node("p2").parent(), &node("root"));
    // Back in the bar, a click selects (it does not pick up again) and saves again.
    tap("p1");
    // The marker node moves under the selected prop, which tells a selection from a second
    // pick-up.
    EXPECT_EQ(node("itm").parent(), &node("p1"));
    EXPECT_EQ(bar(), (std::vector<std::string>{"p0", "p1"}));
    EXPECT_NE(archive().find("\"activeSelf\""), std::string::npos);
    EXPECT_EQ(errors(), 0);
}

TEST_F(PropSlots, SlotsRestoreIntoTheBarInSlotOrder) {
    std::vector<PropSpec> specs;
    for (int i = 0; i < 8; ++i) specs.push_back({"p" + std::to_string(i), i, "mate1/key", {}, {}});
    std::string level = props_level_json(specs);
    start();
    load(level);
    // Picked up as 7, 2, 5, which is the bar's order until the restart. The restore goes through
    // the slots by number, so it becomes 2, 5, 7.
    for (int slot : {7, 2, 5}) tap("p" + std::to_string(slot));
    EXPECT_EQ(bar(), (std::vector<std::string>{"p7", "p2", "p5"}));
    start();
    load(level);
    EXPECT_EQ(bar(), (std::vector<std::string>{"p2", "p5", "p7"}));
}

TEST_F(PropSlots, SlotRestoreAppliesTheStoredFlags) {
    std::string level = props_level_json(
        {{"p0", 0, "mate1/key", {}, {"#door"}, R"(, "prop": false, "itme": false)"},
         {"p1", 1, "mate1/pic0", {"mate1/pic0", "mate1/pic1", "mate1/pic2"}, {}, R"(, "me": true)"},
         {"p2", 2, "mate1/key2", {}, {}},
         {"p3", 3, "mate1/key2", {}, {}}});
    start();
    load(level);
    tap("wall");
    start();
    auto& p = world_->prefs();
    // The keys must be in place before load(), because the restore reads them while the level is
    // loaded.
    p.set_int("save0", 1);
    p.set_int("prop0", 1);   // a 1 leaves the configured (cleared) flag
    p.set_int("butto0", 1);  // the prop's own button is disabled
    // Unlike prop0, a stored 1 here does set the flag, which the spec configures as false.
    p.set_int("itme0", 1);
    p.set_int("ColorButton0", 1);
    p.set_int("itm_colol0", 1);
    p.set_int("save1", 1);
    p.set_string("saveitm1", "pic2");  // the last picture of the sequence
    p.set_int("save2", 2);             // parked
    // Slot 3 never saved: left where the scene put it.
    load(level);
    EXPECT_FALSE(prop("p0").prop);
    EXPECT_TRUE(prop("p0").button);
    EXPECT_FALSE(node("p0").component<rt::Button>().is_enabled());
    EXPECT_TRUE(prop("p0").itme);
    EXPECT_TRUE(prop("p0").ColorButton);
    EXPECT_EQ(image("p0").color(), game::kDimmed);
    EXPECT_EQ(texture("p1"), "pic2");
    EXPECT_FALSE(prop("p1").me);
    EXPECT_EQ(prop("p1").zh, 3);
    EXPECT_EQ(node("p2").parent(), &node("park"));
    EXPECT_EQ(node("p3").parent(), &node("root"));
    EXPECT_EQ(bar(), (std::vector<std::string>{"p0", "p1"}));
}

TEST_F(PropSlots, APropMovedElsewhereIsBackInTheBarAfterTheNextRestore) {
    std::string level = props_level_json({{"p0", 0}});
    start();
    load(level);
    tap("p0");
    // Moved after the pick-up, so its last parent is the drawer; the restore still puts it under
    // the bar.
    node("p0").set_parent(&node("drawer"), false);
    start();
    load(level);
    EXPECT_EQ(node("p0").parent(), &node("bar"));
}

}  // namespace
