#include "persistence/LevelControl.h"

#include "inventory/prop_slot.h"
#include "persistence/JsonArchiveControl.h"
#include "persistence/archive_file.h"
#include "persistence/level_lint.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/storage/file_writer.h"
#include "platform/world.h"

namespace game {

rt::Ref<LevelControl>& LevelControl::instance(rt::World& world) {
    return world.slot<rt::Live<LevelControl>>().ref;
}

namespace {

std::size_t count_nodes(const rt::Node& n) {
    std::size_t total = 1;
    for (auto& c : n.children()) total += count_nodes(*c);
    return total;
}

// True when `t` is the picture "mate1/" + name, the first place a saved name is looked up.
bool is_mate1_picture(const rt::Texture& t, const std::string& name) {
    const std::string& path = t.path();
    return !name.empty() && path.size() == name.size() + 6 && path.compare(0, 6, "mate1/") == 0 &&
           path.compare(6, std::string::npos, name) == 0;
}

}  // namespace

void LevelControl::describe(rt::ClassInfo<LevelControl>& c) {
    // Restores the level once the archive behaviour exists; a scene holding one is a level.
    c.order(200)
        .marks_level()
        .field("Root", &LevelControl::Root)
        .handler("LevelInit", &LevelControl::LevelInit)
        .handler("SetInfo", &LevelControl::SetInfo)
        .handler("OnProp_Load", &LevelControl::OnProp_Load)
        .lint(lint_level);
}

bool LevelControl::archive_exists() const {
    return world()->files().exists(archive_path(*world()));
}

void LevelControl::on_create() {
    instance(world_ref()) = this;
    if (archive_exists()) LevelInit();
}

void LevelControl::on_first_activation() {
    if (archive_exists()) LevelInit();
}

void LevelControl::LevelInit() {
    JsonArchiveControl* archive = JsonArchiveControl::instance(world_ref()).get();
    // Created before the scene's archive behaviour: leave it to the restore at first activation.
    if (!archive) return;
    // Another level's save, or one whose files do not belong together: this one starts as its
    // scene sets it up (said once, at creation).
    if (!archive->holds_this_level() || !archive->save_usable()) return;
    auto& files = world_ref().files();
    auto text = files.read(archive->Path);
    if (!text) {
        // As the load does: write the file from the record in memory, then apply that.
        archive->SaveJson();
        text = files.read(archive->Path);
        if (!text) return;
    }
    bool loaded = false;
    try {
        loaded = archive->load_record(*text);
    } catch (const rt::Error& e) {
        // The restore stops before anything changed; one line, though the restore runs twice.
        std::string line = e.what();
        if (line != last_report_) log_error(line + "; the level starts as the scene sets it up");
        last_report_ = line;
        return;
    }
    if (!loaded) {
        // Treated as missing: the level keeps its scene state and the next click rewrites it.
        std::string line = std::string(kArchiveFileName) +
                           " holds no record; the level starts as the scene sets it up";
        if (line != last_report_) log_error(line);
        last_report_ = line;
        return;
    }
    OnProp_Load();

    const GameInfo& info = archive->info;
    std::size_t walked = count_nodes(*Root);
    std::size_t described = info.activeSelf ? info.activeSelf->size() : 0;
    if (described != walked) report_size_mismatch(described, walked);

    disabled_.clear();
    if (info.buttonEnabled)
        disabled_.insert(info.buttonEnabled->begin(), info.buttonEnabled->end());
    restoring_ = &info;
    textures_.clear();
    infoNum = 0;
    try {
        SetInfo(Root.checked());
    } catch (...) {
        restoring_ = nullptr;
        infoNum = 0;
        throw;
    }
    restoring_ = nullptr;
    infoNum = 0;
    Root->set_active(true);
}

void LevelControl::report_size_mismatch(std::size_t described, std::size_t walked) {
    std::string line = std::string(kArchiveFileName) + " describes " + std::to_string(described) +
                       " nodes, the level has " + std::to_string(walked) +
                       (described < walked ? ": the other nodes keep their state from the scene"
                                           : ": the extra entries are ignored");
    // The restore runs at creation and again at first activation; one line is enough.
    if (line != last_report_) log_error(line);
    last_report_ = line;
}

void LevelControl::SetInfo(rt::Node* item) {
    if (!item) throw rt::Error("SetInfo: no node");
    JsonArchiveControl* archive = JsonArchiveControl::instance(world_ref()).get();
    const GameInfo* info = restoring_ ? restoring_ : archive ? &archive->info : nullptr;
    if (!info) throw rt::Error("SetInfo: no archive record");
    auto k = static_cast<std::size_t>(infoNum);
    // Nodes past the end of a shorter archive keep the state the scene gave them.
    bool described = info->activeSelf && k < info->activeSelf->size();
    if (described) item->set_active((*info->activeSelf)[k]);
    rt::Image* image = nullptr;
    rt::Button* button = nullptr;
    for (auto& c : item->components()) {
        const void* tag = c->class_tag();
        if (!image && tag == rt::Image::tag()) image = static_cast<rt::Image*>(c.get());
        if (!button && tag == rt::Button::tag()) button = static_cast<rt::Button*>(c.get());
    }
    if (image && info->textureName && k < info->textureName->size()) {
        const std::string& name = (*info->textureName)[k];
        rt::Texture* current = image->texture();
        // Most pictures are already the saved one: no lookup for those.
        rt::Texture* tex = current && is_mate1_picture(*current, name) ? current
                           : name.empty()                              ? nullptr
                                                                       : find_texture(name);
        if (current != tex) image->set_texture(tex);
    }
    if (button && described) {
        bool disabled =
            restoring_ ? disabled_.count(item->name()) > 0
                       : info->buttonEnabled &&
                             std::find(info->buttonEnabled->begin(), info->buttonEnabled->end(),
                                       item->name()) != info->buttonEnabled->end();
        button->set_enabled(!disabled);
    }
    infoNum = static_cast<int>(k + 1);
    for (auto& child : item->children()) SetInfo(child.get());
}

rt::Texture* LevelControl::find_texture(const std::string& name) {
    // The index never changes while the game runs, so one restore looks each name up once.
    if (restoring_)
        if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    auto& res = resources();
    rt::Texture* tex = res.texture("mate1/" + name);
    if (!tex) tex = res.texture("UI/" + name);
    if (restoring_) textures_.emplace(name, tex);
    return tex;
}

void LevelControl::OnProp_Load() {
    rt::World& world = world_ref();
    JsonArchiveControl& archive = *JsonArchiveControl::instance(world);
    for (std::size_t i = 0; i < archive.props.size(); ++i)
        restore_prop_slot(world, *archive.props[i], static_cast<int>(i), {archive.prpo, archive.dy},
                          Index_a);
}

}  // namespace game
