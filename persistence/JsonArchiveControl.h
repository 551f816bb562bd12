#pragma once
// The archive record of a level in memory, its file, the capture of the level's tree after every
// click, and the prop slots.

#include <cstdint>
#include <string>
#include <vector>

#include "audio/level_archive.h"
#include "persistence/GameInfo.h"
#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class JsonArchiveControl : public LevelArchive {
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

    // Makes `info` the record of the archive text; false when the text holds no record (empty or
    // null). Unreadable text stops the caller with one error line, `info` unchanged.
    bool load_record(const std::string& text);
    // How many times the level was captured, for tests and benchmarks.
    std::uint64_t captures() const { return captures_; }

private:
    // The record of a text: parse errors stop the caller with one error line.
    GameInfo parse_or_stop(const std::string& text, const std::string& what);
    bool archive_exists();

    std::vector<bool> activeSelfList;
    std::vector<std::string> buttonEnabledList;
    std::vector<std::string> buttonabledList;
    std::vector<std::string> textureNameList;
    // How many entries of each string list this capture has written; the rest are stale.
    std::size_t textures_used_ = 0, disabled_used_ = 0, enabled_used_ = 0;
    static void reuse(std::vector<std::string>& list, std::optional<std::vector<std::string>>& from,
                      std::size_t& used);
    static void put(std::vector<std::string>& list, std::size_t& used, std::string_view text);
    std::vector<char> scratch_;
    // The bytes last handed to the writer (or read from the file).
    std::string last_saved_;
    std::uint64_t saved_revision_ = 0;
    bool baseline_pending_ = false;
    std::uint64_t captures_ = 0;
};

}  // namespace game
