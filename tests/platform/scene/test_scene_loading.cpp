// Scene files: every kind of field, references, runtime components, click lists calling the
// runtime's handlers, load errors, the registry's description and copies of behaviours.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/headless_audio.h"
#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/components/animation_player.h"
#include "platform/components/audio_source.h"
#include "platform/components/button.h"
#include "platform/components/canvas.h"
#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/values/load_context.h"
#include "platform/world.h"
#include "tests/platform/subscriber.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

using Json = nlohmann::json;

// Turns scene descriptions given as JSON into nodes, components and callbacks and checks the
// result, or the message when a load is refused. The fixture writes small resource files,
// registers a test behaviour and makes a world over both; its helpers pass scene text through the
// loader, and a test then either installs the scene or just inspects it. Handlers append readable
// lines to a call log on their behaviour, which is compared after taps, clip events and direct
// invocations. The error tests mostly build without installing, and check first where a message
// points and then what it says. Set-up has to come before a build, since the loader needs the
// registered class and the resources.
std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

struct Slot {
    std::string label;
    std::vector<Ref<Node>> nodes;
    // Not zero, so a member left out of a scene file can be told from one that was cleared.
    int weight = 1;

    // The strings are the keys a scene file uses inside a slot. A key that is not described here
    // is refused with "Slot has no member".
    static void describe(RecordInfo<Slot>& r) {
        r.name("Slot")
            .field("label", &Slot::label)
            .field("nodes", &Slot::nodes)
            .field("weight", &Slot::weight);
    }
};

// A behaviour with a field of every kind scene files know and a handler of every argument kind;
// handlers note their calls.
class Probe : public Behaviour {
public:
    // Several defaults are deliberately distinct (7, 1.5, "default", a list holding 9), so a test
    // can see whether a field left out kept its value or was reset to zero or empty.
    int count = 7;
    float speed = 1.5f;
    bool flag = false;
    std::string word = "default";
    Texture* picture = nullptr;
    AudioClip* sound = nullptr;
    TextAsset* notes = nullptr;
    Ref<Node> target;
    Ref<Probe> partner;
    // Same type as partner, but the test scene gives this one as "#later" alone, so the component
    // has to be found from the field's type.
    Ref<Probe> buddy;
    std::vector<int> ints{9};
    std::vector<float> floats;
    std::vector<bool> bools;
    std::vector<std::string> strings;
    std::vector<Texture*> pictures;
    std::vector<AudioClip*> sounds;
    std::vector<TextAsset*> texts;
    std::vector<Ref<Node>> nodes;
    std::vector<Ref<Probe>> probes;
    Slot slot;
    std::vector<Slot> slots;
    // Three outcomes are told apart: left out keeps "nick", null empties it, and a string replaces
    // it.
    std::optional<std::string> nickname = "nick";
    CallbackList onDone;

    // In call order. Handlers add to it and do not clear it, so a test that taps twice clears it
    // in between.
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    // Unlike SetSpeed and SetFlag, this one also stores its value, so a test can check the field
    // as well as the call.
    void SetCount(int v) {
        count = v;
        calls.push_back("SetCount(" + std::to_string(v) + ")");
    }
    // Printed through a stream rather than std::to_string, so 2 is logged as "2" and 0.25 as
    // "0.25", without trailing zeros.
    void SetSpeed(float v) { calls.push_back("SetSpeed(" + number(v) + ")"); }
    void SetFlag(bool v) {
        calls.push_back(std::string("SetFlag(") + (v ? "true" : "false") + ")");
    }
    void Say(const std::string& v) { calls.push_back("Say(" + v + ")"); }
    // A null node is a valid argument: it comes from a null in the file or from a node destroyed
    // since the load.
    void Take(Node* n) { calls.push_back("Take(" + (n ? n->path() : std::string("null")) + ")"); }
    void Show(Texture* t) {
        // Logs the texture's name, not its path: "pics/a" appears as "Show(a)".
        calls.push_back("Show(" + (t ? t->name() : std::string("null")) + ")");
    }
    void OnPicture() { calls.push_back("OnPicture()"); }
    void OnPicture(int v) { calls.push_back("OnPicture(" + std::to_string(v) + ")"); }

    // The registry test compares fields and handlers with literal lists in this very order, so a
    // change here has to be made there too. The explicit <int> on the last handler picks the
    // OnPicture overload that takes an argument; both overloads share one name and differ in their
    // argument type.
    static void describe(ClassInfo<Probe>& c) {
        c.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("word", &Probe::word)
            .field("picture", &Probe::picture)
            .field("sound", &Probe::sound)
            .field("notes", &Probe::notes)
            .field("target", &Probe::target)
            .field("partner", &Probe::partner)
            .field("buddy", &Probe::buddy)
            .field("ints", &Probe::ints)
            .field("floats", &Probe::floats)
            .field("bools", &Probe::bools)
            .field("strings", &Probe::strings)
            .field("pictures", &Probe::pictures)
            .field("sounds", &Probe::sounds)
            .field("texts", &Probe::texts)
            .field("nodes", &Probe::nodes)
            .field("probes", &Probe::probes)
            .field("slot", &Probe::slot)
            .field("slots", &Probe::slots)
            .field("nickname", &Probe::nickname)
            .field("onDone", &Probe::onDone)
            .handler("Ping", &Probe::Ping)
            .handler("SetCount", &Probe::SetCount)
            .handler("SetSpeed", &Probe::SetSpeed)
            .handler("SetFlag", &Probe::SetFlag)
            .handler("Say", &Probe::Say)
            .handler("Take", &Probe::Take)
            .handler("Show", &Probe::Show)
            .handler("OnPicture", &Probe::OnPicture)
            .handler<int>("OnPicture", &Probe::OnPicture);
    }
};

// The component of a node, behaviours included; missing is a test failure.
template <class T>
T& of(const Node& n) {
    // Throws instead of using a gtest ASSERT, which can only be used in functions returning void.
    // gtest reports the escaped exception as a failure of the running test, and the text names the
    // node.
    T* t = n.get_component<T>();
    if (!t) throw std::runtime_error(n.path() + " has no such component");
    return *t;
}

