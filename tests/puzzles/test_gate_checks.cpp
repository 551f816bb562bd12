// Puzzles and gates that code put together past the scene loader's list rules: their handlers
// check the same rules, and every index and reference, before the first change, so a bad one
// is one error line naming the field and changes nothing. And the frame puzzles' queries, which
// no click list reaches.

#include <functional>
#include <sstream>
#include <string>

#include "game_fixture.h"
#include "inventory/Props_button.h"
#include "platform/components/image.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "props_level.h"
#include "puzzles/IchangeImage.h"
#include "puzzles/JugeRLContrel.h"
#include "puzzles/changeImage.h"
#include "puzzles/judges.h"
#include "puzzles/m13changetexture.h"
#include "puzzles/my13color.h"
#include "puzzles/node_steps.h"
#include "puzzles/picture_frames.h"

namespace {

// Loads a room from JSON and can print its visible state as text, so that a test can break a list
// from code and compare the room before and after the handler ran.
class GateChecks : public testing_game::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // The sound manager that load_room puts into every room names all of these cues.
        for (int i = 0; i < 46; ++i)
            resource("sounds/cue" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".wav");
        for (const char* p : {"p0", "p1", "p2", "p3", "k0", "k1", "k2", "k3", "item10"})
            resource(std::string("mate1/") + p + ".png");
        // Called once the files exist; the rooms are loaded later, by each test.
        start();
    }

    // Takes the child nodes of Room as comma-separated JSON objects, without the outer brackets.
    // The bar, the marker and the view stand beside the room under UI, so the marker starts out
    // under no prop.
    void load_room(const std::string& children) {
        load(R"({"nodes": [)" + testing_game::sound_manager_json() +
             R"(, {"name": "UI", "children": [{"name": "Bar", "id": "bar"},
                   {"name": "Marker", "id": "itm", "active": false,
                    "components": [{"type": "Image"}, {"type": "Button"}]},
                   {"name": "View", "id": "view", "components": [{"type": "Image"}]}]},
             {"name": "Room", "id": "room", "children": [)" +
             children + "]}]}");
    }

    // Every node's own flag, picture, tint and button flag, in tree order.
    std::string state() const {
        // Of the tint only the red part is printed, which is enough to tell a tile dimmed to 0.4
        // from one at full colour. As children are printed after their parent, moving a node
        // changes the text as well.
        std::ostringstream out;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(const rt::Node&)> walk = [&](const rt::Node& n) {
            out << n.path() << (n.active_self() ? " on" : " off");
            if (auto* i = n.get_component<rt::Image>())
                out << " " << (i->texture() ? i->texture()->name() : "-") << " " << i->color().r;
            if (auto* b = n.get_component<rt::Button>()) out << (b->is_enabled() ? " +" : " -");
            out << "\n";
            for (const auto& c : n.children()) walk(*c);
        };
        for (rt::Node* root : world_->roots()) walk(*root);
        return out.str();
    }

    // Later error lines overwrite earlier ones; the result is empty when the log holds no error.
    std::string last_error() const {
        std::string last;
        for (const auto& l : world_->log().lines())
            if (l.level == rt::LogLevel::error) last = l.text;
        return last;
    }
};

// Finds a node by id, or one of its components when T is given. The id must exist in the loaded
// room, as the pointer is dereferenced unchecked.
template <class T = rt::Node>
T& in(rt::World& world, const char* id) {
    rt::Node& n = *world.find_by_id(id);
    // Decided at compile time: with an ordinary if, returning the node would not compile for a
    // component type.
    if constexpr (std::is_same_v<T, rt::Node>)
        return n;
    else
        return n.component<T>();
}

// Makes n image nodes called prefix0, prefix1 and so on, without a comma before the first. Only
// index 2 is active, so a set of one or two tiles has none active. The extra text lands inside the
// Image object and needs its own leading comma.
std::string tiles(const std::string& prefix, int n, const std::string& extra = "") {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::string(i ? "," : "") + R"({"name": ")" + prefix + std::to_string(i) +
               R"(", "id": ")" + prefix + std::to_string(i) + R"(", "active": )" +
               (i == 2 ? "true" : "false") + R"(, "components": [{"type": "Image")" + extra + "}]}";
    return out;
}

// For example, refs("t", 2, ":Image") gives ["#t0:Image","#t1:Image"]; the suffix refers to a
// component instead of the node.
std::string refs(const std::string& prefix, int n, const std::string& suffix = "") {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::string(i ? "," : "") + "\"#" + prefix + std::to_string(i) + suffix + "\"";
    return "[" + out + "]";
}

