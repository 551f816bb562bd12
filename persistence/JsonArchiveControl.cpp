#include "persistence/JsonArchiveControl.h"

#include "inventory/prop_slot.h"
#include "persistence/LevelControl.h"
#include "persistence/archive_file.h"
#include "persistence/level_in_progress.h"
#include "persistence/level_lint.h"
#include "persistence/pref_keys.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/storage/checksum.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace game {

rt::Ref<JsonArchiveControl>& JsonArchiveControl::instance(rt::World& world) {
    return world.slot<rt::Live<JsonArchiveControl>>().ref;
}

void JsonArchiveControl::describe(rt::ClassInfo<JsonArchiveControl>& c) {
    // Created and first activated after every prop and before the level's restore, whatever
    // order the scene file lists them in.
    c.order(100)
        .field("prpo", &JsonArchiveControl::prpo)
        .field("dy", &JsonArchiveControl::dy)
        .field("props", &JsonArchiveControl::props)
        .field("info", &JsonArchiveControl::info)
        .field("initInfo", &JsonArchiveControl::initInfo)
        .field("Path", &JsonArchiveControl::Path)
        .field("InitPath", &JsonArchiveControl::InitPath)
        .handler("LoadJson", &JsonArchiveControl::LoadJson)
        .handler("SaveJson", &JsonArchiveControl::SaveJson)
        .handler("LoadInitJson", &JsonArchiveControl::LoadInitJson)
        .handler("InitJson", &JsonArchiveControl::InitJson)
        .handler("StartInit", &JsonArchiveControl::StartInit)
        .handler("SaveInitJson", &JsonArchiveControl::SaveInitJson)
        .handler("OnStart", &JsonArchiveControl::OnStart)
        .handler("SaveLevelInfo", &JsonArchiveControl::SaveLevelInfo)
        .handler("SetInfo", &JsonArchiveControl::SetInfo)
        .handler("OnProp_save", &JsonArchiveControl::OnProp_save)
        .lint(lint_archive);
}

void JsonArchiveControl::on_create() {
    instance(world_ref()) = this;
    live(world_ref()) = this;
    Path = archive_path(world_ref());
    InitPath = "InitArchiveFile";
    scene_ = world_ref().scene().name;
    if (!holds_this_level())
        log_info(std::string(kArchiveFileName) + " and the prop slots belong to level " +
                 world_ref().prefs().get_string(keys::archive_scene) + "; level " + scene_ +
                 " starts as its scene sets it up");
    else
        check_save();
    request_late_frame();
}

void JsonArchiveControl::check_save() {
    rt::World& world = world_ref();
    if (!world.has_prefs()) return;
    rt::PrefStore& store = world.prefs();
    std::optional<std::string> text = world.files().read(Path);
    std::string why;
    if (text && store.was_set_aside()) {
        why =
            std::string(kArchiveFileName) + " lost its prop slots with the unreadable preferences";
    } else if (!archive_belongs(store, text ? &*text : nullptr)) {
        why = text ? std::string(kArchiveFileName) + " is not from the same save as the prop slots"
                   : "the prop slots have no " + std::string(kArchiveFileName) + " beside them";
    } else if (!text) {
        // Slots saved here with no archive beside them (it was deleted): they describe nothing.
        bool saved = store.has(keys::archive_scene) && level_in_progress(store) == scene_;
        for (int i = 0; i < keys::kSlots && !saved; ++i) saved = store.get_int(keys::save(i)) != 0;
        if (!saved) return;
        why = "the prop slots have no " + std::string(kArchiveFileName) + " beside them";
    } else {
        ArchiveRead r = read_archive(*text);
        if (r.status == ArchiveRead::Status::record) return;
        why = r.status == ArchiveRead::Status::unreadable
                  ? std::string(kArchiveFileName) + " cannot be read: " + r.error
                  : std::string(kArchiveFileName) + " holds no record";
    }
    log_error(why + "; the level starts as the scene sets it up");
    save_usable_ = false;
    drop_level_save(store);
}

bool JsonArchiveControl::holds_this_level() {
    rt::World& world = world_ref();
    return !world.has_prefs() || holds_level(world.prefs(), scene_);
}

bool JsonArchiveControl::archive_exists() {
    return world_ref().files().exists(Path);
}

GameInfo JsonArchiveControl::parse_or_stop(const std::string& text, const std::string& what) {
    ArchiveRead r = read_archive(text);
    if (r.status != ArchiveRead::Status::record)
        throw rt::Error(what + " cannot be read: " + r.error);
    return r.info;
}

bool JsonArchiveControl::load_record(const std::string& text) {
    ArchiveRead r = read_archive(text);
    if (r.status == ArchiveRead::Status::unreadable)
        throw rt::Error(std::string(kArchiveFileName) + " cannot be read: " + r.error);
    if (r.status == ArchiveRead::Status::no_record) return false;
    info = std::move(r.info);
    capture_.forget();
    last_saved_ = std::make_shared<const std::string>(text);
    return true;
}