void write_file(const fs::path& file, const std::string& bytes) {
    // The parent folders are made first because ofstream does not create them. The unnamed stream
    // is closed at the end of its statement, so the file is complete when this returns.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class SceneFixture : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        data_ = dir() / "data";
        // Any bytes: nothing is decoded headless.
        for (const char* f : {"pics/a.png", "pics/b.png", "sounds/cue.wav", "sounds/loop.ogg",
                              "texts/notes.json", "texts/more.txt"})
            write_file(data_ / "Resources" / f, "x");
        // Probe is registered before the world is made with a pointer to this registry. build()
        // passes the same registry to the loader, so both know the class under the same name.
        registry_.add<Probe>("Probe");
        WorldConfig c;
        c.resources_dir = data_ / "Resources";
        c.registry = &registry_;
        make_world(c);
    }

    std::unique_ptr<Scene> build(const std::string& text,
                                 const std::string& file = "scenes/test.json") {
        // The file name here is just the label used in error messages; nothing is read from disk.
        // Malformed JSON would throw the parser's own exception at this point, not a LoadError, so
        // the tests for broken files call read_scene_json instead.
        return build_scene(Json::parse(text), file, registry_, world().resources());
    }
    // Installs the scene at once; a LoadError escapes.
    void load(const std::string& text) { world().switch_scene_now(build(text)); }
    // The LoadError's message, or "" when the scene loaded.
    std::string load_error(const std::string& text) {
        // The scene is built and dropped at once, never installed, so the world's current scene is
        // not replaced even when the load succeeds.
        try {
            build(text, "scenes/bad.json");
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }

    Node& node(const std::string& id) {
        Node* n = world().find_by_id(id);
        // A wrong id in a test thus ends it with a readable message instead of a null dereference.
        if (!n) throw std::runtime_error("no node #" + id);
        return *n;
    }
    template <class T>
    T& get(const std::string& id) {
        return of<T>(node(id));
    }
    void tap(const std::string& id) {
        // The tap is made inside an open frame, and end_frame completes that frame before the
        // caller checks results. The value returned by the tap is dropped; tests that need it call
        // the world directly.
        world().begin_frame(0.02);
        world().tap(get<Button>(id));
        world().end_frame();
    }
    // The tests compare textures by pointer, which relies on the resources handing out the same
    // object for the same path.
    Texture* texture(const std::string& path) { return world().resources().texture(path); }

    fs::path data_;
    Registry registry_;
};

// Root points to Later, which stands after it in the file, so references can be resolved only once
// the later node exists. Later holds an Image before its Probe, which makes "#later" alone depend
// on the type asked for. Its Probe sets no field and doubles as the sample for class defaults.
constexpr const char* kEveryField = R"({"nodes": [
  {"name": "Root", "id": "root", "components": [
    {"type": "Probe", "count": -12, "speed": 2.5, "flag": true, "word": "hello",
     "picture": "pics/a", "sound": "sounds/cue", "notes": "texts/notes",
     "target": "#later", "partner": "#later:Probe", "buddy": "#later",
     "ints": [1, -2, 2147483647], "floats": [0.5, 2], "bools": [true, false, true],
     "strings": ["x", ""], "pictures": ["pics/b", "pics/a"], "sounds": ["sounds/loop"],
     "texts": ["texts/more", "texts/notes"], "nodes": ["#root", "#later"],
     "probes": ["#later", "#root:Probe"],
     "slot": {"label": "drawer", "nodes": ["#later", "#root"], "weight": 3},
     "slots": [{"label": "a"}, {"label": "b", "nodes": ["#later"]}],
     "nickname": null,
     "onDone": [{"target": "#later:Probe", "method": "Probe.SetCount", "arg": 42},
                {"target": "#later", "method": "Probe.Say", "arg": "done"},
                {"target": "#later", "method": "Node.SetActive", "arg": false}]}]},
  {"name": "Later", "id": "later", "components": [{"type": "Image"}, {"type": "Probe"}]}]})";

TEST_F(SceneFixture, EveryFieldKindLandsWithItsValue) {
    load(kEveryField);
    auto& p = get<Probe>("root");
    Node& later = node("later");
    auto& q = of<Probe>(later);

    EXPECT_EQ(p.count, -12);
    EXPECT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.word, "hello");
    EXPECT_EQ(p.picture, texture("pics/a"));
    ASSERT_NE(p.sound, nullptr);
    EXPECT_EQ(p.sound, world().resources().audio("sounds/cue"));
    ASSERT_NE(p.notes, nullptr);
    EXPECT_EQ(p.notes, world().resources().text("texts/notes"));

    // References to a later sibling, by node, by "#id:Type" and by "#id" alone.
    EXPECT_EQ(p.target.get(), &later);
    // One was written "#later:Probe" and the other "#later"; both forms must reach the same
    // component.
    EXPECT_EQ(p.partner.get(), &q);
    EXPECT_EQ(p.buddy.get(), &q);

    // 2147483647 is the largest 32-bit int and must arrive unchanged; the error cases below go
    // past the range.
    EXPECT_EQ(p.ints, (std::vector<int>{1, -2, 2147483647}));
    EXPECT_EQ(p.floats, (std::vector<float>{0.5f, 2.f}));
    EXPECT_EQ(p.bools, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p.strings, (std::vector<std::string>{"x", ""}));
    // The file lists b before a, so this also shows that lists keep their order.
    EXPECT_EQ(p.pictures, (std::vector<Texture*>{texture("pics/b"), texture("pics/a")}));
    ASSERT_EQ(p.sounds.size(), 1u);
    EXPECT_EQ(p.sounds[0]->path(), "sounds/loop");
    ASSERT_EQ(p.texts.size(), 2u);
    EXPECT_EQ(p.texts[0]->path(), "texts/more");
    EXPECT_EQ(p.texts[1]->path(), "texts/notes");
    ASSERT_EQ(p.nodes.size(), 2u);
    EXPECT_EQ(p.nodes[0].get(), &node("root"));
    EXPECT_EQ(p.nodes[1].get(), &later);
    ASSERT_EQ(p.probes.size(), 2u);
    EXPECT_EQ(p.probes[0].get(), &q);
    EXPECT_EQ(p.probes[1].get(), &p);

    EXPECT_EQ(p.slot.label, "drawer");
    EXPECT_EQ(p.slot.weight, 3);
    ASSERT_EQ(p.slot.nodes.size(), 2u);
    EXPECT_EQ(p.slot.nodes[0].get(), &later);
    EXPECT_EQ(p.slot.nodes[1].get(), &node("root"));
    ASSERT_EQ(p.slots.size(), 2u);
    EXPECT_EQ(p.slots[0].label, "a");
    // The first slot gives just a label, so its weight must be the record's default of 1 and not
    // 0.
    EXPECT_EQ(p.slots[0].weight, 1);
    EXPECT_TRUE(p.slots[0].nodes.empty());
    ASSERT_EQ(p.slots[1].nodes.size(), 1u);
    EXPECT_EQ(p.slots[1].nodes[0].get(), &later);

    // The default is "nick", so the null in the file must really have cleared it.
    EXPECT_EQ(p.nickname, std::nullopt);

    ASSERT_EQ(p.onDone.wired().size(), 3u);
    // Runs the three wired entries in file order on Later: SetCount(42), Say(done), then
    // SetActive(false). The last goes to the node rather than the Probe, so it shows up in the
    // active flag and not in q.calls.
    p.onDone.invoke(world().log(), "onDone");
    EXPECT_EQ(q.count, 42);
    EXPECT_EQ(q.calls, (std::vector<std::string>{"SetCount(42)", "Say(done)"}));
    EXPECT_FALSE(later.active_self());
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneFixture, AFieldLeftOutKeepsTheClassDefault) {
    load(kEveryField);
    // A Probe made without the loader supplies the expected values, so a changed default needs no
    // edit in the comparisons that use it.
    const Probe fresh;
    auto& q = get<Probe>("later");
    EXPECT_EQ(q.count, fresh.count);
    EXPECT_EQ(q.speed, fresh.speed);
    EXPECT_EQ(q.flag, fresh.flag);
    EXPECT_EQ(q.word, "default");
    EXPECT_EQ(q.picture, nullptr);
    EXPECT_FALSE(q.target);
    EXPECT_EQ(q.ints, std::vector<int>{9});
    EXPECT_EQ(q.slot.weight, 1);
    EXPECT_EQ(q.nickname, std::optional<std::string>("nick"));
    EXPECT_TRUE(q.onDone.empty());

    // A record member left out keeps its default too.
    load(R"({"nodes": [{"name": "R", "id": "r", "components": [
        {"type": "Probe", "slot": {"label": "x"}, "nickname": "Bo", "picture": null}]}]})");
    // The second load has replaced the scene that q belongs to, so q must not be used from here
    // on.
    auto& r = get<Probe>("r");
    EXPECT_EQ(r.slot.label, "x");
    EXPECT_EQ(r.slot.weight, 1);
    EXPECT_EQ(r.nickname, std::optional<std::string>("Bo"));
    EXPECT_EQ(r.picture, nullptr);
}

