/*
 * Learns by playing a script in this process which save files a kill could leave, and reads back
 * what a start over given files restores. Explorer::from writes a seed pair to a scratch folder,
 * starts a headless host on it and repeats the steps, while callbacks on the file writer collect
 * the states. restore starts a host in the same way, then walks the level root to rebuild the
 * archive a click would write.
 */
#include "tools/crashloop/explore.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/host/game_host.h"
#include "persistence/GameInfo.h"
#include "persistence/JsonArchiveControl.h"
#include "persistence/LevelControl.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/resources.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/commit_journal.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"

namespace crashloop {

namespace fs = std::filesystem;

Files read_files(const fs::path& save_dir) {
    const fs::path journal = save_dir / "save.commit";
    return {rt::read_as_started(save_dir / kArchive, journal),
            rt::read_as_started(save_dir / kPrefs, journal)};
}

// Empties the whole folder first, so that no journal or temporary of an earlier use mixes with the
// pair; the folder must hold nothing else worth keeping. A nullopt member leaves no file at all,
// which is not the same state as an empty file.
void write_files(const fs::path& save_dir, const Files& files) {
    fs::remove_all(save_dir);
    fs::create_directories(save_dir);
    if (files.archive) std::ofstream(save_dir / kArchive, std::ios::binary) << *files.archive;
    if (files.prefs) std::ofstream(save_dir / kPrefs, std::ios::binary) << *files.prefs;
}

namespace {

// The game as escape-run starts it: headless, the first scene, one frame before the first tap.
std::unique_ptr<app::GameHost> start_host(const fs::path& data_dir, const fs::path& save_dir,
                                          std::string* error, rt::FileWriter::Watch watch = {}) {
    app::HostOptions options;
    options.data_dir = data_dir;
    options.save_dir = save_dir;
    auto host = std::make_unique<app::GameHost>(std::move(options));
    if (!host->start(error)) return nullptr;
    // Set before the first frame, so that what this frame hands over is seen too.
    host->world().files().set_watch(std::move(watch));
    host->frame(0.02);
    return host;
}

// "#door" is looked up by the id "door"; a lone "#" has no id in it and is looked up as a plain
// node target.
rt::Node* resolve(rt::World& world, const std::string& target) {
    if (target.size() > 1 && target.front() == '#')
        return world.find_by_id(std::string_view(target).substr(1));
    return world.find_node(target);
}

// The bytes the game last handed over for a file of the app data directory.
std::optional<std::string> newest(rt::World& world, const char* name) {
    return world.files().read(world.save_dir() / name);
}

using Ids = std::map<const rt::Node*, std::string>;

std::string target_of(const Ids& ids, const rt::Node* n) {
    if (!n) return "-";
    auto it = ids.find(n);
    return it != ids.end() ? "#" + it->second : n->path();
}

// Visits a node before its children, so index i means the same node in every list of out, and in
// textureName and activeSelf. The two button lists hold names for nodes with a button only: an
// enabled one goes to buttonabled, a disabled one to buttonEnabled. The caller must have emplaced
// all four optionals of capture.
void walk(rt::Node& n, const Ids& ids, Restored& out, game::GameInfo& capture) {
    auto* image = n.get_component<rt::Image>();
    auto* button = n.get_component<rt::Button>();
    out.targets.push_back(target_of(ids, &n));
    out.names.push_back(n.name());
    out.has_image.push_back(image != nullptr);
    out.has_button.push_back(button != nullptr);
    capture.textureName->push_back(image && image->texture() ? image->texture()->name() : "");
    if (button)
        (button->is_enabled() ? capture.buttonabled : capture.buttonEnabled)->push_back(n.name());
    capture.activeSelf->push_back(n.active_self());
    for (auto& child : n.children()) walk(*child, ids, out, capture);
}

}  // namespace

Explorer::Explorer(fs::path data_dir, fs::path scratch, std::vector<Step> steps)
    : data_dir_(std::move(data_dir)), scratch_(std::move(scratch)), steps_(std::move(steps)) {}

const Trajectory& Explorer::from(const Files& seed) {
    if (auto it = done_.find(seed); it != done_.end()) return it->second;
    Trajectory t;
    const fs::path dir = scratch_ / "explore";
    write_files(dir, seed);
    // Every state the files pass through is one the game handed over: a frame can hand over
    // several (a level that becomes the level in progress hands its key over before its archive,
    // a click's save, the late capture).
    rt::FileWriter::Watch watch;
    // Updated one file at a time, but added to the pairs only on a commit. If A1 and then P1 are
    // handed over before one commit, (A1, P1) is recorded and (A1, P0) is not.
    Files newest_handed = seed;
    t.pairs.insert(seed);
    watch.committed = [&] { t.pairs.insert(newest_handed); };
    // Null bytes clear that half of the pair and add nothing to the sets of file contents.
    watch.handed = [&](const fs::path& path, const std::string* bytes) {
        auto now = bytes ? std::optional(*bytes) : std::nullopt;
        if (path.filename() == kArchive) newest_handed.archive = now;
        if (path.filename() == kPrefs) newest_handed.prefs = now;
        if (!bytes) return;
        if (path.filename() == kArchive) t.archives.insert(*bytes);
        if (path.filename() != kPrefs) return;
        t.prefs.insert(*bytes);
        // With exceptions off, bad text gives a discarded value, which is no object and so adds no
        // keys. The keys gather over all seeds, unlike the sets in t.
        auto j = nlohmann::json::parse(*bytes, nullptr, false);
        if (j.is_object())
            for (auto& [key, value] : j.items()) pref_keys_.insert(key);
    };
    std::string error;
    auto host = start_host(data_dir_, dir, &error, std::move(watch));
    if (!host) throw std::runtime_error("the game does not start: " + error);
    rt::World& world = host->world();
    std::set<Files> pass_starts;
    // A deterministic run repeats itself once a pass starts where an earlier one did.
    for (int pass = 0; pass < 256; ++pass) {
        if (world.running_sequences() > 0)
            throw std::runtime_error(
                "a timed sequence still runs at the end of the script: add frames to it");
        Files here{newest(world, kArchive), newest(world, kPrefs)};
        // Starts S0, S1, S2, S1 end the loop at the fourth pass, which would only replay the
        // second. The bound of 256 ends a run whose starts do not repeat.
        if (!pass_starts.insert(here).second) break;
        for (const Step& step : steps_) {
            for (int f = 0; f < step.frames; ++f) {
                // The target is looked up again in each frame, since an earlier tap may have
                // changed the scene. A step with a tap taps once per frame, so such steps need a
                // frame count of 1.
                host->frame(0.02, [&](rt::World& w) {
                    if (step.tap.empty()) return;
                    rt::Node* n = resolve(w, step.tap);
                    auto* button = n ? n->get_component<rt::Button>() : nullptr;
                    if (!button) throw std::runtime_error("no button at " + step.tap);
                    w.tap(*button);
                });
            }
        }
    }
    // The host goes before t is moved from, because its callbacks write into t and newest_handed;
    // what it hands over while closing is still recorded.
    host.reset();
    // A std::map does not move its elements, so references returned for earlier seeds stay valid
    // as more are added. A run that throws stores nothing for its seed.
    return done_.emplace(seed, std::move(t)).first->second;
}

// Reports failure through error, with the other members left empty, and does not throw for a start
// that fails.
Restored restore(const fs::path& data_dir, const fs::path& save_dir) {
    Restored out;
    auto host = start_host(data_dir, save_dir, &out.error);
    if (!host) return out;
    game::LevelControl* level = game::LevelControl::instance(host->world()).get();
    game::JsonArchiveControl* archive = game::JsonArchiveControl::instance(host->world()).get();
    if (!level || !archive || !level->Root) {
        out.error = "the scene has no LevelControl with a Root and no JsonArchiveControl";
        return out;
    }
    // The copy keeps the archive fields that the walk does not fill. The four lists are emplaced
    // afresh, which drops their old entries and lets walk push into them.
    game::GameInfo capture = archive->info;
    capture.activeSelf.emplace();
    capture.textureName.emplace();
    capture.buttonEnabled.emplace();
    capture.buttonabled.emplace();
    Ids ids;
    // An id whose node is gone is skipped. Where two ids name one node, the first one met is kept.
    for (auto& [id, node] : host->world().scene().ids)
        if (node) ids.emplace(node.get(), id);
    walk(*level->Root, ids, out, capture);
    out.capture = game::serialise(capture);
    out.prefs = host->world().prefs().serialise();
    out.bar = target_of(ids, archive->prpo.get());
    out.park = target_of(ids, archive->dy.get());
    for (auto& p : archive->props) out.props.push_back(target_of(ids, p.get()));
    return out;
}

}  // namespace crashloop
