// Pieces: nodes kept in a file of their own under data/pieces, put in where a scene names them,
// their ids prefixed and fields set; and each way a piece can be wrong, as one line.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/data_limits.h"
#include "platform/game_config.h"
#include "platform/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_pieces.h"
#include "platform/values/load_context.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

using Json = nlohmann::json;

// A keypad: its display, and a key that writes to it and opens the scene's door.
constexpr const char* kPad = R"({"nodes": [{"name": "Pad", "id": "pad", "children": [
  {"name": "Display", "id": "display", "components": [{"type": "Text", "text": "----"}]},
  {"name": "Key", "id": "key", "components": [{"type": "Button", "onClick": [
    {"target": "#display", "method": "Text.SetText", "arg": "1"},
    {"target": "#door", "method": "Node.SetActive", "arg": true}]}]}]}]})";

// Drives a scene through the same steps in each test: files written to disk, pieces expanded, then
// the JSON, the error line or the built nodes compared. State carries from one step to the next
// through origins_, so a build that should name its pieces has to come after the expand() of the
// same scene.
class ScenePieces : public WorldTest {
protected:
    // A subfolder rather than dir() itself, which leaves room beside it for a file outside the
    // data folder, as the symlink case needs.
    fs::path data() const { return dir() / "data"; }
    // Parent folders are made first because an ofstream does not create them. An existing file is
    // replaced, which lets one test write scenes/s.json several times.
    void put(const std::string& file, const std::string& text) {
        fs::create_directories((data() / file).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before anything reads it. Binary mode keeps the byte count equal to the text's.
        std::ofstream(data() / file, std::ios::binary) << text;
    }
    // scenes/s.json with its pieces put in.
    Json expand(const std::string& scene, std::vector<std::string>* read = nullptr,
                const LoadObserver* observer = nullptr) {
        // Written out and read back instead of parsed in memory, so the scene passes through the
        // file reader too. Each call overwrites the scene of the call before.
        put("scenes/s.json", scene);
        Json doc = read_scene_json(data() / "scenes" / "s.json", "scenes/s.json");
        // The document is changed in place; the return value carries what else is known, the files
        // read and where nodes came from. Without an observer the first fault is thrown as a
        // LoadError, which error() relies on; with one, faults are reported and expansion goes on.
        auto expanded =
            expand_pieces(doc, "scenes/s.json", data(), registry_, world().resources(), observer);
        if (read) *read = expanded.files;
        // Not reached when expansion throws, so origins_ then still belongs to an earlier scene.
        origins_ = expanded.origins;
        return doc;
    }
    // Turns the thrown fault into its text. An empty result means the scene expanded without a
    // LoadError; another kind of exception is not caught here and fails the test.
    std::string error(const std::string& scene) {
        try {
            expand(scene);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }

    // Built as the game builds it, every fault told.
    std::vector<std::string> build_faults(const std::string& scene) {
        std::vector<std::string> faults;
        LoadObserver observer;
        // One observer serves both expansion and build, so the list holds expansion faults first
        // and build faults after them, in the order they were told.
        observer.fault = [&](const LoadError& e) { faults.push_back(e.what()); };
        // Has to run before build_scene, since it fills the origins_ passed there; those let a
        // build fault say which pieces a node came through.
        Json doc = expand(scene, nullptr, &observer);
        build_scene(doc, "scenes/s.json", registry_, world().resources(), &observer, &origins_);
        return faults;
    }

    // No test adds a type to it: Text and Button are known as it stands, and the unknown type case
    // depends on Dial not being.
    Registry registry_;
    PieceOrigins origins_;
};

// One piece used twice shows that the copies stay apart: id "pad" becomes "left-pad" and
// "right-pad", and "#display" follows its own copy. "#door" stays as it is because pad.json has no
// node with that id. Override paths use the piece's own names, so /Pad is right even where the
// same set renames that node to LeftPad.
TEST_F(ScenePieces, APieceIsPutInWithItsIdsPrefixedAndItsFieldsSet) {
    put("pieces/pad.json", kPad);
    std::vector<std::string> read;
    Json doc = expand(R"({"nodes": [{"name": "Room", "children": [
        {"piece": "pieces/pad.json", "prefix": "left-",
         "set": {"/Pad/Display:Text.text": "0000", "/Pad:rect.pos": [-300, 0],
                 "/Pad:name": "LeftPad"}},
        {"piece": "pieces/pad.json", "prefix": "right-", "set": {"/Pad:active": false}},
        {"name": "Door", "id": "door", "active": false}]}]})",
                      &read);
    // The same room written out in full: a reference to the piece's own node is prefixed with
    // it, one to the scene's door is not.
    EXPECT_EQ(doc, Json::parse(R"({"nodes": [{"name": "Room", "children": [
        {"name": "LeftPad", "id": "left-pad", "rect": {"pos": [-300, 0]}, "children": [
          {"name": "Display", "id": "left-display",
           "components": [{"type": "Text", "text": "0000"}]},
          {"name": "Key", "id": "left-key", "components": [{"type": "Button", "onClick": [
            {"target": "#left-display", "method": "Text.SetText", "arg": "1"},
            {"target": "#door", "method": "Node.SetActive", "arg": true}]}]}]},
        {"name": "Pad", "id": "right-pad", "active": false, "children": [
          {"name": "Display", "id": "right-display",
           "components": [{"type": "Text", "text": "----"}]},
          {"name": "Key", "id": "right-key", "components": [{"type": "Button", "onClick": [
            {"target": "#right-display", "method": "Text.SetText", "arg": "1"},
            {"target": "#door", "method": "Node.SetActive", "arg": true}]}]}]},
        {"name": "Door", "id": "door", "active": false}]}]})"));
    // Two uses of a file still give one entry.
    EXPECT_EQ(read, std::vector<std::string>{"pieces/pad.json"});
    // Building the result shows that prefixed ids work as lookup keys, while paths follow names:
    // the prefix does not appear in /Room/Pad/Display.
    auto scene = build_scene(doc, "scenes/s.json", registry_, world().resources());
    EXPECT_EQ(scene->ids.at("right-display")->path(), "/Room/Pad/Display");
    EXPECT_EQ(scene->ids.at("left-display")->path(), "/Room/LeftPad/Display");
}