TEST_F(SceneFixture, RegistryDescribesEveryFieldAndHandlerWithItsType) {
    const ClassEntry* e = registry_.find("Probe");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->is_behaviour);
    // Lookup by name and lookup by C++ type have to lead to the same entry.
    EXPECT_EQ(registry_.find(typeid(Probe)), e);

    std::vector<std::pair<std::string, std::string>> fields;
    for (auto& f : e->fields) fields.emplace_back(f.name, f.type);
    // Type names nest: a vector of Ref<Node> becomes "list<ref<Node>>", and an optional string is
    // marked with a trailing question mark. The comparison covers the order too, which is the
    // order of the describe() calls.
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{
                          {"count", "int"},
                          {"speed", "float"},
                          {"flag", "bool"},
                          {"word", "string"},
                          {"picture", "texture"},
                          {"sound", "audio"},
                          {"notes", "text"},
                          {"target", "ref<Node>"},
                          {"partner", "ref<Probe>"},
                          {"buddy", "ref<Probe>"},
                          {"ints", "list<int>"},
                          {"floats", "list<float>"},
                          {"bools", "list<bool>"},
                          {"strings", "list<string>"},
                          {"pictures", "list<texture>"},
                          {"sounds", "list<audio>"},
                          {"texts", "list<text>"},
                          {"nodes", "list<ref<Node>>"},
                          {"probes", "list<ref<Probe>>"},
                          {"slot", "record<Slot>"},
                          {"slots", "list<record<Slot>>"},
                          {"nickname", "string?"},
                          {"onDone", "callbacks"},
                      }));

    std::vector<std::pair<std::string, std::string>> handlers;
    for (auto& h : e->handlers) handlers.emplace_back(h.name, h.arg);
    // An empty argument type means the handler takes none. OnPicture is listed twice, once for
    // each overload.
    EXPECT_EQ(handlers, (std::vector<std::pair<std::string, std::string>>{
                            {"Ping", ""},
                            {"SetCount", "int"},
                            {"SetSpeed", "float"},
                            {"SetFlag", "bool"},
                            {"Say", "string"},
                            {"Take", "node"},
                            {"Show", "texture"},
                            {"OnPicture", ""},
                            {"OnPicture", "int"},
                        }));
    // Overloads are told apart by whether an argument is given.
    ASSERT_NE(e->handler("OnPicture", false), nullptr);
    EXPECT_EQ(e->handler("OnPicture", false)->arg, "");
    ASSERT_NE(e->handler("OnPicture", true), nullptr);
    EXPECT_EQ(e->handler("OnPicture", true)->arg, "int");
    // Ping has no form with an argument, so asking for one finds nothing instead of falling back
    // to the plain form.
    EXPECT_EQ(e->handler("Ping", true), nullptr);
}

TEST_F(SceneFixture, FieldsWriteBackAsSceneFilesGiveThem) {
    load(kEveryField);
    const ClassEntry* e = registry_.find("Probe");
    auto& p = get<Probe>("root");
    struct Case {
        const char* field;
        Json value;
    };
    // References come back as node paths, not as the ids the file used: "#later" returns as
    // "/Later", and "#later:Probe" as "/Later:Probe". The record's braces become a JSON object
    // because each inner pair starts with a string, while the list of bools is spelled with
    // Json::array to make its kind explicit.
    const Case cases[] = {
        {"count", -12},
        {"speed", 2.5},
        {"flag", true},
        {"picture", "pics/a"},
        {"target", "/Later"},
        {"partner", "/Later:Probe"},
        {"bools", Json::array({true, false, true})},
        {"slot", {{"label", "drawer"}, {"nodes", {"/Later", "/Root"}}, {"weight", 3}}},
        {"nickname", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.field);
        const FieldInfo* f = e->field(c.field);
        ASSERT_NE(f, nullptr);
        // write() reads the live value out of the component, so this compares the loaded state
        // with the file and not one text with another.
        EXPECT_EQ(f->write(p), c.value);
    }
}

