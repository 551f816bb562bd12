#pragma once
// The archive record of a level in memory, its file, the capture of the level's tree after every
// click, and the prop slots.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "inventory/prop_slot_keys.h"
#include "persistence/GameInfo.h"
#include "persistence/level_capture.h"
#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/level_archive.h"

namespace game {

class JsonArchiveControl : public rt::LevelArchive {
public:
    // The most recently created one in `world`; never cleared.
    static rt::Ref<JsonArchiveControl>& instance(rt::World& world);

    rt::Ref<rt::Node> prpo;  // the inventory bar
    rt::Ref<rt::Node> dy;    // the parking node of props taken out of play
    std::vector<rt::Ref<rt::Node>> props;
    // The capture fills its four lists and other code reads them. A load replaces the record.
    GameInfo info;
    GameInfo initInfo;
    std::string Path;
    std::string InitPath;

    void on_create() override;
    void on_first_activation() override;
    void on_late_frame() override;

    void LoadJson();
    void SaveJson();
    void LoadInitJson();
    void InitJson();
    void StartInit();
    void SaveInitJson() {}

    void OnStart(rt::Node* item);
    void SaveLevelInfo();
    void SetInfo(rt::Node* item);
    void OnProp_save();
    void save_level() override { SaveLevelInfo(); }

    static void describe(rt::ClassInfo<JsonArchiveControl>& c);

    // Makes `info` the record of the archive text. Returns false when the text holds no record
    // (empty or null). Unreadable text stops the caller with one error line and leaves `info`
    // unchanged.
    bool load_record(const std::string& text);
    // How many times the level was captured, for tests and benchmarks.
    std::uint64_t captures() const { return captures_; }

    // Whether the stored save (archive file and prop slots) is this level's: another level's is
    // neither restored nor re-picked, and the first save here replaces it.
    bool holds_this_level();
    // Whether the level's save may be restored: this level's, and the archive and the slots from
    // one commit. Decided once, at creation, before anything is restored or re-picked.
    bool save_usable() const { return save_usable_; }
    // Captures the level's tree into `info` and its archive text in one walk. Returns false and
    // leaves `info` as it was when there is nothing to capture: no LevelControl, or no level root
    // (one error line).
    bool capture_level();
    // Call when other code changed the archive file (a new game deletes it), so the next save
    // writes.
    void forget_written() { last_saved_.reset(); }
    // The level is finished and its save gone (finish_level): no click, change or quit saves it
    // again, so that it starts from its start when played again.
    void stop_saving() { stopped_ = true; }

private:
    // Parses the record of a text. A parse error stops the caller with one error line.
    GameInfo parse_or_stop(const std::string& text, const std::string& what);
    bool archive_exists();
    // Every write of the archive file goes through here. It makes this level the level in
    // progress, and does not hand over again bytes the file already holds.
    void write_archive(std::string_view bytes);
    // Runs at creation. Drops a save whose archive is missing, unreadable or not the slots' own
    // (one line), so that nothing is applied by position.
    void check_save();
    // Captures the level and writes it. `tap` is false for what the level changed by itself:
    // that never makes it the level in progress.
    void save(bool tap);
    const keys::SlotKeys& slot_keys(std::size_t slot);

    std::string scene_;  // the level scene this behaviour belongs to
    LevelCapture capture_;
    std::string_view captured_;  // the text of the last capture, in capture_'s room
    std::vector<char> scratch_;
    std::vector<keys::SlotKeys> slot_keys_;
    // The bytes last handed to the writer (or read from the file), shared with the writer.
    std::shared_ptr<const std::string> last_saved_;
    std::filesystem::path path_;
    std::uint64_t saved_revision_ = 0;
    bool baseline_pending_ = false;
    bool save_usable_ = true;
    bool stopped_ = false;
    std::uint64_t captures_ = 0;
};

}  // namespace game