// Prefixes stack with the outermost in front: "pad" becomes "in-pad" inside the box and "a-in-pad"
// in the scene. The box's own "#in-display" already carries the inner prefix, so it gains just
// "a-". The override path /Box/Pad/Display crosses from one piece into the other, with Pad
// standing where the inner piece node was.
TEST_F(ScenePieces, PiecesInsidePiecesTakeEveryPrefixAndTheOuterOverrides) {
    put("pieces/pad.json", kPad);
    put("pieces/box.json", R"({"nodes": [{"name": "Box", "id": "box",
        "components": [{"type": "Button", "onClick": [
          {"target": "#in-display", "method": "Node.SetActive", "arg": false}]}],
        "children": [{"piece": "pieces/pad.json", "prefix": "in-"}]}]})");
    std::vector<std::string> read;
    Json doc = expand(R"({"nodes": [
        {"piece": "pieces/box.json", "prefix": "a-", "set": {"/Box/Pad/Display:active": false}},
        {"name": "Door", "id": "door"}]})",
                      &read);
    // The outer piece is listed before the one it uses.
    EXPECT_EQ(read, (std::vector<std::string>{"pieces/box.json", "pieces/pad.json"}));
    const Json& box = doc["nodes"][0];
    EXPECT_EQ(box["id"], "a-box");
    EXPECT_EQ(box["components"][0]["onClick"][0]["target"], "#a-in-display");
    const Json& pad = box["children"][0];
    EXPECT_EQ(pad["id"], "a-in-pad");
    EXPECT_EQ(pad["children"][0]["active"], false);
    // Child 0 is Display and child 1 is Key. Key's first target gets both prefixes, its second
    // none, since neither piece holds a "door".
    EXPECT_EQ(pad["children"][1]["components"][0]["onClick"][0]["target"], "#a-in-display");
    EXPECT_EQ(pad["children"][1]["components"][0]["onClick"][1]["target"], "#door");
    // The scene supplies the door itself, so "#door" has a node to find at this point.
    EXPECT_NO_THROW(build_scene(doc, "scenes/s.json", registry_, world().resources()));
}

