#include "persistence/JsonArchiveControl.h"

#include "inventory/prop_slot.h"
#include "persistence/LevelControl.h"
#include "persistence/archive_file.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/storage/file_writer.h"
#include "platform/world.h"

namespace game {

rt::Ref<JsonArchiveControl> JsonArchiveControl::instance;

void JsonArchiveControl::describe(rt::ClassInfo<JsonArchiveControl>& c) {
    // Created and first activated after every prop and before the level's restore, whatever
    // order the scene file lists them in.
    c.order(100)
        .field("prpo", &JsonArchiveControl::prpo)
        .field("dy", &JsonArchiveControl::dy)
        .field("props", &JsonArchiveControl::props)
        .field("info", &JsonArchiveControl::info)
        .handler("LoadJson", &JsonArchiveControl::LoadJson)
        .handler("SaveJson", &JsonArchiveControl::SaveJson)
        .handler("LoadInitJson", &JsonArchiveControl::LoadInitJson)
        .handler("InitJson", &JsonArchiveControl::InitJson)
        .handler("StartInit", &JsonArchiveControl::StartInit)
        .handler("SaveInitJson", &JsonArchiveControl::SaveInitJson)
        .handler("OnStart", &JsonArchiveControl::OnStart)
        .handler("SaveLevelInfo", &JsonArchiveControl::SaveLevelInfo)
        .handler("SetInfo", &JsonArchiveControl::SetInfo)
        .handler("OnProp_save", &JsonArchiveControl::OnProp_save);
}

void JsonArchiveControl::on_create() {
    instance = this;
    live = this;
    Path = archive_path(world_ref());
    InitPath = "InitArchiveFile";
    request_late_frame();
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
    last_saved_ = text;
    return true;
}

void JsonArchiveControl::LoadJson() {
    auto text = world_ref().files().read(Path);
    if (text && load_record(*text)) return;
    // Missing, empty or null: the file is made from the record in memory, which it then holds.
    SaveJson();
}

void JsonArchiveControl::SaveJson() {
    std::string_view bytes = serialise_to(info, scratch_);
    // What the file already holds is not handed over again: an idle level writes nothing.
    if (bytes == last_saved_) return;
    last_saved_.assign(bytes);
    // The writer replaces the file atomically: a crash leaves the old archive or the new one.
    world_ref().files().write(Path, last_saved_);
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
    last_saved_ = serialise(fresh);
    world_ref().files().write(Path, last_saved_);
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

void JsonArchiveControl::SaveLevelInfo() {
    ++captures_;
    // The state this capture sees; a failed capture waits for the next change.
    saved_revision_ = world_ref().state_revision();
    baseline_pending_ = false;
    if (LevelControl* level = LevelControl::instance.get()) {
        // New lists; the strings of the record's last ones are written over in place.
        activeSelfList.clear();
        if (info.activeSelf) activeSelfList.reserve(info.activeSelf->size());
        reuse(textureNameList, info.textureName, textures_used_);
        reuse(buttonEnabledList, info.buttonEnabled, disabled_used_);
        reuse(buttonabledList, info.buttonabled, enabled_used_);
        SetInfo(level->Root.checked());
        textureNameList.resize(textures_used_);
        buttonEnabledList.resize(disabled_used_);
        buttonabledList.resize(enabled_used_);
        // The lists are handed over whole; the next capture starts new ones.
        info.activeSelf = std::move(activeSelfList);
        info.buttonEnabled = std::move(buttonEnabledList);
        info.buttonabled = std::move(buttonabledList);
        info.textureName = std::move(textureNameList);
        SaveJson();
    }
    OnProp_save();
}

void JsonArchiveControl::reuse(std::vector<std::string>& list,
                               std::optional<std::vector<std::string>>& from, std::size_t& used) {
    list.clear();
    if (from) list.swap(*from);
    used = 0;
}

void JsonArchiveControl::put(std::vector<std::string>& list, std::size_t& used,
                             std::string_view text) {
    if (used < list.size())
        list[used].assign(text);
    else
        list.emplace_back(text);
    ++used;
}

void JsonArchiveControl::SetInfo(rt::Node* item) {
    if (!item) throw rt::Error("SetInfo: no node");
    // One pass over the components finds both the picture and the button.
    const rt::Image* image = nullptr;
    const rt::Button* button = nullptr;
    for (auto& c : item->components()) {
        const void* tag = c->class_tag();
        if (!image && tag == rt::Image::tag()) image = static_cast<const rt::Image*>(c.get());
        if (!button && tag == rt::Button::tag()) button = static_cast<const rt::Button*>(c.get());
    }
    put(textureNameList, textures_used_,
        image && image->texture() ? std::string_view(image->texture()->name())
                                  : std::string_view());
    if (button) {
        if (button->is_enabled())
            put(buttonabledList, enabled_used_, item->name());
        else
            put(buttonEnabledList, disabled_used_, item->name());
    }
    activeSelfList.push_back(item->active_self());
    for (auto& child : item->children()) SetInfo(child.get());
}

void JsonArchiveControl::on_first_activation() {
    rt::World& world = world_ref();
    for (std::size_t i = 0; i < props.size(); ++i) {
        int slot = static_cast<int>(i);
        if (repick_prop(world, props[i], slot)) show_saved_picture(world, *props[i], slot);
    }
    OnStart(LevelControl::instance->Root.checked());
    baseline_pending_ = true;
}

void JsonArchiveControl::on_late_frame() {
    rt::World& world = world_ref();
    // What the level's start changed (the restore, the re-picks) is where play begins.
    if (baseline_pending_) {
        baseline_pending_ = false;
        saved_revision_ = world.state_revision();
        return;
    }
    // A change after the click (a timed sequence, an animation event, a watcher), going to the
    // background or quitting: the level is captured again.
    if (world.state_revision() != saved_revision_) SaveLevelInfo();
}

void JsonArchiveControl::OnProp_save() {
    rt::World& world = world_ref();
    for (std::size_t i = 0; i < props.size(); ++i)
        save_prop_slot(world, *props[i], static_cast<int>(i), {prpo, dy});
}

}  // namespace game
