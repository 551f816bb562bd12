/*
 * Components that make what happens to them visible from outside, through fields, log lines and
 * saved files. A Probe handler stores its argument and then calls note(), which counts the call
 * and logs it. Counts kept per world live in world slots, so the probes of one world share them
 * and a new world starts from zero. Presses, Kept and EntryPad are small components for presses,
 * nodes kept across scenes and a code lock, and register_probe adds them all to a registry.
 */
#include "tests/run/probe/probe.h"

#include "platform/components/text.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace app::probe {

namespace {

// Slots are found by type, so this struct of its own keeps the total apart from other values in
// the same world.
struct TotalCalls {
    int total_calls = 0;
};

}  // namespace

// The reference leads into the world's slot, made at zero on first use, so callers can both read
// and change the total.
int& Probe::total_calls(rt::World& world) {
    return world.slot<TotalCalls>().total_calls;
}

namespace {

// On purpose the process's and not a world's: it is what outlives a restart only when the
// restart stays in this process.
int worlds_with_a_probe = 0;

struct Counted {
    bool counted = false;
};

}  // namespace

// Only the first Probe of a world counts it. Two probes in one world log "Probe worlds 1" once; a
// second world in the same process then logs 2, while a new process begins again at 1.
void Probe::on_create() {
    bool& counted = world_ref().slot<Counted>().counted;
    if (counted) return;
    counted = true;
    log_info("Probe worlds " + std::to_string(++worlds_with_a_probe));
}

// An empty `what` adds no trailing space: Hit logs "Probe Hit", and TakeInt(5) logs "Probe TakeInt
// 5".
void Probe::note(const std::string& call, const std::string& what) {
    ++calls;
    ++total_calls(world_ref());
    lastCall = call;
    log_info("Probe " + call + (what.empty() ? "" : " " + what));
}

void Probe::Hit() {
    note("Hit", "");
}

void Probe::TakeInt(int v) {
    lastInt = v;
    note("TakeInt", std::to_string(v));
}

void Probe::TakeFloat(float v) {
    lastFloat = v;
    note("TakeFloat", std::to_string(v));
}

void Probe::TakeBool(bool v) {
    lastBool = v;
    note("TakeBool", v ? "true" : "false");
}

void Probe::TakeString(std::string v) {
    lastString = v;
    note("TakeString", v);
}

void Probe::TakeNode(rt::Node* v) {
    lastNode = v;
    note("TakeNode", v ? v->path() : "-");
}

void Probe::TakeTexture(rt::Texture* v) {
    lastTexture = v;
    note("TakeTexture", v ? v->path() : "-");
}

// Saving comes before note(), so the Save itself is not in what it writes: after three calls the
// file says "calls 3", probeLast names the third call, and calls then becomes 4.
void Probe::Save() {
    prefs().set_int("probeCalls", calls);
    prefs().set_string("probeLast", lastCall);
    world_ref().files().write(world_ref().save_dir() / "probe.txt",
                              "calls " + std::to_string(calls) + "\n");
    note("Save", "");
}

void Probe::Forget() {
    prefs().remove("probeCalls");
    world_ref().files().remove(world_ref().save_dir() / "probe.txt");
    note("Forget", "");
}

void Probe::Open(std::string url) {
    world_ref().open_url(url);
    note("Open", url);
}

void Probe::Load(std::string scene) {
    if (auto* scenes = world_ref().scenes()) scenes->load(scene);
    note("Load", scene);
}

void Probe::LoadAd() {
    // The state is set and both listeners are added before load(), so an answer that comes during
    // the call is neither missed nor overwritten by "loading".
    adState = "loading";
    ad_ = world_ref().ads()->create_interstitial("probe-unit");
    ad_->loaded.add([this] { adState = "loaded"; });
    ad_->failed_to_load.add([this](std::string reason) { adState = "failed: " + reason; });
    ad_->load(rt::ads::default_request());
    note("LoadAd", "");
}

void Probe::on_frame() {
    ++frames;
    online = world_ref().network_reachable();
    screenWidth = world_ref().screen_size().x;
}

// Calls such as range() and leaves_scene() apply to the entry just before them, here lastInt and
// Load, so a new entry must not be put in between.
void Probe::describe(rt::ClassInfo<Probe>& c) {
    c.field("calls", &Probe::calls)
        .field("lastCall", &Probe::lastCall)
        .field("lastInt", &Probe::lastInt)
        .range(-100, 100)
        .field("lastFloat", &Probe::lastFloat)
        .field("lastBool", &Probe::lastBool)
        .field("lastString", &Probe::lastString)
        .field("lastNode", &Probe::lastNode)
        .field("lastTexture", &Probe::lastTexture)
        .field("started", &Probe::started)
        .field("frames", &Probe::frames)
        .field("paused", &Probe::paused)
        .field("online", &Probe::online)
        .field("screenWidth", &Probe::screenWidth)
        .field("adState", &Probe::adState)
        .property(
            // Outside a world (the default, a scene being read) there is no count.
            "totalCalls", [](const Probe& p) { return p.world() ? total_calls(*p.world()) : 0; },
            [](Probe& p, int v) {
                // With no world there is nowhere to keep the total, so the value is dropped.
                if (p.world()) total_calls(*p.world()) = v;
            })
        .handler("Hit", &Probe::Hit)
        .handler("TakeInt", &Probe::TakeInt)
        .handler("TakeFloat", &Probe::TakeFloat)
        .handler("TakeBool", &Probe::TakeBool)
        .handler("TakeString", &Probe::TakeString)
        .handler("TakeNode", &Probe::TakeNode)
        .handler("TakeTexture", &Probe::TakeTexture)
        .handler("Save", &Probe::Save)
        .handler("Forget", &Probe::Forget)
        .handler("Open", &Probe::Open)
        .handler("Load", &Probe::Load)
        .leaves_scene()
        .handler("LoadAd", &Probe::LoadAd);
}

void Presses::on_frame() {
    if (world_ref().primary_press_began()) ++count;
}

void Presses::describe(rt::ClassInfo<Presses>& c) {
    c.field("count", &Presses::count);
}

void Kept::on_create() {
    // Climbs to the topmost ancestor, so a Kept deep in a tree keeps the whole tree, siblings
    // included.
    rt::Node* root = node();
    while (root->parent()) root = root->parent();
    world_ref().keep_across_scenes(*root);
}

void Kept::describe(rt::ClassInfo<Kept>&) {}

void EntryPad::Press(std::string key) {
    entry += key;
    display->set_text(entry);
}

// A match opens the door and leaves the entry on display; a wrong entry is cleared, so the next
// Press starts afresh.
void EntryPad::Confirm() {
    if (entry == code) {
        door->set_active(true);
        return;
    }
    entry.clear();
    display->set_text(entry);
}

// entry_for refers to the code and display fields by their registered names, so renaming either
// means changing its strings too.
void EntryPad::describe(rt::ClassInfo<EntryPad>& c) {
    c.field("code", &EntryPad::code)
        .answer()
        .field("entry", &EntryPad::entry)
        .entry_for({.answer = "code", .shown_in = "display"})
        .field("display", &EntryPad::display)
        .field("door", &EntryPad::door)
        .handler("Press", &EntryPad::Press)
        .handler("Confirm", &EntryPad::Confirm);
}

void register_probe(rt::Registry& registry) {
    registry.add<Probe>("Probe");
    registry.add<Presses>("Presses");
    registry.add<Kept>("Kept");
    registry.add<EntryPad>("EntryPad");
}

}  // namespace app::probe