TEST_F(ScenePieces, EachFaultOfAPieceIsOneLineNamingTheFileAndTheOverride) {
    put("pieces/pad.json", kPad);
    // This file and the next use each other, for the case whose message spells out the whole
    // chain, from the scene to the file that comes round again.
    put("pieces/a.json", R"({"nodes": [{"name": "A", "children": [{"piece": "pieces/b.json"}]}]})");
    put("pieces/b.json", R"({"nodes": [{"piece": "pieces/a.json"}]})");
    put("pieces/twice.json", R"({"nodes": [{"name": "A", "id": "a", "id": "b"}]})");
    put("pieces/shape.json", R"({"nodes": {}})");
    put("pieces/twins.json", R"({"nodes": [{"name": "A"}, {"name": "A"}]})");
    // A folder with a .json name gets past the check on the path's form, so the refusal comes from
    // what is on disk.
    fs::create_directories(data() / "pieces" / "folder.json");
    // Written directly because put() would place it under data.
    std::ofstream(dir() / "outside.json") << R"({"nodes": []})";
    // The link's own path looks like a proper piece path; just its destination lies outside, so
    // the text of the path cannot give it away.
    fs::create_symlink(dir() / "outside.json", data() / "pieces" / "out.json");
    const std::string at = "scenes/s.json: /Room: piece ";
    // Shared by the four cases refused for the form of their path. scenes/s.json is among them
    // although it exists, since it is not under data/pieces.
    const std::string plain =
        ": is not a piece file: a .json file under data/pieces, without "
        "\"..\", \"\\\", \":\" or a leading \"/\"";
    // Each entry pairs a piece node's text with the whole message expected. Where "piece" is not a
    // string there is no path to name, and the message shows "?" instead.
    const std::pair<std::string, std::string> cases[] = {
        // The file.
        {R"({"piece": "pieces/none.json"})", at + "pieces/none.json: cannot be read"},
        {R"({"piece": "pieces/folder.json"})", at + "pieces/folder.json: is a folder, not a file"},
        {R"({"piece": "pieces/out.json"})",
         at + "pieces/out.json: is a link to a file outside the data folder"},
        {R"({"piece": "../outside.json"})", at + "../outside.json" + plain},
        {R"({"piece": "pieces/../scenes/s.json"})", at + "pieces/../scenes/s.json" + plain},
        {R"({"piece": "scenes/s.json"})", at + "scenes/s.json" + plain},
        {R"({"piece": "/pieces/pad.json"})", at + "/pieces/pad.json" + plain},
        {R"({"piece": "pieces/twice.json"})",
         at + "pieces/twice.json: the key \"id\" is given twice in one object"},
        {R"({"piece": "pieces/shape.json"})",
         at + "pieces/shape.json: a piece file holds one object {\"nodes\": [...]}"},
        {R"({"piece": "pieces/a.json"})",
         at + "pieces/a.json: /A: piece pieces/b.json: piece pieces/a.json: pieces use each "
              "other: scenes/s.json -> pieces/a.json -> pieces/b.json -> pieces/a.json"},
        // The piece node.
        {R"({"piece": 3})", at + "?: \"piece\" must be the path of a piece file"},
        {R"({"piece": "pieces/pad.json", "name": "Pad"})",
         at + "pieces/pad.json: unknown key \"name\" (a piece node holds piece, prefix, set)"},
        {R"({"piece": "pieces/pad.json", "prefix": "a:"})",
         at + "pieces/pad.json: prefix \"a:\" may not hold ':' or '/'"},
        {R"({"piece": "pieces/pad.json", "set": []})",
         at + "pieces/pad.json: \"set\" must be an object {\"/node/path:field\": value}"},
        // Its overrides.
        {R"({"piece": "pieces/pad.json", "set": {"Pad:active": false}})",
         at + "pieces/pad.json: set \"Pad:active\": an override is \"/node/path:field\", from "
              "the piece's own nodes"},
        {R"({"piece": "pieces/pad.json", "set": {"/Pad/Lid:active": false}})",
         at + "pieces/pad.json: set \"/Pad/Lid:active\": the piece has no node /Pad/Lid"},
        {R"({"piece": "pieces/twins.json", "set": {"/A:active": false}})",
         at + "pieces/twins.json: set \"/A:active\": two nodes of the piece are /A"},
        {R"({"piece": "pieces/pad.json", "set": {"/Pad:visible": false}})",
         at + "pieces/pad.json: set \"/Pad:visible\": unknown field \"visible\" (active, name, "
              "rect.pos, rect.size, rect.rotation, rect.scale or Type.field)"},
        {R"({"piece": "pieces/pad.json", "set": {"/Pad:active": 3}})",
         at + "pieces/pad.json: set \"/Pad:active\": expected true or false, found an int 3"},
        {R"({"piece": "pieces/pad.json", "set": {"/Pad:rect.pos": "left"}})",
         at + "pieces/pad.json: set \"/Pad:rect.pos\": expected [x, y] or [x, y, z], found a "
              "string \"left\""},
        {R"({"piece": "pieces/pad.json", "set": {"/Pad:Text.text": "1"}})",
         at + "pieces/pad.json: set \"/Pad:Text.text\": the node has no Text"},
        {R"({"piece": "pieces/pad.json", "set": {"/Pad/Display:Text.words": "1"}})",
         at + "pieces/pad.json: set \"/Pad/Display:Text.words\": Text has no field \"words\""},
        {R"({"piece": "pieces/pad.json", "set": {"/Pad/Display:Dial.turns": 1}})",
         at + "pieces/pad.json: set \"/Pad/Display:Dial.turns\": unknown type \"Dial\""},
        {R"({"piece": "pieces/pad.json", "set": {"/Pad/Display:Text.text": 12}})",
         at + "pieces/pad.json: set \"/Pad/Display:Text.text\": expected a string, found an "
              "int 12"},
    };
    // The node is spliced in as Room's one child, which is why the messages start with /Room. The
    // files in pieces stay the same throughout; scenes/s.json is rewritten for each case, and the
    // streamed text tells which one failed.
    for (const auto& [piece, message] : cases)
        EXPECT_EQ(error(R"({"nodes": [{"name": "Room", "children": [)" + piece + "]}]}"), message)
            << piece;
}

