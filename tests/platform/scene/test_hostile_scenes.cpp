// Scene files made to hurt: nodes nested without end, keys given twice, clips whose start events
// start each other, laps too short to end, labels of millions of characters. Each is one line;
// nothing crashes, hangs or takes the memory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/components/animation_player.h"
#include "platform/components/button.h"
#include "platform/components/text.h"
#include "platform/data_limits.h"
#include "platform/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/values/load_context.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Feeds the scene loader and the running world oversized, endlessly nested or self-triggering
// input and checks that each case ends in one exact message or a bounded result. Scene text is
// written to a real file and read back, so the checks on file type, size, nesting and repeated
// keys run before the nodes are built. Load failures are caught and compared as strings, while the
// run-time cases install the scene, drive it with taps and frames, and then read the world's error
// log. Small text builders put together the nested nodes and the clips that start one another.
class HostileScenes : public WorldTest {
protected:
    // Writes scenes/NAME.json and builds it as the game does, from the file.
    std::unique_ptr<Scene> build(const std::string& name, const std::string& text) {
        fs::path file = dir() / "data" / "scenes" / (name + ".json");
        fs::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the file is read back.
        std::ofstream(file, std::ios::binary) << text;
        auto doc = read_scene_json(file, "scenes/" + name + ".json");
        return build_scene(doc, "scenes/" + name + ".json", registry_, world().resources());
    }
    std::string load_error(const std::string& name, const std::string& text) {
        try {
            build(name, text);
        } catch (const LoadError& e) {
            return e.what();
        }
        // An empty string means the scene was built, which the tests on allowed values compare
        // against.
        return "";
    }
    void load(const std::string& text) { world().switch_scene_now(build("scene", text)); }
    AnimationPlayer& player(const std::string& id) {
        // Both the lookup and the component are dereferenced unchecked: call this just for an id
        // whose node has an AnimationPlayer.
        return *world().find_by_id(id)->get_component<AnimationPlayer>();
    }

    // No class is added here, so these scenes keep to types the runtime itself provides.
    Registry registry_;
};

// Nodes `depth` deep, each the only child of the one before.
std::string nested_nodes(int depth) {
    // Depth 2 gives {"nodes": [{"name": "n", "children": [{"name": "n", "children": []}]}]}. The
    // second loop closes what the first one opened, and the return closes the root.
    std::string text = R"({"nodes": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(HostileScenes, NodesNestedPastTheLimitAreOneLine) {
    // 25,000 deep overflowed the stack; the parse now stops at the limit.
    EXPECT_EQ(load_error("deep", nested_nodes(25000)),
              "scenes/deep.json: lists and objects nest deeper than 128 levels");
    // Each node is two levels (its object and its children's list), below the root's two.
    const int most = static_cast<int>(limits::kJsonDepth) / 2 - 1;
    // With the limit at 128, most is 63: 2 + 2 * 63 is exactly 128 levels and still fits, while 64
    // nodes need 130.
    EXPECT_EQ(load_error("deepest", nested_nodes(most + 1)),
              "scenes/deepest.json: lists and objects nest deeper than 128 levels");
    auto scene = build("fits", nested_nodes(most));
    const Node* n = scene->roots.at(0).get();
    int depth = 1;
    // depth starts at 1 for the root node, and the walk ends at the innermost node, whose path is
    // checked below.
    for (; !n->children().empty(); ++depth) n = n->children()[0].get();
    EXPECT_EQ(depth, most);
    std::string path;
    for (int i = 0; i < most; ++i) path += "/n";
    EXPECT_EQ(n->path(), path);
}

TEST_F(HostileScenes, AMisfitDeepDownNamesItsWholePath) {
    // The path is held once and cut back after each child: a sibling's name never leaks in.
    EXPECT_EQ(load_error("paths", R"({"nodes": [{"name": "A", "children": [
                  {"name": "B", "children": [{"name": "C"}]},
                  {"name": "D", "children": [{"name": "E", "active": 3}]}]}]})"),
              "scenes/paths.json: /A/D/E: active: expected true or false, found an int 3");
}