TEST_F(SceneFixture, RuntimeComponentsRectsAndActiveFlagsComeFromTheFile) {
    load(R"({"nodes": [
      {"name": "Canvas", "id": "canvas",
       "rect": {"pos": [10, 20, 3], "size": [1920, 1080], "rotation": 45, "scale": [2, 3]},
       "components": [{"type": "Canvas", "sortOrder": 5}],
       "children": [
        {"name": "Pic", "id": "pic", "rect": {"pos": [1, 2]}, "components": [
          {"type": "Image", "texture": "pics/a", "color": [1, 0.5, 0.25, 0.75]},
          {"type": "SpriteImage", "sprite": "pics/b", "color": [0, 0, 1]}]},
        {"name": "Label", "id": "label", "components": [
          {"type": "Text", "text": "Hi there", "fontSize": 28, "color": [0.5, 0.25, 0, 1]}]},
        {"name": "Key", "id": "key", "components": [
          {"type": "Button", "enabled": false,
           "onClick": [{"target": "#pic", "method": "Image.SetTexture", "arg": "pics/b"}]}]},
        {"name": "Speaker", "id": "speaker", "components": [
          {"type": "AudioSource", "clip": "sounds/loop", "mute": true, "volume": 0.5, "loop": true,
           "playOnStart": true}]},
        {"name": "Anim", "id": "anim", "components": [{"type": "AnimationPlayer", "clips": [
          {"name": "fade", "length": 1.0,
           "tracks": [{"target": "#pic", "property": "alpha", "keys": [[0, 0], [0.5, 1], [1, 0]]},
                      {"target": "#label", "property": "pos", "keys": [[1, [5, 6]], [0, [1, 2]]]}],
           "events": [{"time": 1.0, "target": "#hidden:Probe", "method": "Probe.OnPicture",
                       "arg": 2}]},
          {"name": "idle", "length": 2, "loop": true}]}]},
        {"name": "Hidden", "id": "hidden", "active": false, "components": [{"type": "Probe"}]}]}]})");

    Node& canvas = node("canvas");
    // Pic and Canvas between them cover both forms of a position: three numbers set z, two leave
    // it at 0.
    EXPECT_EQ(canvas.rect().pos, (Vec3{10, 20, 3}));
    EXPECT_EQ(canvas.rect().size, (Vec2{1920, 1080}));
    EXPECT_EQ(canvas.rect().rotation, 45.f);
    // Two numbers in the file: the missing z scale becomes 1, not 0.
    EXPECT_EQ(canvas.rect().scale, (Vec3{2, 3, 1}));
    EXPECT_EQ(canvas.component<Canvas>().sort_order, 5);
    // Left out: the defaults of a rect.
    EXPECT_EQ(node("pic").rect().pos, (Vec3{1, 2, 0}));
    EXPECT_EQ(node("pic").rect().size, (Vec2{100, 100}));
    EXPECT_EQ(node("pic").rect().scale, (Vec3{1, 1, 1}));
    EXPECT_EQ(node("pic").parent(), &canvas);

    EXPECT_EQ(get<Image>("pic").texture(), texture("pics/a"));
    EXPECT_EQ(get<Image>("pic").color(), (Color{1, 0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(get<SpriteImage>("pic").sprite(), texture("pics/b"));
    // The file gives three numbers for this colour, and the missing alpha is filled in as 1.
    EXPECT_EQ(get<SpriteImage>("pic").color(), (Color{0, 0, 1, 1}));

    EXPECT_EQ(get<Text>("label").text(), "Hi there");
    EXPECT_EQ(get<Text>("label").font_size(), 28);
    EXPECT_EQ(get<Text>("label").color(), (Color{0.5f, 0.25f, 0, 1}));

    EXPECT_FALSE(get<Button>("key").is_enabled());
    EXPECT_EQ(get<Button>("key").on_click().wired().size(), 1u);

    auto& speaker = get<AudioSource>("speaker");
    ASSERT_NE(speaker.clip(), nullptr);
    EXPECT_EQ(speaker.clip()->path(), "sounds/loop");
    EXPECT_TRUE(speaker.is_muted());
    EXPECT_EQ(speaker.volume(), 0.5f);
    EXPECT_TRUE(speaker.loop());
    EXPECT_TRUE(speaker.play_on_start);
    // No frame has been run since the load, so installing the scene is enough to start a source
    // marked playOnStart. Being muted does not keep the clip from being played.
    EXPECT_EQ(headless().audio.played(), std::vector<std::string>{"sounds/loop"});

    auto& anim = get<AnimationPlayer>("anim");
    ASSERT_EQ(anim.clips.size(), 2u);
    const AnimationClip& fade = anim.clips[0];
    EXPECT_EQ(fade.name, "fade");
    EXPECT_EQ(fade.length, 1.f);
    EXPECT_FALSE(fade.loop);
    ASSERT_EQ(fade.tracks.size(), 2u);
    EXPECT_EQ(fade.tracks[0].target.get(), &node("pic"));
    EXPECT_EQ(fade.tracks[0].property, AnimatedProperty::alpha);
    ASSERT_EQ(fade.tracks[0].keys.size(), 3u);
    EXPECT_EQ(fade.tracks[0].keys[1].time, 0.5f);
    EXPECT_EQ(fade.tracks[0].keys[1].value[0], 1.f);
    // Keys are sorted by time; a key of [x, y] keeps the node's z.
    EXPECT_EQ(fade.tracks[1].property, AnimatedProperty::pos);
    EXPECT_EQ(fade.tracks[1].width, 2);
    EXPECT_EQ(fade.tracks[1].keys[0].time, 0.f);
    // The file lists the key at time 1 first, so finding [1, 2] at index 0 proves the sort. Width
    // 2 records that two numbers were given; the third is filler.
    EXPECT_EQ(fade.tracks[1].keys[0].value, (std::array<float, 3>{1, 2, 0}));
    ASSERT_EQ(fade.events.size(), 1u);
    EXPECT_EQ(fade.events[0].time, 1.f);
    EXPECT_EQ(fade.events[0].call.wired().size(), 1u);
    EXPECT_EQ(anim.clips[1].name, "idle");
    EXPECT_EQ(anim.clips[1].length, 2.f);
    EXPECT_TRUE(anim.clips[1].loop);
    EXPECT_TRUE(anim.clips[1].tracks.empty());
    EXPECT_TRUE(anim.clips[1].events.empty());

    // Inactive in the file: its behaviour waits for the node to become active.
    EXPECT_FALSE(node("hidden").active_self());
    EXPECT_FALSE(get<Probe>("hidden").is_created());
    EXPECT_TRUE(canvas.active_self());

    // The clip's tracks and event work once played.
    anim.play("fade");
    // 25 frames of 0.02 s reach 0.5 s, the key where alpha peaks at 1. The tolerance allows for
    // 0.02 not being exact in binary.
    for (int i = 0; i < 25; ++i) world().frame(0.02);
    EXPECT_NEAR(get<Image>("pic").color().a, 1.f, 1e-3);
    // Done between 0.5 s and the event at 1.0 s, so the event's target is active by the time it is
    // called.
    node("hidden").set_active(true);
    // Now 51 frames, or 1.02 s: one frame more than the clip's second, so rounding cannot leave it
    // just short of its last key and its event. pos.x has then gone from 1 to the last key's 5.
    for (int i = 0; i < 26; ++i) world().frame(0.02);
    EXPECT_NEAR(node("label").rect().pos.x, 5.f, 1e-4);
    // A single entry: the event has fired once, with the argument 2 from the file.
    EXPECT_EQ(get<Probe>("hidden").calls, std::vector<std::string>{"OnPicture(2)"});
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneFixture, NodesWithoutANameOrIdAreStillBuilt) {
    // Two of these nodes lack a name, one at the root and one as an empty object. Both must be
    // called "Node", and with no ids given the scene's id table stays empty.
    auto scene = build(R"({"nodes": [{"children": [{"name": "A"}, {}]}, {"name": "B"}]})");
    ASSERT_EQ(scene->roots.size(), 2u);
    EXPECT_EQ(scene->roots[0]->name(), "Node");
    ASSERT_EQ(scene->roots[0]->child_count(), 2u);
    EXPECT_EQ(scene->roots[0]->child(0)->name(), "A");
    EXPECT_EQ(scene->roots[0]->child(1)->name(), "Node");
    EXPECT_TRUE(scene->ids.empty());
}

// Each entry of the click list changes something whose earlier state is visible: Quiet already
// plays so that it can be stopped, and Lock starts enabled. Mover goes from a scaled parent to one
// that is turned and scaled differently, so keeping its place in the world means working out a new
// local rect.
constexpr const char* kRuntimeClicks = R"({"nodes": [
  {"name": "Root", "children": [
    {"name": "Key", "id": "key", "components": [{"type": "Button", "onClick": [
      {"target": "#door", "method": "Node.SetActive", "arg": false},
      {"target": "#mover", "method": "Node.SetParent", "arg": "#shelf"},
      {"target": "#lock", "method": "Button.SetEnabled", "arg": false},
      {"target": "#pic", "method": "Image.SetTexture", "arg": "pics/b"},
      {"target": "#pic:Image", "method": "Image.SetColor", "arg": [0.5, 0.25, 0, 1]},
      {"target": "#label", "method": "Text.SetText", "arg": "Opened"},
      {"target": "#anim", "method": "AnimationPlayer.Play", "arg": "open"},
      {"target": "#speaker", "method": "AudioSource.Play"},
      {"target": "#quiet", "method": "AudioSource.Stop"},
      {"target": "#speaker:AudioSource", "method": "AudioSource.SetMute", "arg": true}]}]},
    {"name": "Door", "id": "door"},
    {"name": "Table", "rect": {"pos": [10, 20], "scale": [2, 2]}, "children": [
      {"name": "Mover", "id": "mover", "rect": {"pos": [3, 4]}}]},
    {"name": "Shelf", "id": "shelf", "rect": {"pos": [-5, 7], "rotation": 90, "scale": [0.5, 0.5]}},
    {"name": "Lock", "id": "lock", "components": [{"type": "Button"}]},
    {"name": "Pic", "id": "pic", "components": [{"type": "Image", "texture": "pics/a"}]},
    {"name": "Label", "id": "label", "components": [{"type": "Text", "text": "Closed"}]},
    {"name": "Anim", "id": "anim", "components": [{"type": "AnimationPlayer",
      "clips": [{"name": "open", "length": 0.5}]}]},
    {"name": "Speaker", "id": "speaker", "components": [{"type": "AudioSource", "clip": "sounds/cue"}]},
    {"name": "Quiet", "id": "quiet", "components": [{"type": "AudioSource", "clip": "sounds/loop",
      "playOnStart": true}]}]}]})";