// Each room is loaded with complete lists and broken only afterwards from code, so it is the
// handler's own check that has to answer.
TEST_F(GateChecks, AListBrokenByCodeIsOneErrorLineNamingItsFieldAndChangesNothing) {
    struct Case {
        const char* name;
        std::string room;
        std::function<void(rt::World&)> run;  // breaks a rule, then calls the handler
        std::string error;
    };
    // The errors are compared in full, so each one fixes the field name, the number of entries
    // found and the number needed.
    const Case cases[] = {
        {"a wheel of three faces",
         tiles("f", 4) + R"(, {"name": "Wheels", "id": "w", "components": [{"type": "IchangeImage",
             "Mtexture": [{"thistexture": )" +
             refs("f", 4) + "}, {\"thistexture\": " + refs("f", 4) +
             "}, {\"thistexture\": " + refs("f", 4) + "}]}]}",
         [](rt::World& w) {
             // The three wheels share the same four nodes, which is enough because the call must
             // fail before it turns any of them. Only the first list is shortened, hence the index
             // 0 in the message.
             auto& wheels = in<game::IchangeImage>(w, "w");
             wheels.Mtexture[0].thistexture.pop_back();
             wheels.Onaddbt(0);
         },
         "Mtexture[0].thistexture: holds 3 entries, needs 4"},
        {"three colour tiles",
         tiles("t", 4) + R"(, {"name": "Colors", "id": "c", "components": [{"type": "my13color",
             "MyImage": )" +
             refs("t", 4) + R"(, "Mynub": [0, 0, 0, 0]}]})",
         [](rt::World& w) {
             // Both lists lose an entry and so still agree at three each. Equal lengths are
             // therefore not enough; the tile list must hold four.
             auto& c = in<game::my13color>(w, "c");
             c.MyImage.pop_back();
             c.Mynub.pop_back();
             c.Onbt(0);
         },
         "MyImage: holds 3 entries, needs 4"},
        {"three tile pictures",
         tiles("t", 4) +
             R"(, {"name": "Tiles", "id": "c", "components": [{"type": "m13changetexture",
             "RawimageList": )" +
             refs("t", 4, ":Image") +
             R"(, "Mynub": [0, 0, 0, 0], "TextureList": ["mate1/p0", "mate1/p1", "mate1/p2", "mate1/p3"]}]})",
         [](rt::World& w) {
             // Tiles and numbers stay at four; only the pictures they would be given run short.
             auto& c = in<game::m13changetexture>(w, "c");
             c.TextureList.pop_back();
             c.Onbtn(0);
         },
         "TextureList: holds 3 entries, needs 4"},
        {"frames without a prop picture for each",
         tiles("t", 4) + R"(, {"name": "Frames", "id": "c", "components": [{"type": "m40control",
             "Mtextuer": ["mate1/p0", "mate1/p1", "mate1/p2", "mate1/p3"], "itm": "#itm",
             "itemtexture": ["mate1/k0", "mate1/k1", "mate1/k2", "mate1/k3"], "myimage": )" +
             refs("t", 4) + "}]}",
         [](rt::World& w) {
             // Frame pictures and frames remain complete, so only the list of prop pictures can be
             // at fault.
             auto& c = in<game::m40control>(w, "c");
             c.itemtexture.pop_back();
             c.OnbtC(0);
         },
         "itemtexture: holds 3 entries, needs 4"},
        {"a judgement of no marker",
         R"({"name": "Q1", "id": "q1", "active": false}, {"name": "Q2", "id": "q2", "active": false},
            {"name": "Judge", "id": "c", "components": [{"type": "jugetrue", "Q1": "#q1", "Q2": "#q2",
             "panduantitruelist": ["#q1"], "nub": 5}, {"type": "Button"}]})",
         [](rt::World& w) {
             // Asking whether all markers are on comes out true for an empty list, as
             // MyPassWordTool::JugeTrue does, so emptiness needs an error of its own.
             auto& c = in<game::jugetrue>(w, "c");
             c.panduantitruelist.clear();
             c.onbtn();
         },
         "panduantitruelist: holds 0 entries, needs 1"},
        {"a stepper of no pictures",
         tiles("t", 1) + R"(, {"name": "Step", "id": "c", "components": [{"type": "changeImage",
             "Changetexture": ["mate1/p0"], "changetag": "#t0:Image", "mytrue": "#t0"}]})",
         [](rt::World& w) {
             // With no pictures there is no valid index to step to, so the check has to come
             // before any stepping.
             auto& c = in<game::changeImage>(w, "c");
             c.Changetexture.clear();
             c.Onbut();
         },
         "Changetexture: holds 0 entries, needs 1"},
        // Both props used up and no marker set: the reset would give the props back first.
        {"a pair whose other pictures are fewer",
         tiles("t", 2, R"(, "color": [0.4, 0.4, 0.4, 1])") +
             R"(, {"name": "Left", "id": "left", "active": false},
             {"name": "Pair", "id": "c", "components": [{"type": "JugeRLContrel",
              "Clean": ["#t0", "#t1"], "List": ["#t0"], "OtherList": ["#t1"], "itm": "#itm",
              "isTrue": "#left", "leftistrue": "#left", "rightistrue": "#left"}]})",
         [](rt::World& w) {
             // The tiles are plain images in the JSON and become props here. Adding the component
             // after the first snapshot does not disturb the comparison, since state() prints no
             // props.
             for (const char* id : {"t0", "t1"}) in(w, id).add_component<game::Props_button>();
             auto& c = in<game::JugeRLContrel>(w, "c");
             c.OtherList.clear();
             c.Onback();
         },
         "OtherList: holds 0 entries, needs 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_room(c.room);
        // The log keeps growing over the cases, so the count is compared with the one taken after
        // this room was loaded.
        int before_errors = errors();
        std::string before;
        // An error leaving the handler ends up as one log line that begins with the label given
        // here, which is why the expected text starts with /Room. The snapshot is taken before
        // c.run breaks anything.
        world_->guarded("/Room", [&] {
            before = state();
            c.run(*world_);
        });
        EXPECT_EQ(errors(), before_errors + 1);
        EXPECT_EQ(last_error(), "/Room: " + c.error);
        EXPECT_EQ(state(), before);
    }
}

