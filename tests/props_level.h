/*
 * Builds the scene text of a small level from a list of prop descriptions, and gives tests a world
 * holding the pictures and sounds that text names. Each PropSpec turns into a node under the level
 * root plus a reference in the slot list, so the order of the specs is the order of the slots. A
 * test loads the text into a PropsWorld and then looks at props, images and children by id. The
 * texts are pasted together without escaping, so names must hold no quotes or backslashes.
 */
#pragma once
// A small level with a sound manager and props, for the prop and slot tests.

#include <string>
#include <vector>

#include "game_fixture.h"
#include "inventory/Props_button.h"
#include "platform/components/image.h"
#include "platform/resources.h"

namespace testing_game {

// One prop of the level. Only the id and savenu have to be given; the defaults show the key
// picture, leave rep empty and point fe at the hidden door.
struct PropSpec {
    // Parameters and members share their names: inside the parentheses the parameter is meant, so
    // each move empties the argument and fills the member.
    PropSpec(std::string id, int savenu, std::string pe = "mate1/key",
             std::vector<std::string> rep = {}, std::vector<std::string> fe = {"#door"},
             std::string extra = "")
        : id(std::move(id)),
          savenu(savenu),
          pe(std::move(pe)),
          rep(std::move(rep)),
          fe(std::move(fe)),
          extra(std::move(extra)) {}
    std::string id;
    int savenu;
    // Used twice: as the starting texture of the node's Image and as the single entry of the
    // Props_button's pe list, so both agree at load.
    std::string pe;
    std::vector<std::string> rep;
    std::vector<std::string> fe;
    std::string extra;  // more "field": value pairs, with a leading comma
};

// Two items a and b give ["a","b"]; an empty vector gives [], which is still a valid JSON list.
inline std::string quoted_list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\"" : "\"") + items[i] + "\"";
    return out + "]";
}

// The name doubles as the id, because the Volume finds its AudioSource through a reference built
// from it, such as #SoundManager:AudioSource.
inline std::string sound_manager_json(const std::string& name = "SoundManager") {
    std::vector<std::string> clips;
    // Two-digit names, cue00 to cue45, without extension. They must match the .wav files the
    // fixtures create.
    for (int i = 0; i < 46; ++i)
        clips.push_back("sounds/cue" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    return R"({"name": ")" + name + R"(", "id": ")" + name + R"(", "components": [
        {"type": "AudioSource"},
        {"type": "Volume", "sound": "#)" +
           name + R"(:AudioSource", "oun": )" + quoted_list(clips) + "}]}";
}

// Props listed in slot order in JsonArchiveControl.props. The bar, the marker and the inspection
// view sit outside the level root, so that picking and selecting props never shifts the walk.
inline std::string props_level_json(const std::vector<PropSpec>& props, bool with_sound = true) {
    // Every prop node starts with a comma since it follows the Drawer node in the same child list;
    // slots get commas only between entries, as they fill a list of their own.
    std::string prop_nodes, slots;
    for (std::size_t i = 0; i < props.size(); ++i) {
        const PropSpec& p = props[i];
        slots += std::string(i ? "," : "") + "\"#" + p.id + "\"";
        // Props stand in a row, 100 apart: the first at x 100, the second at 200.
        prop_nodes += R"(,{"name": ")" + p.id + R"(", "id": ")" + p.id + R"(", "rect": {"pos": [)" +
                      std::to_string(100 * (i + 1)) + R"(, 300], "size": [60, 60]}, "components": [
            {"type": "Image", "texture": ")" +
                      p.pe + R"("},
            {"type": "Button"},
            {"type": "Props_button", "savenu": )" +
                      std::to_string(p.savenu) + R"(, "pe": [")" + p.pe + R"("], "rep": )" +
                      quoted_list(p.rep) + R"(, "fe": )" + quoted_list(p.fe) +
                      R"(, "PropsXX": "#view:Image", "Props": "#bar", "itm": "#itm", "sx": "#sx")" +
                      p.extra + "}]}";
    }
    // The separating comma goes with the manager, so leaving it out keeps the node list valid.
    std::string sound = with_sound ? sound_manager_json() + "," : "";
    // The ids here are what the props refer to: bar, sx, itm, view and, by default, door. Renaming
    // one breaks those references.
    return R"({"nodes": [)" + sound + R"(
      {"name": "Level", "id": "level", "components": [
         {"type": "LevelControl", "Root": "#root"},
         {"type": "JsonArchiveControl", "prpo": "#bar", "dy": "#park", "props": [)" +
           slots + R"(]}]},
      {"name": "UI", "id": "ui", "children": [
         {"name": "Bar", "id": "bar"},
         {"name": "Overflow", "id": "sx"},
         {"name": "Marker", "id": "itm", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
         {"name": "View", "id": "view", "active": false, "components": [{"type": "Image"}, {"type": "Button",
            "onClick": [{"target": "#view", "method": "Node.SetActive", "arg": false}]}]}]},
      {"name": "LevelRoot", "id": "root", "children": [
         {"name": "Wall", "id": "wall", "components": [{"type": "Button"}]},
         {"name": "Park", "id": "park", "active": false},
         {"name": "Door", "id": "door", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
         {"name": "Door2", "id": "door2", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
         {"name": "Drawer", "id": "drawer", "active": false}
         )" +
           prop_nodes + "]}]}";
}

// A world with the pictures and the 46 cue sounds the props level uses.
class PropsWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // A spec that names another picture needs its own resource from the test.
        for (const char* t : {"key", "key2", "pic0", "pic1", "pic2", "gem"})
            resource(std::string("mate1/") + t + ".png");
        for (int i = 0; i < 46; ++i)
            resource("sounds/cue" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".wav");
    }
    game::Props_button& prop(const std::string& id) {
        return node(id).component<game::Props_button>();
    }
    rt::Image& image(const std::string& id) { return node(id).component<rt::Image>(); }
    // A dash stands for an image without a texture, so tests can compare plain strings.
    std::string texture(const std::string& id) {
        auto* t = image(id).texture();
        return t ? t->name() : "-";
    }
    // Direct children only, in tree order, and by name rather than id: the node with id sx is
    // listed as Overflow.
    std::vector<std::string> children(const std::string& id) {
        std::vector<std::string> out;
        for (auto& c : node(id).children()) out.push_back(c->name());
        return out;
    }
};

}  // namespace testing_game