TEST_F(HostileScenes, AFileThatIsNoSceneFileIsOneLineAndNeverBlocks) {
    fs::path scenes = dir() / "data" / "scenes";
    fs::create_directories(scenes);
    // Opening a FIFO for reading normally waits for a writer, and there is none here. The file's
    // kind therefore has to be found out without a blocking open, or this test would hang.
    ASSERT_EQ(::mkfifo((scenes / "fifo.json").c_str(), 0600), 0);
    fs::create_directory(scenes / "folder.json");
    {
        // Spaces after the object: valid JSON, one byte past the size.
        std::ofstream big(scenes / "big.json", std::ios::binary);
        // The object is 13 characters long, so limit - 12 spaces bring the file to limit + 1
        // bytes. The enclosing block closes the stream before the file is read.
        big << R"({"nodes": []})" << std::string(limits::kSceneFileBytes - 12, ' ');
    }
    const std::pair<std::string, std::string> cases[] = {
        {"fifo", "scenes/fifo.json: is not a regular file"},
        {"folder", "scenes/folder.json: is a folder, not a file"},
        {"big", "scenes/big.json: is larger than 16777216 bytes"},
    };
    for (const auto& [name, message] : cases) {
        try {
            read_scene_json(scenes / (name + ".json"), "scenes/" + name + ".json");
            ADD_FAILURE() << name << " read";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST_F(HostileScenes, AKeyGivenTwiceIsAnErrorNamingItAndItsFile) {
    // Parsers commonly keep just one of two equal keys, which would turn this into a silent choice
    // between "a" and "b".
    EXPECT_EQ(load_error("twice", R"({"nodes": [{"name": "A", "id": "a", "id": "b"}]})"),
              "scenes/twice.json: the key \"id\" is given twice in one object");
}

// A node "#id" with an AnimationPlayer of these clips.
std::string player_node(const std::string& id, const std::string& clips) {
    // The id also serves as the name. Both strings are pasted in unescaped, so an id must hold no
    // quotes, and clips must already be valid JSON list content.
    return R"({"name": ")" + id + R"(", "id": ")" + id +
           R"(", "components": [{"type": "AnimationPlayer", "clips": [)" + clips + "]}]}";
}
// A clip whose start events play these (player, clip) pairs.
std::string clip(const std::string& name, std::vector<std::pair<std::string, std::string>> plays,
                 bool loop = false) {
    // clip("a", {{"q", "b"}}) yields one event at time 0 that makes the player #q play "b". An
    // empty list of plays yields a clip without events, which ends a chain.
    std::string events;
    for (const auto& [player, clip] : plays)
        events += std::string(events.empty() ? "" : ", ") + R"({"time": 0, "target": "#)" + player +
                  R"(", "method": "AnimationPlayer.Play", "arg": ")" + clip + "\"}";
    return R"({"name": ")" + name + R"(", "length": 1, "loop": )" + (loop ? "true" : "false") +
           R"(, "events": [)" + events + "]}";
}

TEST_F(HostileScenes, ClipsThatStartEachOtherAreCutInOneLine) {
    struct Case {
        const char* what;
        std::string nodes;
        const char* first;  // the player tapped into playing "a"
    };
    const Case cases[] = {
        {"itself", player_node("p", clip("a", {{"p", "a"}})), "p"},
        {"each other",
         player_node("p", clip("a", {{"q", "b"}})) + ", " +
             player_node("q", clip("b", {{"p", "a"}})),
         "p"},
        // Every start doubles the starts below it: without the cut, 2^16 of them.
        {"twice each", player_node("p", clip("a", {{"p", "a"}, {"p", "a"}}, true)), "p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is emptied for each case because exactly one error is expected below.
        world().log().clear();
        load(R"({"nodes": [)" + c.nodes + R"(, {"name": "Go", "id": "go", "components": [
                 {"type": "Button", "onClick": [{"target": "#)" +
             c.first + R"(", "method": "AnimationPlayer.Play", "arg": "a"}]}]}]})");
        ASSERT_TRUE(world().tap(*world().find_by_id("go")->get_component<Button>()));
        // If the chain took itself up again on a later frame, these frames would bring a second
        // error and break the count.
        frames(3);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find(": clips start each other from their start events more than 16 "
                                   "deep; the clip stops"),
                  std::string::npos)
            << errors()[0];
        EXPECT_FALSE(player("p").is_playing());
    }
}

