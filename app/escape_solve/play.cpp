/*
 * Runs one headless game on a given set of saved files and drives it frame by frame. The
 * constructor fills the save folder, starts the host, hooks up the recorder and the observer, then
 * runs the first frame; after that tap() delivers input and settle() runs frames until nothing
 * timed is left. Each frame ends in note_scene(), and together with the observer it sets `ended_`,
 * which stops settling. Once set, `ended_` keeps its first value.
 */
#include "app/escape_solve/play.h"

#include <fstream>

#include "app/escape_run/values.h"
#include "app/escape_solve/kills.h"
#include "app/host/game_host.h"
#include "persistence/archive_file.h"
#include "platform/components/animation_player.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The world's preference file in the app data directory.
constexpr const char* kPrefsFileName = "prefs.json";

// Empties the folder before writing, so no file of an earlier start can leak into this one. A
// nullopt leaves its file missing, while an empty string makes an empty file.
void put_files(const fs::path& dir, const SavedFiles& files) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) throw SolveError("cannot make " + dir.string() + ": " + ec.message());
    auto put = [&](const char* name, const std::optional<std::string>& bytes) {
        if (!bytes) return;
        std::ofstream out(dir / name, std::ios::binary);
        out << *bytes;
        if (!out) throw SolveError("cannot write " + (dir / name).string());
    };
    put(game::kArchiveFileName, files.archive);
    put(kPrefsFileName, files.prefs);
}

// A clip that ends by itself still plays on an active node (looping ones never end).
bool playing_clip(const rt::Node& n) {
    // An inactive node hides its whole subtree, so clips below it are not waited for.
    if (!n.active_self()) return false;
    if (auto* player = n.get_component<rt::AnimationPlayer>(); player && player->is_playing()) {
        const rt::AnimationClip* clip = player->find(player->last_played());
        if (clip && !clip->loop) return true;
    }
    for (const auto& child : n.children())
        if (playing_clip(*child)) return true;
    return false;
}

// "#id" looks up an id and anything else a node path; a lone "#" is too short for an id and is
// looked up as a path.
rt::Node* resolve(rt::World& world, const std::string& target) {
    if (target.size() > 1 && target.front() == '#')
        return world.find_by_id(std::string_view(target).substr(1));
    return world.find_node(target);
}

}  // namespace

// Only a reference to `config` is kept, so the caller's object must outlive the Play. The
// parameters `files` and `settle` hide the methods of the same names, hence the `this->` calls
// below.
Play::Play(const PlayConfig& config, const SavedFiles& files, bool settle) : config_(config) {
    put_files(config.save_dir, files);
    HostOptions options;
    options.data_dir = config.data_dir;
    options.save_dir = config.save_dir;
    options.scene = config.scene;
    options.headless = true;
    // No thread at all, the file writer's neither: a copy of the process keeps only the thread
    // that made it, and a lock another thread held stays held there. The files the game writes
    // stay in memory, so copies side by side never see each other's.
    options.threads = false;
    options.files_in_memory = true;
    options.extra_classes = config.extra_classes;
    host_ = std::make_unique<GameHost>(std::move(options));
    std::string error;
    if (!host_->start(&error)) throw SolveError(error);
    // Comes after the start because it needs the running world: its file writer, its save folder
    // and the files as they stand then.
    kills_ = std::make_unique<KillRecorder>();
    kills_->follow(world().files(), world().save_dir(), this->files());
    world().add_observer(rt::entry_listener([this](const std::string& label) {
        if (ended_.empty() && config_.goal.handlers.contains(label))
            ended_ = "expect ran " + quoted(label);
    }));
    // As escape-run: creation and first-activation calls run before the first command.
    frame();
    if (settle) this->settle();
}

Play::~Play() = default;

rt::World& Play::world() {
    return host_->world();
}

// The recorder hears the frame's number before the host runs it, and the count moves on only
// afterwards; tap() keeps the same order.
void Play::frame() {
    kills_->at_frame(frames_);
    host_->frame(config_.dt);
    ++frames_;
    note_scene();
}

int Play::tap(const std::string& target) {
    bool tapped = false;
    kills_->begin_tap(frames_);
    kills_->at_frame(frames_);
    // The target is looked up inside the frame, on the world as it is when input is taken. A
    // missing node and a node without a button both leave `tapped` false, which throws below.
    host_->frame(config_.dt, [&](rt::World& w) {
        rt::Node* n = resolve(w, target);
        auto* button = n ? n->get_component<rt::Button>() : nullptr;
        if (!button) return;
        tapped = true;
        w.tap(*button);
    });
    ++frames_;
    if (!tapped) throw SolveError("no button at " + target + " when the taps were played again");
    note_scene();
    return settle();
}

int Play::settle() {
    settle_cut_ = false;
    int frames = 0;
    while (ended_.empty() && busy()) {
        // Checked before the next frame, so exactly settle_frames frames may run: with 3000 at
        // 0.02 s, that is 60 s of game time. Work that finishes on the last of them is not a cut.
        if (frames == config_.settle_frames) {
            settle_cut_ = true;
            break;
        }
        frame();
        ++frames;
    }
    return frames;
}

bool Play::busy() {
    rt::World& w = world();
    // Sequences and a waiting scene switch are cheap to ask about, so the walk over the node tree
    // comes last.
    if (w.running_sequences() > 0 || w.has_pending_scene()) return true;
    for (rt::Node* root : w.roots())
        if (playing_clip(*root)) return true;
    return false;
}

void Play::note_scene() {
    if (!ended_.empty() || !config_.goal.leaving) return;
    const std::string& now = host_->scenes().active_scene();
    if (now == config_.scene) return;
    // "start" ends the level whatever it holds. Another scene that does hold a level leaves
    // `ended_` empty, and left() then reports the player as out.
    if (now == "start" || !holds_level()) ended_ = "expect scene " + word(now);
}

// Whether the active scene holds a class that marks a level (one whose state is saved).
bool Play::holds_level() {
    rt::World& w = world();
    const rt::Registry* registry = w.registry();
    // Without a registry no scene is known to hold a level, so note_scene() takes a switch to any
    // other scene as the end.
    if (!registry) return false;
    std::vector<const rt::Node*> todo;
    for (auto& root : w.scene().roots) todo.push_back(root.get());
    while (!todo.empty()) {
        const rt::Node* n = todo.back();
        todo.pop_back();
        for (const auto& c : n->components()) {
            const rt::Component& component = *c;
            // typeid through the reference gives the component's own class, which is what the
            // registry is searched by.
            const rt::ClassEntry* entry = registry->find(std::type_index(typeid(component)));
            if (entry && entry->marks_level) return true;
        }
        for (const auto& child : n->children()) todo.push_back(child.get());
    }
    return false;
}

bool Play::left() const {
    return ended_.empty() && host_->scenes().active_scene() != config_.scene;
}

SavedFiles Play::files() {
    rt::World& w = world();
    // Read through the world's writer, not from disk: the game's writes stay in memory, so the
    // folder still shows the files it was started on.
    return {w.files().read(w.save_dir() / game::kArchiveFileName),
            w.files().read(w.save_dir() / kPrefsFileName)};
}

void Play::flush() {
    host_->flush();
}

std::vector<std::string> Play::error_texts() const {
    std::vector<std::string> out;
    for (const auto& line : host_->world().log().lines())
        if (line.level == rt::LogLevel::error) out.push_back(line.text);
    return out;
}

}  // namespace app