// Field faults come in tree order: Room, Lid, Display, After. Key's missing "#door" comes last
// although Key stands before After, because targets are looked up when all nodes exist. The chain
// of pieces is named outermost first, followed by the node's path in the expanded scene.
TEST_F(ScenePieces, AMisfitInsideAPieceNamesThePiecesItCameFrom) {
    put("pieces/pad.json", R"({"nodes": [{"name": "Pad", "children": [
        {"name": "Display", "components": [{"type": "Text", "colour": 1}]},
        {"name": "Key", "components": [{"type": "Button", "onClick": [
          {"target": "#door", "method": "Node.SetActive", "arg": true}]}]}]}]})");
    // Two roots take the place of one piece node, so After moves from index 1 to 2 among Room's
    // children. Hinge likewise keeps the inner piece from being first. Origins tied to the
    // unexpanded positions would give these faults the wrong pieces.
    put("pieces/box.json", R"({"nodes": [{"name": "Lid", "active": 2},
        {"name": "Box", "children": [{"name": "Hinge"}, {"piece": "pieces/pad.json"}]}]})");
    // The scene's own nodes around the pieces are the scene's; a fix-up inside a piece, made
    // once every node exists, still names it.
    EXPECT_EQ(build_faults(R"({"nodes": [{"name": "Room", "active": 2, "children": [
        {"piece": "pieces/box.json"}, {"name": "After", "active": 2}]}]})"),
              (std::vector<std::string>{
                  "scenes/s.json: /Room: active: expected true or false, found an int 2",
                  "scenes/s.json: piece pieces/box.json: /Room/Lid: active: expected true or "
                  "false, found an int 2",
                  "scenes/s.json: piece pieces/box.json: piece pieces/pad.json: "
                  "/Room/Box/Pad/Display: Text.colour: unknown field",
                  "scenes/s.json: /Room/After: active: expected true or false, found an int 2",
                  "scenes/s.json: piece pieces/box.json: piece pieces/pad.json: "
                  "/Room/Box/Pad/Key: Button.onClick[0]: no node with id \"door\" in this "
                  "scene"}));
}

