/*
 * Sends one prop through its numbered preference slot and checks what comes back. A test puts the
 * prop in a place with certain flags and saves it, then builds a second world from the same store
 * and restores it there. As the second world is loaded from the same scene text, differences from
 * that text can only come from the stored keys. open() must run before places(), because it looks
 * up the bar and the park anew in each world.
 */
#include "game_fixture.h"
#include "props_level.h"

#include "inventory/Props_button.h"
#include "inventory/prop_slot.h"
#include "platform/components/image.h"
#include "platform/resources.h"

namespace {

// A prop and the places it can be in, without the level's archive behaviours: the prop saves
// and restores its own slot.
const char* kRoom = R"({"nodes": [
  {"name": "Bar", "id": "bar", "children": [{"name": "Other", "id": "other"}]},
  {"name": "Park", "id": "park", "active": false},
  {"name": "Marker", "id": "itm", "active": false, "components": [{"type": "Button"}]},
  {"name": "View", "id": "view", "active": false, "components": [{"type": "Image"}]},
  {"name": "Room", "id": "room", "children": [
     {"name": "Door", "id": "door", "components": [{"type": "Button"}]},
     {"name": "Door2", "id": "door2", "components": [{"type": "Button"}]},
     {"name": "P", "id": "p", "components": [
        {"type": "Image", "texture": "mate1/pic0"}, {"type": "Button"},
        {"type": "Props_button", "savenu": 5, "pe": ["mate1/pic0"], "prop": true,
         "rep": ["mate1/pic0", "mate1/pic1", "mate1/pic2"], "fe": ["#door", "#door2"],
         "PropsXX": "#view:Image", "Props": "#bar", "itm": "#itm", "sx": "#room"}]}]}]})";

// The place decides how much is written: the bar stores the flags too, the park only the place,
// and any other parent nothing.
struct SlotCase {
    const char* place;  // the prop's parent at save time
    bool button, prop, ColorButton, itme;
    const char* picture;            // the current picture; "" for a prop without a picture sequence
    std::vector<std::string> keys;  // the slot's keys the save writes
};

class PropSlot : public testing_game::PropsWorld {
protected:
    // A new world on the room; `fresh` forgets every stored key first.
    void open(bool fresh) {
        // start() flushes the previous world first, so keys saved there are on disk when the new
        // one reads them.
        start();
        // The keys go before the scene is loaded, so that no old slot can affect the props while
        // they start up.
        if (fresh) world_->prefs().clear();
        load(kRoom);
        bar_ = &node("bar");
        park_ = &node("park");
    }
    game::PropPlaces places() { return {bar_, park_}; }
    // Keys come back in the fixed order of this list, so the expected lists must use the same
    // order.
    std::vector<std::string> stored_keys() {
        std::vector<std::string> out;
        for (const char* k : {"save5", "butto5", "prop5", "ColorButton5", "itme5", "saveitm5"})
            if (world_->prefs().has(k)) out.push_back(k);
        return out;
    }
    rt::Ref<rt::Node> bar_, park_;
};

TEST_F(PropSlot, APropSavesItsSlotAndTheNextWorldRestoresIt) {
    const std::vector<std::string> all = {"save5",        "butto5", "prop5",
                                          "ColorButton5", "itme5",  "saveitm5"};
    const SlotCase cases[] = {
        {"bar", true, false, true, false, "pic1", all},
        {"bar", false, true, false, true, "pic2", all},
        {"bar",
         true,
         true,
         false,
         false,
         "",
         {"save5", "butto5", "prop5", "ColorButton5", "itme5"}},
        {"park", true, false, true, true, "pic1", {"save5"}},
        {"room", true, false, true, true, "pic1", {}},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + c.picture);
        open(true);
        rt::Node& n = node("p");
        auto& p = prop("p");
        n.set_parent(&node(c.place), false);
        p.button = c.button;
        p.prop = c.prop;
        p.ColorButton = c.ColorButton;
        p.itme = c.itme;
        // The first entry of pe is the current picture. Emptying rep instead makes a prop without
        // a sequence, for which saveitm5 is not written.
        if (*c.picture)
            p.pe[0] = world_->resources().texture(std::string("mate1/") + c.picture);
        else
            p.rep.clear();
        game::save_prop_slot(*world_, n, 5, places());
        EXPECT_EQ(stored_keys(), c.keys);

        open(false);
        int bar_position = 0;
        game::restore_prop_slot(*world_, node("p"), 5, places(), bar_position);
        const std::string place = c.place;
        // For "room" nothing was stored, and the prop stays where the scene text puts it.
        EXPECT_EQ(node("p").parent(), &node(place));
        // The restore counts up the position for a prop that lands in the bar and leaves it alone
        // otherwise.
        EXPECT_EQ(bar_position, place == "bar" ? 1 : 0);
        // The flags are stored only for the bar, so there is nothing more to compare for the other
        // places.
        if (place != "bar") continue;
        // The position started at 0, so the prop goes in front of the node already in the bar.
        EXPECT_EQ(children("bar"), (std::vector<std::string>{"P", "Other"}));
        EXPECT_EQ(prop("p").button, c.button);
        // The flag is the reverse of the component's state: a true button flag leaves the Button
        // disabled.
        EXPECT_EQ(node("p").component<rt::Button>().is_enabled(), !c.button);
        EXPECT_EQ(prop("p").prop, c.prop);
        EXPECT_EQ(prop("p").ColorButton, c.ColorButton);
        EXPECT_EQ(prop("p").itme, c.itme);
        // With no stored picture the prop keeps pic0 from the scene text.
        EXPECT_EQ(rt::at(prop("p").pe, 0)->name(), *c.picture ? c.picture : "pic0");
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(PropSlot, OnlyAPropSavedInTheBarIsRepicked) {
    for (int place : {0, 1, 2}) {
        SCOPED_TRACE(place);
        open(true);
        // Place 1 means the bar. With 0 or 2 the prop must stay in the room, even though a picture
        // is stored for it.
        world_->prefs().set_int("save5", place);
        world_->prefs().set_string("saveitm5", "pic2");
        rt::Ref<rt::Node> p = &node("p");
        EXPECT_EQ(game::repick_prop(*world_, p, 5), place == 1);
        EXPECT_EQ(node("p").parent(), &node(place == 1 ? "bar" : "room"));
    }
    // An empty entry in the prop list is read only for a slot saved in the bar.
    world_->prefs().set_int("save6", 0);
    EXPECT_FALSE(game::repick_prop(*world_, rt::Ref<rt::Node>(), 6));
}

}  // namespace