TEST_F(HostileScenes, AClipMayStartAnotherFromItsStart) {
    // The chain is one start deep, far below the 16 allowed: the start event of "a" switches the
    // same player to "b", which must remain the clip being played.
    load(R"({"nodes": [)" + player_node("p", clip("a", {{"p", "b"}}) + ", " + clip("b", {})) +
         "]}");
    player("p").play("a");
    frames(1);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(player("p").last_played(), "b");
    EXPECT_TRUE(player("p").is_playing());
}

TEST_F(HostileScenes, ALapTooShortToEndIsRefusedNamingTheField) {
    auto with = [&](const std::string& clip) {
        return R"({"nodes": [{"name": "P", "components": [{"type": "AnimationPlayer", "clips": [)" +
               clip + "]}]}]}";
    };
    EXPECT_EQ(load_error("lap", with(R"({"name": "spin", "loop": true, "length": 1e-10})")),
              "scenes/lap.json: /P: AnimationPlayer.clips[0].length: a looping clip lasts at "
              "least 0.01 s, not 1e-10");
    // Here "length" stands before "loop" in the text, the other way round from the case above; the
    // refusal must not depend on that order.
    EXPECT_EQ(load_error("lap", with(R"({"name": "spin", "length": 0, "loop": true})")),
              "scenes/lap.json: /P: AnimationPlayer.clips[0].length: a looping clip lasts at "
              "least 0.01 s, not 0");
    // Exactly 0.01 s is accepted, and the next case shows that a clip that does not loop may be
    // shorter.
    EXPECT_EQ(load_error("lap", with(R"({"name": "spin", "loop": true, "length": 0.01})")), "");
    EXPECT_EQ(load_error("lap", with(R"({"name": "blink", "length": 1e-10})")), "");
}

TEST_F(HostileScenes, ALabelPastItsSizeIsRefusedAtLoadAndCutAtRunTime) {
    const std::string huge(5'000'000, 'x');
    EXPECT_EQ(load_error("label", R"({"nodes": [{"name": "L", "components": [
                  {"type": "Text", "text": ")" +
                                      huge + R"("}]}]})"),
              "scenes/label.json: /L: Text.text: a label holds at most 10000 bytes, not 5000000");
    const std::string fits(limits::kLabelBytes, 'x');
    load(R"({"nodes": [{"name": "L", "id": "l", "components": [
             {"type": "Text", "text": ")" +
         fits + R"("}]}]})");
    Text& label = *world().find_by_id("l")->get_component<Text>();
    EXPECT_EQ(label.text().size(), limits::kLabelBytes);
    // Cut at a character's start: "é" is two bytes.
    std::string accents;
    while (accents.size() < 2 * limits::kLabelBytes) accents += "\xc3\xa9";
    // The text is 1 + 20000 bytes. After the "x" each two-byte character starts at an odd offset,
    // so byte 10000 lies inside the one starting at 9999, and the cut falls back to 9999 bytes.
    // Setting it three times must still log a single line.
    for (int i = 0; i < 3; ++i) label.set_text("x" + accents);
    frames(1);
    EXPECT_EQ(label.text().size(), limits::kLabelBytes - 1);
    // One quad per character, not per byte: the "x" and 4999 accented letters make 5000.
    EXPECT_EQ(label.mesh().quad_count(), limits::kLabelBytes / 2);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "/L: Text: a label of 20001 bytes is cut to 10000");
}

}  // namespace
}  // namespace rt::test