TEST_F(SceneFixture, AClickListCallsEveryRuntimeHandler) {
    // Subscribed before the load, so that messages sent while the scene is installed are not
    // missed.
    Subscriber subscriber(world());
    load(kRuntimeClicks);
    world().frame(0.02);
    // Taken after a frame and before the tap; the click has to leave these world values as they
    // are although the parent changes.
    Vec3 mover_before = node("mover").world_position();
    Vec3 scale_before = node("mover").world_scale();
    float rotation_before = node("mover").world_rotation();
    auto* audio = &headless().audio;
    // Drops the sound Quiet made at its start, leaving just the audio events caused by the click.
    audio->clear();

    tap("key");

    EXPECT_FALSE(node("door").active_self());
    EXPECT_EQ(node("mover").parent(), &node("shelf"));
    Vec3 mover_after = node("mover").world_position();
    EXPECT_NEAR(mover_after.x, mover_before.x, 1e-4);
    EXPECT_NEAR(mover_after.y, mover_before.y, 1e-4);
    // Mover has a world scale of 2 from Table. Under Shelf, with its scale of 0.5, the local scale
    // has to become 4 to keep that.
    EXPECT_NEAR(node("mover").world_scale().x, scale_before.x, 1e-5);
    EXPECT_NEAR(node("mover").world_rotation(), rotation_before, 1e-4);
    // The local position must have changed: an unchanged [3, 4] under the new parent would mean
    // the node had jumped in the world.
    EXPECT_NE(node("mover").rect().pos, (Vec3{3, 4, 0}));
    EXPECT_FALSE(get<Button>("lock").is_enabled());
    EXPECT_EQ(get<Image>("pic").texture(), texture("pics/b"));
    EXPECT_EQ(get<Image>("pic").color(), (Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(get<Text>("label").text(), "Opened");
    EXPECT_EQ(get<AnimationPlayer>("anim").last_played(), "open");
    auto played = subscriber.of("clip");
    // An ASSERT, because back() on an empty vector below would be undefined behaviour.
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back(), "/Root/Anim open");

    using Kind = AudioEvent::Kind;
    std::vector<std::pair<Kind, std::uint64_t>> events;
    for (auto& e : audio->events()) events.emplace_back(e.kind, e.source);
    auto speaker = get<AudioSource>("speaker").id();
    auto quiet = get<AudioSource>("quiet").id();
    // The order is that of the click list, and the ids show that each call reached its own source:
    // stop goes to Quiet, play and mute to Speaker.
    EXPECT_EQ(events, (std::vector<std::pair<Kind, std::uint64_t>>{
                          {Kind::play, speaker}, {Kind::stop, quiet}, {Kind::mute, speaker}}));
    EXPECT_EQ(audio->played(), std::vector<std::string>{"sounds/cue"});
    EXPECT_TRUE(get<AudioSource>("speaker").is_muted());
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneFixture, AClickListPassesEveryArgumentKindAndPicksOverloadsByArgument) {
    load(R"({"nodes": [{"name": "Root", "children": [
      {"name": "Key", "id": "key", "components": [{"type": "Button", "onClick": [
        {"target": "#p", "method": "Probe.Ping"},
        {"target": "#p", "method": "Probe.SetCount", "arg": 3},
        {"target": "#p", "method": "Probe.SetSpeed", "arg": 0.25},
        {"target": "#p", "method": "Probe.SetSpeed", "arg": 2},
        {"target": "#p", "method": "Probe.SetFlag", "arg": true},
        {"target": "#p", "method": "Probe.Say", "arg": "hi"},
        {"target": "#p", "method": "Probe.Take", "arg": "#later"},
        {"target": "#p", "method": "Probe.Take", "arg": null},
        {"target": "#p:Probe", "method": "Probe.Show", "arg": "pics/a"},
        {"target": "#p", "method": "Probe.OnPicture"},
        {"target": "#p", "method": "Probe.OnPicture", "arg": 4}]}]},
      {"name": "P", "id": "p", "components": [{"type": "Probe"}]},
      {"name": "Later", "id": "later"}]}]})");
    // A frame is run before the first tap, as in the other click tests, so the scene has been
    // through a full update by then.
    world().frame(0.02);
    tap("key");
    // Two entries pass numbers to SetSpeed: the whole number 2 must be accepted for a float.
    // OnPicture without "arg" and with it reach different overloads.
    EXPECT_EQ(get<Probe>("p").calls,
              (std::vector<std::string>{"Ping", "SetCount(3)", "SetSpeed(0.25)", "SetSpeed(2)",
                                        "SetFlag(true)", "Say(hi)", "Take(/Root/Later)",
                                        "Take(null)", "Show(a)", "OnPicture()", "OnPicture(4)"}));

    // A node argument destroyed since the load arrives as null.
    node("later").destroy();
    world().frame(0.02);
    // Cleared so that the indices below count from the second tap alone.
    get<Probe>("p").calls.clear();
    tap("key");
    // Index 6 is the Take that was given "#later": before it come Ping, SetCount, two SetSpeed,
    // SetFlag and Say. The click list holds the node weakly, so the call still happens, just
    // without a node.
    EXPECT_EQ(get<Probe>("p").calls[6], "Take(null)");
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneFixture, ADisabledOrInactiveButtonIgnoresTheTap) {
    load(R"({"nodes": [
      {"name": "Off", "id": "off", "components": [{"type": "Button", "enabled": false,
        "onClick": [{"target": "#p", "method": "Probe.Ping"}]}]},
      {"name": "Hidden", "id": "hidden", "active": false, "components": [{"type": "Button",
        "onClick": [{"target": "#p", "method": "Probe.Ping"}]}]},
      {"name": "P", "id": "p", "components": [{"type": "Probe"}]}]})");
    // The active Probe must have been set up by now, so an empty call list means the taps were
    // ignored and not that the target was unready.
    world().frame(0.02);
    // A refused tap returns false; the check of the Probe's calls then makes sure that no callback
    // ran all the same.
    EXPECT_FALSE(world().tap(get<Button>("off")));
    EXPECT_FALSE(world().tap(get<Button>("hidden")));
    EXPECT_TRUE(get<Probe>("p").calls.empty());
}