TEST_F(ScenePieces, PiecesAreBoundedInNestingBytesAndDepth) {
    // deep0.json uses deep1.json ... : the ninth inside is refused.
    const int n = static_cast<int>(limits::kPieceNesting);
    // Grows by one piece per round into the chain the error is expected to begin with.
    std::string where = "scenes/s.json";
    // Writes n + 1 files, the last of them naming one that does not exist. With n at 2, deep0 and
    // deep1 are accepted and deep2 is refused, before the absent deep3 could be reported as
    // unreadable.
    for (int i = 0; i <= n; ++i) {
        put("pieces/deep" + std::to_string(i) + ".json",
            R"({"nodes": [{"piece": "pieces/deep)" + std::to_string(i + 1) + R"(.json"}]})");
        where += ": piece pieces/deep" + std::to_string(i) + ".json";
    }
    EXPECT_EQ(error(R"({"nodes": [{"piece": "pieces/deep0.json"}]})"),
              where + ": pieces inside pieces go deeper than " + std::to_string(n));

    // A piece of 1 MiB used sixteen times over comes to more than a scene file may hold.
    put("pieces/big.json", R"({"nodes": [{"name": ")" + std::string(1 << 20, 'x') + "\"}]}");
    // Each use counts, though the file is the same. The JSON around the name adds 25 bytes, so
    // sixteen uses come to 16 MiB and 400 bytes.
    std::string uses;
    for (int i = 0; i < 16; ++i)
        uses += std::string(i ? ", " : "") + R"({"piece": "pieces/big.json"})";
    EXPECT_EQ(error(R"({"nodes": [)" + uses + "]}"),
              "scenes/s.json: piece pieces/big.json: the scene's pieces come to more than " +
                  std::to_string(limits::kSceneFileBytes) + " bytes");

    // Nodes 60 deep fit a file, and a scene's roots, but not five nodes further down.
    std::string nested;
    // A node adds two levels, its object and its children list. Sixty nodes make 120, and the
    // file's outer object and "nodes" list bring that to 122, under 128.
    for (int i = 0; i < 60; ++i) nested += R"({"name": "n", "children": [)";
    for (int i = 0; i < 60; ++i) nested += "]}";
    put("pieces/nested.json", R"({"nodes": [)" + nested + "]}");
    // At the root the piece's nodes take the place of the piece node, so the depth stays 122.
    EXPECT_EQ(error(R"({"nodes": [{"piece": "pieces/nested.json"}]})"), "");
    std::string down = R"({"piece": "pieces/nested.json"})";
    // Wraps from the inside out. Five more nodes add ten levels, 132 in all, though the scene file
    // and the piece file are each within the limit when read alone.
    for (int i = 0; i < 5; ++i) down = R"({"name": "d", "children": [)" + down + "]}";
    EXPECT_EQ(error(R"({"nodes": [)" + down + "]}"),
              "scenes/s.json: /d/d/d/d/d: piece pieces/nested.json: lists and objects nest deeper "
              "than 128 levels with the piece in place");
}