void JsonArchiveControl::write_archive(std::string_view bytes) {
    rt::World& world = world_ref();
    if (claim_level_save(world, scene_)) last_saved_.reset();
    // What the file already holds is not handed over again: an idle level writes nothing.
    if (last_saved_ && bytes == *last_saved_) return;
    last_saved_ = std::make_shared<const std::string>(bytes);
    // The slots say which archive they belong with; both land in the frame's one commit.
    world.prefs().set_string(keys::archive_check, rt::check_of(bytes));
    // Build the path once, not at every write.
    if (path_.native() != Path) path_ = Path;
    // The writer replaces the file atomically: a crash leaves the old archive or the new one.
    world.files().write(path_, last_saved_);
}

void JsonArchiveControl::LoadJson() {
    auto text = world_ref().files().read(Path);
    if (text && load_record(*text)) return;
    // Missing, empty or null: write the file from the record in memory, which it then holds.
    SaveJson();
}

void JsonArchiveControl::SaveJson() {
    write_archive(serialise_to(info, scratch_));
}

void JsonArchiveControl::LoadInitJson() {
    rt::TextAsset* asset = resources().text(InitPath);
    if (!asset || !asset->text()) throw rt::Error("no text resource \"" + InitPath + "\"");
    initInfo = parse_or_stop(*asset->text(), InitPath);
}

void JsonArchiveControl::InitJson() {
    rt::TextAsset* asset = resources().text(InitPath);
    if (!asset || !asset->text()) throw rt::Error("no text resource \"" + InitPath + "\"");
    GameInfo fresh = parse_or_stop(*asset->text(), InitPath);
    fresh.OpenNum = info.OpenNum;
    write_archive(serialise_to(fresh, scratch_));
}

void JsonArchiveControl::StartInit() {
    if (!archive_exists()) InitJson();
    LoadJson();
    LoadInitJson();
    if (info.SaveVersion != initInfo.SaveVersion) InitJson();
}

void JsonArchiveControl::OnStart(rt::Node* item) {
    if (!item) throw rt::Error("OnStart: no level root");
    // The save is the click's last step, behind entries appended later too.
    if (auto* b = item->get_component<rt::Button>())
        b->on_click().append_last(this, &JsonArchiveControl::SaveLevelInfo,
                                  "JsonArchiveControl.SaveLevelInfo");
    for (auto& child : item->children()) OnStart(child.get());
}

bool JsonArchiveControl::capture_level() {
    LevelControl* level = LevelControl::instance(world_ref()).get();
    if (!level) return false;
    // Checked before anything changes: a failed capture leaves the record as it was.
    rt::Node* root = level->Root.get();
    if (!root) {
        log_error("SaveLevelInfo: no level root; " + std::string(kArchiveFileName) +
                  " is left as it was");
        return false;
    }
    captured_ = capture_.capture(*root, info);
    return true;
}

void JsonArchiveControl::SaveLevelInfo() {
    save(true);
}

void JsonArchiveControl::save(bool tap) {
    if (stopped_) return;
    // A level that is not the level in progress becomes it only by a tap of its own.
    if (!tap && world_ref().has_prefs() && level_in_progress(world_ref().prefs()) != scene_) {
        saved_revision_ = world_ref().state_revision();
        return;
    }
    ++captures_;
    // Note the state this capture sees, so that a failed capture waits for the next change.
    saved_revision_ = world_ref().state_revision();
    baseline_pending_ = false;
    if (capture_level()) write_archive(captured_);
    OnProp_save();
}

void JsonArchiveControl::SetInfo(rt::Node* item) {
    if (!item) throw rt::Error("SetInfo: no node");
    // The capture walks the level in one pass; a step on its own records nothing, since every
    // capture starts its lists again.
}

void JsonArchiveControl::on_first_activation() {
    rt::World& world = world_ref();
    if (holds_this_level() && save_usable_) {
        for (std::size_t i = 0; i < props.size(); ++i) {
            int slot = static_cast<int>(i);
            if (repick_prop(world, props[i], slot)) show_saved_picture(world, *props[i], slot);
        }
    }
    OnStart(LevelControl::instance(world)->Root.checked());
    baseline_pending_ = true;
}

void JsonArchiveControl::on_late_frame() {
    rt::World& world = world_ref();
    // What the level's start changed (the restore, the re-picks) is where play begins, not a
    // change to save.
    if (baseline_pending_) {
        baseline_pending_ = false;
        saved_revision_ = world.state_revision();
        return;
    }
    // Capture the level again on a change after the click (a timed sequence, an animation event,
    // a watcher), on going to the background, or on quitting.
    if (world.state_revision() != saved_revision_) save(false);
}

const keys::SlotKeys& JsonArchiveControl::slot_keys(std::size_t slot) {
    while (slot_keys_.size() <= slot) slot_keys_.emplace_back(static_cast<int>(slot_keys_.size()));
    return slot_keys_[slot];
}

void JsonArchiveControl::OnProp_save() {
    // The slots of another level stay until this one writes its archive and clears them.
    if (!holds_this_level()) return;
    rt::World& world = world_ref();
    for (std::size_t i = 0; i < props.size(); ++i)
        save_prop_slot(world, *props[i], slot_keys(i), {prpo, dy});
}

}  // namespace game
