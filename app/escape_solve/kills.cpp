/*
 * Keeps in-memory copies of the two save files as a file writer commits them, and turns them into
 * the distinct states a restart could find. Bytes handed to the writer wait as pending until a
 * commit moves them into the landed pair, and that pair is noted whole even when one file changed.
 * follow has to come first, as it sets the paths that handed compares with. begin_tap and at_frame
 * then supply the two frame numbers that date a note, and states filters the notes. The remaining
 * functions carry the states over the wire and put one into words.
 */
#include "app/escape_solve/kills.h"

#include <set>

#include "app/escape_run/values.h"
#include "app/escape_solve/local_search.h"
#include "app/pool/wire.h"
#include "persistence/archive_file.h"
#include "platform/storage/file_writer.h"

namespace app {

namespace {

// The writer's own spelling of a path: absolute and normal.
std::string key_of(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    if (ec) abs = path;
    return abs.lexically_normal().string();
}

}  // namespace

void KillRecorder::follow(rt::FileWriter& writer, const std::filesystem::path& save_dir,
                          const SavedFiles& now) {
    archive_key_ = key_of(save_dir / game::kArchiveFileName);
    prefs_key_ = key_of(save_dir / "prefs.json");
    auto bytes = [](const std::optional<std::string>& file) {
        return file ? std::make_shared<const std::string>(*file) : Bytes();
    };
    landed_ = {bytes(now.archive), bytes(now.prefs)};
    archive_pending_.reset();
    prefs_pending_.reset();
    // Both calls come with the writer's lock held: they only note, and never call it.
    writer.set_watch({.handed = [this](const std::filesystem::path& key,
                                       const std::string* bytes) { handed(key.string(), bytes); },
                      .done = {},
                      .committed = [this] { committed(); }});
}

void KillRecorder::handed(const std::string& key, const std::string* bytes) {
    if (key != archive_key_ && key != prefs_key_) return;
    // Two kinds of empty matter here: an unset pending slot means the file was not handed over,
    // while a set slot holding null means it is gone, so a removal still counts as a change at the
    // next commit. A second hand-over before the commit replaces the first.
    Bytes now = bytes ? std::make_shared<const std::string>(*bytes) : Bytes();
    (key == archive_key_ ? archive_pending_ : prefs_pending_) = std::move(now);
}

void KillRecorder::committed() {
    if (!archive_pending_ && !prefs_pending_) return;
    if (archive_pending_) landed_.archive = std::move(*archive_pending_);
    if (prefs_pending_) landed_.prefs = std::move(*prefs_pending_);
    archive_pending_.reset();
    prefs_pending_.reset();
    // A tap begun in frame 40 with a commit in frame 52 is noted with 12.
    landed_.frames = frame_ - tap_frame_;
    noted_.push_back(landed_);
}

void KillRecorder::begin_tap(int frame) {
    tap_frame_ = frame;
    noted_.clear();
}

std::vector<KillState> KillRecorder::states(const SavedFiles& start,
                                            const SavedFiles& final) const {
    std::vector<KillState> out;
    std::set<std::string> seen;
    auto file = [](const Bytes& b) { return b ? std::optional<std::string>(*b) : std::nullopt; };
    for (const Landed& l : noted_) {
        KillState k{{file(l.archive), file(l.prefs)}, l.frames};
        // The insert comes last, so only states that pass both comparisons are remembered. Of
        // equal states the first noted stays, which gives the earliest frame count.
        if (k.files != start && k.files != final && seen.insert(files_key(k.files)).second)
            out.push_back(std::move(k));
    }
    return out;
}

void write_kills(pool::WireOut& out, const std::vector<KillState>& kills) {
    out.number(static_cast<std::int64_t>(kills.size()));
    for (const KillState& k : kills) {
        out.maybe(k.files.archive);
        out.maybe(k.files.prefs);
        out.number(k.frames);
    }
}

std::vector<KillState> read_kills(pool::WireIn& in) {
    std::vector<KillState> kills(static_cast<std::size_t>(in.number()));
    for (KillState& k : kills) {
        k.files.archive = in.maybe();
        k.files.prefs = in.maybe();
        k.frames = static_cast<int>(in.number());
    }
    return kills;
}

std::string killed_after(int frames, double dt, const std::string& target) {
    return "killed " + format_number(frames * dt) + " s after tap " + target;
}

}  // namespace app
