#include <algorithm>

#include "persistence/GameInfo.h"
#include "persistence/level_capture.h"
#include "persistence/level_capture_parts.h"
#include "platform/node.h"

// The captures of a root in a world between two changes of its shape: the nodes the world told
// of as changed are patched into the texts and the record, and the rest of the tree is not read.

namespace game {

using namespace archive_text;
using namespace capture_parts;

void LevelCapture::on_saved_field_changed(const rt::Node& node) {
    if (reshaped_) return;
    if (noted_count_ == kMostNoted) {
        reshaped_ = true;
        return;
    }
    noted_[noted_count_++] = &node;
}

bool LevelCapture::patch(const rt::Node& root, GameInfo& info, unsigned& changed) {
    if (!followed_ || root.world() != followed_ || &root != walked_ || lists_known_ != kAll ||
        reshaped_)
        return false;
    // Other code may have set the record's lists: they must still be the walk's.
    if (!info.activeSelf || info.activeSelf->size() != nodes_.size() || !info.textureName ||
        info.textureName->size() != nodes_.size() || !info.buttonEnabled || !info.buttonabled)
        return false;
    // The nodes changed since, each once; one outside the level root changes nothing here.
    patched_.clear();
    for (std::size_t i = 0; i < noted_count_; ++i) {
        const rt::Node* n = noted_[i];
        auto it = std::find(nodes_.begin(), nodes_.end(), n);
        if (it == nodes_.end()) continue;
        auto k = static_cast<std::size_t>(it - nodes_.begin());
        if (std::find(patched_.begin(), patched_.end(), k) != patched_.end()) continue;
        if (patched_.size() == kMostPatched) return false;
        patched_.push_back(k);
    }
    // A node whose button came or went is the shape's change, walked again.
    for (std::size_t k : patched_)
        if ((named_of_[k] >= 0) != (parts_of(*nodes_[k]).button != nullptr)) return false;
    noted_count_ = 0;
    bool named = false;
    for (std::size_t k : patched_) named |= patch_node(k, info, changed);
    if (named) changed |= write_named(info);
    return true;
}

bool LevelCapture::patch_node(std::size_t k, GameInfo& info, unsigned& changed) {
    const rt::Node& item = *nodes_[k];
    Parts parts = parts_of(item);
    if (bool on = item.active_self(); on != static_cast<bool>(active_[k])) {
        std::size_t at = 0;
        for (std::size_t j = 0; j < k; ++j) at += active_[j] ? 5 : 6;
        texts_.list[active].replace(at, active_[k] ? 5 : 6, on ? ",true" : ",false");
        active_[k] = on;
        (*info.activeSelf)[k] = on;
        changed |= bit(active);
    }
    Buffer& list = texts_.list[textures];
    std::size_t from = texture_at_[k];
    std::size_t to = k + 1 < texture_at_.size() ? texture_at_[k + 1] : list.view().size();
    set_entry(entry_, parts.texture);
    if (list.view().substr(from, to - from) != entry_) {
        list.replace(from, to - from, entry_);
        // The entries after it move by the difference in length.
        auto moved =
            static_cast<std::int64_t>(entry_.size()) - static_cast<std::int64_t>(to - from);
        for (std::size_t j = k + 1; j < texture_at_.size(); ++j)
            texture_at_[j] = static_cast<std::uint32_t>(texture_at_[j] + moved);
        (*info.textureName)[k].assign(parts.texture);
        changed |= bit(textures);
    }
    if (named_of_[k] < 0) return false;
    Named& e = named_[static_cast<std::size_t>(named_of_[k])];
    bool on = parts.button->is_enabled();
    if (on == e.enabled && same(e.name, item.name())) return false;
    e.enabled = on;
    e.name.assign(item.name());
    set_entry(e.text, item.name());
    return true;
}

// The two button lists again from the named nodes, and the record's from their names.
unsigned LevelCapture::write_named(GameInfo& info) {
    unsigned changed = 0;
    std::vector<std::string>* names[] = {nullptr, nullptr, &*info.buttonEnabled,
                                         &*info.buttonabled};
    for (int l : {disabled, enabled}) {
        Buffer& b = walk_.list[l];
        b.clear();
        std::size_t count = 0;
        for (const Named& e : named_) {
            if (e.enabled != (l == enabled)) continue;
            b.commit(put_raw(b.room(e.text.size()), e.text));
            set_name(*names[l], count, e.name);
        }
        names[l]->resize(count);
        if (b.view() == texts_.list[l].view()) continue;
        std::swap(b, texts_.list[l]);
        changed |= bit(l);
    }
    return changed;
}

}  // namespace game