// With an observer a fault costs the smallest part it can: an unreadable piece is left out, and a
// bad override is passed over while the others in its set still apply.
TEST_F(ScenePieces, ALintLoadNamesEveryFaultAndBuildsTheRest) {
    put("pieces/pad.json", kPad);
    std::vector<std::string> faults;
    LoadObserver observer;
    observer.fault = [&](const LoadError& e) { faults.push_back(e.what()); };
    // The door is there so that the pad's "#door" resolves; otherwise the build would add a fault
    // of its own to the count below.
    Json doc = expand(R"({"nodes": [{"name": "Room", "children": [
        {"piece": "pieces/gone.json"},
        {"piece": "pieces/pad.json", "set": {"/Pad/Lid:active": false, "/Pad:active": false}},
        {"name": "Door", "id": "door"}]}]})",
                      nullptr, &observer);
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "scenes/s.json: /Room: piece pieces/gone.json: cannot be read",
                          "scenes/s.json: /Room: piece pieces/pad.json: set \"/Pad/Lid:active\": "
                          "the piece has no node /Pad/Lid"}));
    auto scene = build_scene(doc, "scenes/s.json", registry_, world().resources(), &observer);
    // Still the two from expansion: the observer was passed to the build as well, and it told
    // nothing new.
    EXPECT_EQ(faults.size(), 2u);
    // Pad and Door remain. The missing piece leaves no empty node in its place.
    ASSERT_EQ(scene->roots.at(0)->children().size(), 2u);
    // Set by the override that shares its "set" with the faulty one.
    EXPECT_FALSE(scene->ids.at("pad")->active_self());
    EXPECT_EQ(scene->ids.at("door")->path(), "/Room/Door");
}

// The same expansion reached through the game's own route: a config read from data, then a scene
// loaded by name into the world.
TEST_F(ScenePieces, TheSceneManagerLoadsTheExpandedTreeAndNamesItsPieces) {
    put("game.json", R"({"scenes": ["s"]})");
    put("pieces/pad.json", kPad);
    put("scenes/s.json", R"({"nodes": [{"piece": "pieces/pad.json", "prefix": "p-"},
                                       {"name": "Door", "id": "door", "active": false}]})");
    std::string error;
    auto config = load_game_config(data(), &error);
    // Stops the test here on failure, since config is dereferenced next.
    ASSERT_TRUE(config) << error;
    SceneManager scenes(world(), registry_, *config, data(), true);
    ASSERT_TRUE(scenes.load_now("s", &error)) << error;
    // The loaded scene keeps the list of piece files it was made from.
    EXPECT_EQ(world().scene().pieces, std::vector<std::string>{"pieces/pad.json"});
    // Checked for null with an ASSERT because the next line dereferences the node. Its path starts
    // at /Pad, as the piece stands at the scene's root.
    ASSERT_NE(world().find_by_id("p-display"), nullptr);
    EXPECT_EQ(world().find_by_id("p-display")->path(), "/Pad/Display");

    // A piece that is gone refuses the scene in one line; the current one stays.
    put("scenes/s.json", R"({"nodes": [{"piece": "pieces/gone.json"}]})");
    // Loading the same name again reads the rewritten file, and the failure is returned with its
    // text in error rather than thrown.
    EXPECT_FALSE(scenes.load_now("s", &error));
    EXPECT_EQ(error, "scenes/s.json: piece pieces/gone.json: cannot be read");
    // The node from the first load is still found, so the refused scene did not clear the world.
    EXPECT_NE(world().find_by_id("p-display"), nullptr);
}

}  // namespace
}  // namespace rt::test
