#pragma once
// The archive record of a level in memory, its file, the capture of the level's tree after every
// click, and the prop slots.

#include <cstdint>
#include <string>
#include <vector>

#include "inventory/prop_slot_keys.h"
#include "persistence/GameInfo.h"
#include "persistence/level_capture.h"
#include "platform/behaviour.h"
#include "platform/registry.h"

namespace game {

class JsonArchiveControl : public rt::Behaviour {
public:
    // The most recently created one; never cleared.
    static rt::Ref<JsonArchiveControl> instance;

    rt::Ref<rt::Node> prpo;  // the inventory bar
    rt::Ref<rt::Node> dy;    // the parking node of props taken out of play
    std::vector<rt::Ref<rt::Node>> props;
    GameInfo info;
    GameInfo initInfo;
    std::string Path;
    std::string InitPath;

    void on_create() override;
    void on_first_activation() override;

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

    static void describe(rt::ClassInfo<JsonArchiveControl>& c);

    // Makes `info` the record of the archive text; false when the text holds no record (empty or
    // null). Unreadable text stops the caller with one error line, `info` unchanged.
    bool load_record(const std::string& text);

    // Whether the stored save (archive file and prop slots) is this level's: another level's is
    // neither restored nor re-picked, and the first save here replaces it.
    bool holds_this_level();
    // Captures the level's tree into `info` and its archive text in one walk. False, with `info`
    // as it was, when there is nothing to capture: no LevelControl, or no level root (one error
    // line).
    bool capture_level();
    // SaveLevelInfo: the capture, handed to the writer only when its bytes differ from the last
    // ones this behaviour handed over for the archive file, then the prop slots. True when the
    // archive was written.
    bool save_level();
    // The archive file was changed by other code (deleted by a new game): the next save writes.
    void forget_written() { written_ = 0; }

private:
    // The record of a text: parse errors stop the caller with one error line.
    GameInfo parse_or_stop(const std::string& text, const std::string& what);
    bool archive_exists();

    // Every write of the archive file goes here: this level becomes the level in progress.
    void write_archive(std::string_view bytes);

    std::string scene_;  // the level scene this behaviour belongs to
    LevelCapture capture_;
    std::string_view captured_;  // the text of the last capture, in capture_'s room
    // The capture generation whose text the archive file was last given; 0: other bytes.
    std::uint64_t written_ = 0;
    std::vector<char> scratch_;
    const keys::SlotKeys& slot_keys(std::size_t slot);
    std::vector<keys::SlotKeys> slot_keys_;
};

}  // namespace game