// A scene around the components of /Root/Key; /Root/Later has an Image and a Probe, /Other an
// Image only.
std::string key_scene(const std::string& components) {
    // The argument is pasted in as the whole value of "components", so it must bring its own
    // square brackets. Key stands before the nodes it refers to, which makes the references in
    // these cases forward ones.
    return R"({"nodes": [{"name": "Root", "id": "root", "children": [
      {"name": "Key", "id": "key", "components": )" +
           components + R"(},
      {"name": "Later", "id": "later", "components": [{"type": "Image"}, {"type": "Probe"}]}]},
      {"name": "Other", "id": "other", "components": [{"type": "Image"}]}]})";
}
// Takes the inside of a Probe object without braces: probe(R"("count": 1.5)") puts {"type":
// "Probe", "count": 1.5} on Key, and its error starts at "/Root/Key: Probe.count".
std::string probe(const std::string& fields) {
    return key_scene(R"([{"type": "Probe", )" + fields + "}]");
}
// Takes one complete callback object, which becomes onClick[0]; that is the index the expected
// messages name.
std::string click(const std::string& entry) {
    return key_scene(R"([{"type": "Button", "onClick": [)" + entry + "]}]");
}
// Takes one complete clip object, which becomes clips[0] of a player on Key.
std::string clip(const std::string& clip) {
    return key_scene(R"([{"type": "AnimationPlayer", "clips": [)" + clip + "]}]");
}

// An expected message is split in two, so that a failure shows whether the place or the
// explanation is wrong. With exact set, where and what together are the complete message.
struct ErrorCase {
    std::string scene;
    std::string where;  // the start of the message: file, node path, component and field
    std::string what;
    // Turned off where the full wording is long or beside the point; what may then stand anywhere
    // after the prefix.
    bool exact = true;  // else `what` is a part of the rest
};

// Adds nothing to the fixture; a type of its own gives the refusal tests a separate suite name.
class SceneErrors : public SceneFixture {};