// Three frames have the indices 0 to 2, so the answer 4 cannot be mistaken for a frame.
TEST_F(GateChecks, TheFrameQueriesReadTheSelectedPropAndAnswerFourForNone) {
    // Four tiles are made but only t0 to t2 are frames; t3 is left over. None of them has a
    // picture at first.
    load_room(tiles("t", 4) +
              R"(, {"name": "Frames", "id": "c", "components": [{"type": "U28change",
        "Mtextuer": ["mate1/p0", "mate1/p1", "mate1/p2"], "itm": "#itm",
        "itemtexture": ["mate1/k0", "mate1/k1", "mate1/k2"], "myimage": )" +
              refs("t", 3) + R"(}]},
        {"name": "Prop", "id": "prop", "components": [{"type": "Image", "texture": "mate1/k1"}]})");
    // One null picture in pe, while the node's Image shows k1: a query that went by pe would find
    // nothing.
    node("prop").add_component<game::Props_button>()->pe = {nullptr};
    auto& frames = node("c").component<game::U28change>();
    auto& marker = node("itm");
    // The marker hidden, or at home under the UI: nothing is selected.
    EXPECT_FALSE(frames.OnMtexture());
    EXPECT_EQ(frames.OnMtexturenub(), 4);
    // With nothing selected there is no picture to look for among the frames, and the answer is
    // true.
    EXPECT_TRUE(frames.Onm());
    // Visible, but still a child of UI rather than of a prop.
    marker.set_active(true);
    EXPECT_EQ(frames.OnMtexturenub(), 4);
    // Under the prop: the prop's own image decides, not its current picture.
    marker.set_parent(&node("prop"), false);
    EXPECT_TRUE(frames.OnMtexture());
    // The prop shows k1, which is entry 1 of itemtexture.
    EXPECT_EQ(frames.OnMtexturenub(), 1);
    EXPECT_TRUE(frames.Onm());
    // Entry 1 of Mtextuer is p1, and now the frame at index 2 already shows it. Its position does
    // not matter: Onm turns false although the frame at index 1 is still empty.
    node("t2").component<rt::Image>().set_texture(world_->resources().texture("mate1/p1"));
    EXPECT_FALSE(frames.Onm());
    // A picture no frame takes.
    node("prop").component<rt::Image>().set_texture(world_->resources().texture("mate1/k3"));
    EXPECT_FALSE(frames.OnMtexture());
    EXPECT_EQ(frames.OnMtexturenub(), 4);
    // p1 is still on t2, yet k3 leads to no frame picture, so nothing counts as already shown.
    EXPECT_TRUE(frames.Onm());
    EXPECT_EQ(errors(), 0);
}

// Every number has just one accepted spelling: 0 is fine, 02 and 00 are not. The largest 32-bit
// int passes, while one more gives no value instead of wrapping round.
TEST(PlainDecimal, DigitsOnlyWithoutALeadingZeroOrSign) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {{"0", 0},
                          {"7", 7},
                          {"10", 10},
                          {"2147483647", 2147483647},
                          {"02", std::nullopt},
                          {"00", std::nullopt},
                          {"", std::nullopt},
                          {"-1", std::nullopt},
                          {"+1", std::nullopt},
                          {" 4", std::nullopt},
                          {"4 ", std::nullopt},
                          {"two", std::nullopt},
                          {"2147483648", std::nullopt}};
    // Comparing optionals checks both whether there is a value and which one it is.
    for (const Case& c : cases) EXPECT_EQ(game::plain_decimal(c.text), c.value) << c.text;
}

}  // namespace