TEST_F(SceneErrors, EachMisfitNamesWhereItIsAndWhatIsWrong) {
    // Most cases put the fault on Key, so they share this prefix: the file label passed by
    // load_error, then the node's path.
    const std::string key = "scenes/bad.json: /Root/Key: ";
    // The place is as narrow as the loader can tell. A component whose type is unknown or absent
    // is named by its index, as components[0], and a known one by its type and field. List
    // positions are added where they matter, as in Probe.slots[1].nodes[0], whose first slot is
    // fine. The int cases sit at or beyond the edges: -2147483649 is one below the smallest 32-bit
    // int, and 18446744073709551615 does not even fit a signed 64-bit one.
    const ErrorCase cases[] = {
        // Types, fields and handlers.
        {key_scene(R"([{"type": "Nope"}])"), key + "components[0]: ", "unknown type \"Nope\""},
        {key_scene(R"([{"count": 1}])"), key + "components[0]: ", "a component needs \"type\""},
        {probe(R"("colour": 1)"), key + "Probe.colour: ", "unknown field"},
        {click(R"({"target": "#later", "method": "Probe.Nope"})"),
         key + "Button.onClick[0]: ", "unknown handler Probe.Nope"},
        {click(R"({"target": "#later", "method": "Nope.Ping"})"),
         key + "Button.onClick[0]: ", "unknown type \"Nope\" in method \"Nope.Ping\""},
        {click(R"({"target": "#later", "method": "Ping"})"),
         key + "Button.onClick[0]: ", "method \"Ping\" is not of the form Class.Handler"},
        {click(R"({"target": "#later", "method": "Probe.Ping", "arg": 1})"),
         key + "Button.onClick[0]: ", "handler Probe.Ping takes no argument"},
        {click(R"({"target": "#later", "method": "Probe.SetCount"})"),
         key + "Button.onClick[0]: ", "handler Probe.SetCount needs an argument"},
        {click(R"({"target": "#later", "method": "AudioSource.Play", "arg": "x"})"),
         key + "Button.onClick[0]: ", "handler AudioSource.Play takes no argument"},
        {click(R"({"target": "#later", "method": "Probe.Ping", "args": 1})"),
         key + "Button.onClick[0]: ", "unknown key \"args\" in a callback"},
        {click(R"({"target": "#later", "method": "Probe.Ping", "time": 1})"),
         key + "Button.onClick[0]: ", "unknown key \"time\" in a callback"},
        {clip(R"({"name": "a", "events": [{"time": 1, "target": "#later", "method": "Probe.Ping",
                  "when": 2}]})"),
         key + "AnimationPlayer.clips[0].events[0]: ", "unknown key \"when\" in a callback"},
        {click(R"({"method": "Probe.Ping"})"),
         key + "Button.onClick[0]: ", "a callback needs \"target\": \"#id\" for Probe.Ping"},
        // Values of the wrong type.
        {probe(R"("count": "3")"), key + "Probe.count: ", "expected an int, found a string \"3\""},
        {probe(R"("count": 1.5)"), key + "Probe.count: ", "expected an int, found a number 1.5"},
        {probe(R"("count": 3000000000)"),
         key + "Probe.count: ", "the int 3000000000 is outside the 32-bit range"},
        {probe(R"("count": -2147483649)"),
         key + "Probe.count: ", "the int -2147483649 is outside the 32-bit range"},
        {probe(R"("count": 18446744073709551615)"),
         key + "Probe.count: ", "the int 18446744073709551615 is outside the 32-bit range"},
        {probe(R"("speed": "fast")"),
         key + "Probe.speed: ", "expected a number, found a string \"fast\""},
        {probe(R"("flag": 1)"), key + "Probe.flag: ", "expected true or false, found an int 1"},
        {probe(R"("word": 5)"), key + "Probe.word: ", "expected a string, found an int 5"},
        {probe(R"("ints": 5)"), key + "Probe.ints: ", "expected a list, found an int 5"},
        {probe(R"("ints": [1, "x"])"),
         key + "Probe.ints[1]: ", "expected an int, found a string \"x\""},
        {probe(R"("bools": [true, 0])"),
         key + "Probe.bools[1]: ", "expected true or false, found an int 0"},
        {probe(R"("onDone": {})"),
         key + "Probe.onDone: ", "expected a list of callbacks, found an object {}"},
        {probe(R"("nickname": 5)"), key + "Probe.nickname: ", "expected a string, found an int 5"},
        {probe(R"("slot": [])"), key + "Probe.slot: ", "expected a record, found a list []"},
        {probe(R"("slot": {"lable": "x"})"), key + "Probe.slot: ", "Slot has no member \"lable\""},
        {probe(R"("slots": [{}, {"nodes": ["#nope"]}])"),
         key + "Probe.slots[1].nodes[0]: ", "no node with id \"nope\" in this scene"},
        {key_scene(R"([{"type": "Image", "color": [1, 0]}])"),
         key + "Image.color: ", "expected a colour [r, g, b, a], found a list [1,0]"},
        {key_scene(R"([{"type": "Image", "color": "red"}])"),
         key + "Image.color: ", "expected a colour [r, g, b, a], found a string \"red\""},
        {key_scene(R"([{"type": "Text", "fontSize": 12.5}])"),
         key + "Text.fontSize: ", "expected an int, found a number 12.5"},
        // References.
        {probe(R"("target": "#nope")"),
         key + "Probe.target: ", "no node with id \"nope\" in this scene"},
        {probe(R"("target": "later")"),
         key + "Probe.target: ", "expected a node reference \"#id\", found \"later\""},
        {probe(R"("target": "#later:Probe")"), key + "Probe.target: ",
         "expected a node \"#id\", found the component reference \"#later:Probe\""},
        {probe(R"("partner": "#other:Probe")"),
         key + "Probe.partner: ", "node /Other has no Probe"},
        {probe(R"("partner": "#later:Nope")"), key + "Probe.partner: ", "unknown type \"Nope\""},
        {probe(R"("buddy": "#other")"),
         key + "Probe.buddy: ", "\"#other\" has no component of type Probe"},
        {probe(R"("probes": ["#later", "#other"])"),
         key + "Probe.probes[1]: ", "\"#other\" has no component of type Probe"},
        {click(R"({"target": "#nope", "method": "Probe.Ping"})"),
         key + "Button.onClick[0]: ", "no node with id \"nope\" in this scene"},
        {click(R"({"target": "#later:Image", "method": "Probe.Ping"})"),
         key + "Button.onClick[0]: ", "target \"#later:Image\" does not match method Probe.Ping"},
        {click(R"({"target": "#other", "method": "Probe.Ping"})"),
         key + "Button.onClick[0]: ", "node /Other has no Probe for Probe.Ping"},
        // Handler arguments of the wrong type.
        {click(R"({"target": "#later", "method": "Probe.SetCount", "arg": "x"})"),
         key + "Button.onClick[0]: ", "expected an int, found a string \"x\""},
        {click(R"({"target": "#later", "method": "Probe.SetFlag", "arg": "yes"})"),
         key + "Button.onClick[0]: ", "expected true or false, found a string \"yes\""},
        {click(R"({"target": "#later", "method": "Probe.Take", "arg": 5})"),
         key + "Button.onClick[0]: ", "expected a node reference \"#id\", found an int 5"},
        {click(R"({"target": "#later", "method": "Probe.Take", "arg": "#nope"})"),
         key + "Button.onClick[0]: ", "no node with id \"nope\" in this scene"},
        {click(R"({"target": "#later", "method": "Probe.Show", "arg": "pics/nope"})"),
         key + "Button.onClick[0]: ", "no texture resource \"pics/nope\" in data/Resources"},
        {click(R"({"target": "#later", "method": "Image.SetColor", "arg": 1})"),
         key + "Button.onClick[0]: ", "expected a colour [r, g, b, a], found an int 1"},
        {click(R"({"target": "#later", "method": "Node.SetParent", "arg": true})"),
         key + "Button.onClick[0]: ", "expected a node reference \"#id\", found a bool true"},
        // Resources.
        {probe(R"("picture": "pics/nope")"),
         key + "Probe.picture: ", "no texture resource \"pics/nope\" in data/Resources"},
        {probe(R"("sound": "pics/a")"),
         key + "Probe.sound: ", "no audio resource \"pics/a\" in data/Resources"},
        {probe(R"("notes": 3)"), key + "Probe.notes: ", "expected a resource path, found an int 3"},
        {probe(R"("pictures": ["pics/a", "../Resources/pics/a"])"), key + "Probe.pictures[1]: ",
         "resource path \"../Resources/pics/a\" refused: it must be a relative path inside "
         "data/Resources, without \"..\""},
        {probe(R"("picture": "/pics/a")"), key + "Probe.picture: ", "resource path \"/pics/a\"",
         false},
        {click(R"({"target": "#later", "method": "Image.SetTexture", "arg": "pics/../pics/a"})"),
         key + "Button.onClick[0]: ", "resource path \"pics/../pics/a\" refused", false},
        // Keys nothing reads.
        {R"({"nodes": [{"name": "Root", "colour": 1}]})", "scenes/bad.json: /Root: ",
         "unknown key \"colour\" (name, id, active, rect, components, children)"},
        {R"({"nodes": [{"name": "Root", "rect": {"pos": [0, 0], "skew": 1}}]})",
         "scenes/bad.json: /Root: rect.skew: ", "unknown key \"skew\""},
        {R"({"nodes": [{"name": "Root", "rect": {"pos": [0]}}]})",
         "scenes/bad.json: /Root: rect.pos: ", "expected [x, y] or [x, y, z], found a list [0]"},
        {clip(R"({"name": "a", "speed": 2})"),
         key + "AnimationPlayer.clips[0].speed: ", "unknown key \"speed\" in a clip"},
        {clip(R"({"name": "a", "tracks": [{"target": "#later", "property": "alpha", "keys": [],
                  "curve": 1}]})"),
         key + "AnimationPlayer.clips[0].tracks[0]: ", "unknown key \"curve\" in a track"},
        {clip(R"({"name": "a", "tracks": [{"target": "#later", "property": "tint", "keys": []}]})"),
         key + "AnimationPlayer.clips[0].tracks[0]: ",
         "unknown property \"tint\" (alpha, pos, scale, rotation, active)"},
        {clip(R"({"name": "a", "tracks": [{"target": "#later", "property": 5, "keys": []}]})"),
         key + "AnimationPlayer.clips[0].tracks[0].property: ",
         "expected a string, found an int 5"},
        {clip(R"({"name": "a", "tracks": [{"target": "#later", "property": "pos",
                  "keys": [[0, [1, 2]], [1, "x"]]}]})"),
         key + "AnimationPlayer.clips[0].tracks[0]: ",
         "expected a key [time, value], found a list [1,\"x\"]"},
        {clip(R"({"name": "a", "tracks": [{"target": "#nope", "property": "alpha", "keys": []}]})"),
         key + "AnimationPlayer.clips[0].tracks[0]: ", "no node with id \"nope\" in this scene"},
        {clip(
             R"({"name": "a", "events": [{"time": 1, "target": "#later", "method": "Probe.Nope"}]})"),
         key + "AnimationPlayer.clips[0].events[0]: ", "unknown handler Probe.Nope"},
        {clip(R"({"name": "a", "events": [{"target": "#later", "method": "Probe.Ping"}]})"),
         key + "AnimationPlayer.clips[0].events[0]: ",
         "an event needs \"time\", \"target\" and \"method\""},
        // Nodes and the document.
        {R"({"nodes": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         "scenes/bad.json: /B: ", "duplicate id \"x\""},
        {R"({"nodes": [{"name": "A", "id": "a:b"}]})",
         "scenes/bad.json: /A: ", "id \"a:b\" may not hold ':' or '/'"},
        {R"({"nodes": [{"name": "A", "active": "no"}]})",
         "scenes/bad.json: /A: active: ", "expected true or false, found a string \"no\""},
        {R"({"nodes": [{"name": "A", "children": {}}]})",
         "scenes/bad.json: /A: ", "\"children\" must be a list"},
        {R"({"nodes": [], "extra": 1})",
         "scenes/bad.json: ", "unknown key \"extra\" (a scene holds \"nodes\")"},
        {R"([])", "scenes/bad.json: ", "a scene file holds one object {\"nodes\": [...]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        std::string message = load_error(c.scene);
        // Has to be an ASSERT: if the scene loaded, the message is empty, and substr below would
        // throw for a start past its end. It also ends the whole test, so later cases are not
        // tried after a wrong prefix.
        ASSERT_EQ(message.substr(0, c.where.size()), c.where) << message;
        // The search in the loose form starts after the prefix, so text that happens to be in the
        // path cannot satisfy it.
        if (c.exact)
            EXPECT_EQ(message.substr(c.where.size()), c.what);
        else
            EXPECT_NE(message.find(c.what, c.where.size()), std::string::npos) << message;
        // The error is the load's only word: nothing else was logged.
        EXPECT_TRUE(errors().empty()) << errors().front();
        // Empties the log, so a stray line is reported for the case that caused it and not for
        // those that follow.
        world().log().clear();
    }
}

TEST_F(SceneErrors, ARuntimeComponentsNumberOutsideItsRangeIsRefused) {
    struct Case {
        std::string component;
        std::string error;  // "" when it loads
    };
    const std::string where = "scenes/bad.json: /Root/Key: ";
    // Both ends of the range belong to it: 0 and 1 load, while 1.5 and -0.1 are refused. The
    // message repeats the number as the file gave it.
    const Case cases[] = {
        {R"({"type": "AudioSource", "volume": 0})", ""},
        {R"({"type": "AudioSource", "volume": 0.35})", ""},
        {R"({"type": "AudioSource", "volume": 1})", ""},
        {R"({"type": "AudioSource", "volume": 1.5})",
         where + "AudioSource.volume: 1.5 is outside the range 0.0..1.0"},
        {R"({"type": "AudioSource", "volume": -0.1})",
         where + "AudioSource.volume: -0.1 is outside the range 0.0..1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        EXPECT_EQ(load_error(key_scene("[" + c.component + "]")), c.error);
    }
}

TEST_F(SceneErrors, AFileThatIsNotJsonOrMissingNamesTheFile) {
    // The list and the object are never closed, so the text ends in the middle of a value.
    write_file(data_ / "scenes" / "broken.json", "{\"nodes\": [");
    try {
        read_scene_json(data_ / "scenes" / "broken.json", "scenes/broken.json");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        // rfind with position 0 matches only at the very start, so this is a prefix test. What
        // follows is the JSON parser's own wording, which is left open here.
        EXPECT_EQ(std::string(e.what()).rfind("scenes/broken.json: not valid JSON: ", 0), 0u)
            << e.what();
    }
    try {
        // Its folder exists from the write above, so the one thing wrong is the file itself.
        read_scene_json(data_ / "scenes" / "absent.json", "scenes/absent.json");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), "scenes/absent.json: cannot be read");
    }
}

TEST_F(SceneErrors, AFailedLoadLeavesTheWorldAsItWas) {
    load(R"({"nodes": [{"name": "Stay", "id": "stay"}]})");
    // The scene is refused while being built, before there is anything to install. The bad count
    // sits on Key, a node that would have had an id, so a half-installed scene would be found by
    // the lookup below.
    EXPECT_NE(load_error(probe(R"("count": "x")")), "");
    ASSERT_EQ(world().scene().roots.size(), 1u);
    EXPECT_EQ(world().scene().roots[0]->name(), "Stay");
    EXPECT_EQ(world().find_by_id("key"), nullptr);
    EXPECT_NE(world().find_by_id("stay"), nullptr);
}

TEST_F(SceneFixture, ACloneCopiesBehaviourFieldsAndWiredClicksButNotAppendedOnes) {
    load(R"({"nodes": [{"name": "Root", "id": "root", "children": [
      {"name": "Prop", "id": "prop", "components": [
        {"type": "Probe", "word": "lamp", "picture": "pics/a", "target": "#root",
         "ints": [4, 5], "slot": {"label": "s", "nodes": ["#root"]},
         "onDone": [{"target": "#root:Probe", "method": "Probe.Ping"}]},
        {"type": "Button", "onClick": [{"target": "#root", "method": "Probe.SetCount", "arg": 1}]}],
       "children": [{"name": "Inner", "components": [{"type": "Probe", "count": 3}]}]}],
      "components": [{"type": "Probe"}]}]})");
    world().frame(0.02);
    Node& prop = node("prop");
    auto& original = of<Probe>(prop);
    auto& root_probe = get<Probe>("root");
    // Changed after the load, where the file left it at 7: the clone must take the current value,
    // not the one from the file.
    original.count = 99;
    prop.component<Button>().on_click().append(&root_probe, &Probe::Ping);
    // Appended with a bound argument, so a call that wrongly reached the copy would show up as
    // "Say(appended)".
    original.onDone.append(&root_probe, &Probe::Say, std::string("appended"));

    // The clone gets its place in the running tree here; the pointer returned is that of the copy,
    // now a child of Root.
    Node* copy = node("root").add_child(prop.clone());
    auto* probe_copy = copy->get_component<Probe>();
    ASSERT_NE(probe_copy, nullptr);
    EXPECT_NE(probe_copy, &original);
    // A component that still pointed to the node it was copied from would act on the wrong object.
    EXPECT_EQ(probe_copy->node(), copy);
    EXPECT_EQ(probe_copy->count, 99);
    EXPECT_EQ(probe_copy->word, "lamp");
    EXPECT_EQ(probe_copy->picture, texture("pics/a"));
    // Root lies outside the cloned part, so the reference keeps pointing to the original Root.
    EXPECT_EQ(probe_copy->target.get(), &node("root"));
    EXPECT_EQ(probe_copy->ints, (std::vector<int>{4, 5}));
    ASSERT_EQ(probe_copy->slot.nodes.size(), 1u);
    EXPECT_EQ(probe_copy->slot.nodes[0].get(), &node("root"));
    // The copy's behaviour has been created by the time add_child returns; no frame was run in
    // between.
    EXPECT_TRUE(probe_copy->is_created());
    ASSERT_EQ(copy->child_count(), 1u);
    // Children are cloned along with the fields the file had set on them.
    EXPECT_EQ(of<Probe>(*copy->child(0)).count, 3);

    EXPECT_EQ(probe_copy->onDone.wired().size(), 1u);
    // Wired entries come from the scene file and are part of what gets copied. Appended ones were
    // added by code for the original, and the check further down shows that the original still has
    // its own.
    EXPECT_TRUE(probe_copy->onDone.appended().empty());
    auto& button_copy = copy->component<Button>();
    EXPECT_EQ(button_copy.on_click().wired().size(), 1u);
    EXPECT_TRUE(button_copy.on_click().appended().empty());
    EXPECT_EQ(prop.component<Button>().on_click().appended().size(), 1u);

    root_probe.calls.clear();
    // The frame is opened by hand because the fixture's tap() looks up a button by id, and the
    // button wanted here is the copy, reached by reference.
    world().begin_frame(0.02);
    EXPECT_TRUE(world().tap(button_copy));
    world().end_frame();
    // Just the wired SetCount; a second entry "Ping" would mean the appended callback had come
    // along with the clone.
    EXPECT_EQ(root_probe.calls, std::vector<std::string>{"SetCount(1)"});
    root_probe.calls.clear();
    // The behaviour's own list is called directly and must likewise run its wired Ping without the
    // appended Say.
    probe_copy->onDone.invoke(world().log(), "onDone");
    EXPECT_EQ(root_probe.calls, std::vector<std::string>{"Ping"});
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace rt::test
