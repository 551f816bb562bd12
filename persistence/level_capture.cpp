#include "persistence/level_capture.h"

#include <algorithm>

#include "persistence/GameInfo.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/resources.h"
#include "platform/services.h"

namespace game {

using namespace archive_text;

namespace {

constexpr unsigned bit(int list) {
    return 1u << list;
}
constexpr unsigned kAll = 15;

// Short names compare faster inline than through a library call.
bool same(const std::string& a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const char* x = a.data();
    for (std::size_t i = 0; i < b.size(); ++i)
        if (x[i] != b[i]) return false;
    return true;
}

void set_name(std::vector<std::string>& list, std::size_t& count, std::string_view name) {
    if (count == list.size())
        list.emplace_back(name);
    else if (!same(list[count], name))
        list[count].assign(name);
    ++count;
}

// The flags of a text ",true,false,...".
void flags_from_text(std::string_view text, std::vector<bool>& flags) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += text[i + 1] == 't' ? 5 : 6) {
        bool on = text[i + 1] == 't';
        if (count == flags.size())
            flags.push_back(on);
        else
            flags[count] = on;
        ++count;
    }
    flags.resize(count);
}

// The names of a text ",\"a\",\"b\",..." whose names were written as they are.
void names_from_text(std::string_view text, std::vector<std::string>& list) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t close = text.find('"', i + 2);
        set_name(list, count, text.substr(i + 2, close - i - 2));
        i = close + 1;
    }
    list.resize(count);
}

// A list's text without the comma before its first entry.
std::string_view entries(const Buffer& b) {
    std::string_view v = b.view();
    return v.empty() ? v : v.substr(1);
}

struct Parts {
    const rt::Button* button = nullptr;
    std::string_view texture;
};

// One pass over the components finds both the picture and the button.
Parts parts_of(const rt::Node& item) {
    Parts p;
    const rt::Image* image = nullptr;
    for (auto& c : item.components()) {
        const void* tag = c->class_tag();
        if (!image && tag == rt::Image::tag()) image = static_cast<const rt::Image*>(c.get());
        if (!p.button && tag == rt::Button::tag())
            p.button = static_cast<const rt::Button*>(c.get());
    }
    if (image && image->texture()) p.texture = image->texture()->name();
    return p;
}

}  // namespace

std::string_view LevelCapture::capture(const rt::Node& root, GameInfo& info) {
    unsigned changed = 0;
    if (!patch(root, info, changed)) changed = walk(root, info);
    if (frame_changed(info) || changed || generation_ == 0) {
        ++generation_;
        join();
    }
    return text_.view();
}

unsigned LevelCapture::walk(const rt::Node& root, GameInfo& info) {
    ++walks_;
    const rt::Services* services = root.services();
    walked_ = &root;
    walked_in_ = services;
    revision_ = services ? services->state_revision : 0;
    write(root);
    unsigned changed = 0;
    for (int l = 0; l < kLists; ++l) {
        if (walk_.list[l].view() == texts_.list[l].view()) continue;
        std::swap(walk_.list[l], texts_.list[l]);
        changed |= bit(l);
    }
    update_lists(root, info, changed | inexact_ | ~lists_known_);
    return changed;
}

void LevelCapture::write(const rt::Node& root) {
    Texts& t = walk_;
    inexact_ = 0;
    nodes_.clear();
    active_.clear();
    texture_at_.clear();
    named_of_.clear();
    std::size_t named = 0;
    // Write pointers held in locals for the walk; a list's room is fetched again when it runs
    // short.
    char* at[kLists];
    char* end[kLists];
    char* base[kLists];
    auto fetch = [&](int l, std::size_t need) {
        at[l] = t.list[l].room(need);
        end[l] = at[l] + need;
        base[l] = at[l] - t.list[l].view().size();
    };
    for (int l = 0; l < kLists; ++l) {
        t.list[l].clear();
        fetch(l, 4096);
    }
    auto ensure = [&](int l, std::size_t need) {
        if (static_cast<std::size_t>(end[l] - at[l]) >= need) return;
        t.list[l].commit(at[l]);
        fetch(l, std::max(need, 2 * t.list[l].view().size()));
    };
    auto put = [&](int l, std::string_view name) {
        ensure(l, escaped_bound(name) + 1);
        char* p = at[l];
        *p++ = ',';
        at[l] = put_escaped(p, name);
        if (static_cast<std::size_t>(at[l] - p) != name.size() + 2) inexact_ |= bit(l);
    };
    // Depth first through a stack of its own: no call per node.
    stack_.clear();
    stack_.push_back(&root);
    while (!stack_.empty()) {
        const rt::Node& item = *stack_.back();
        stack_.pop_back();
        Parts parts = parts_of(item);
        nodes_.push_back(&item);
        texture_at_.push_back(static_cast<std::uint32_t>(at[textures] - base[textures]));
        put(textures, parts.texture);
        if (parts.button) {
            bool on = parts.button->is_enabled();
            int l = on ? enabled : disabled;
            std::size_t from = static_cast<std::size_t>(at[l] - base[l]);
            put(l, item.name());
            if (named == named_.size()) named_.emplace_back();
            Named& e = named_[named];
            e.enabled = on;
            e.name.assign(item.name());
            e.text.assign(base[l] + from, at[l]);
            named_of_.push_back(static_cast<std::int32_t>(named++));
        } else {
            named_of_.push_back(-1);
        }
        bool on = item.active_self();
        active_.push_back(on);
        ensure(active, 8);
        // Eight bytes at once; the entry is the first five or six.
        std::memcpy(at[active], on ? ",true\0\0\0" : ",false\0\0", 8);
        at[active] += on ? 5 : 6;
        auto& children = item.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack_.push_back(it->get());
    }
    named_.resize(named);
    for (int l = 0; l < kLists; ++l) t.list[l].commit(at[l]);
}

bool LevelCapture::patch(const rt::Node& root, GameInfo& info, unsigned& changed) {
    const rt::Services* services = root.services();
    if (!services || &root != walked_ || services != walked_in_ || lists_known_ != kAll)
        return false;
    // Other code may have set the record's lists: they must still be the walk's.
    if (!info.activeSelf || info.activeSelf->size() != nodes_.size() || !info.textureName ||
        info.textureName->size() != nodes_.size() || !info.buttonEnabled || !info.buttonabled)
        return false;
    const std::uint64_t now = services->state_revision;
    if (now - revision_ >= rt::Services::kStateLog) return false;
    // The nodes changed since, each once; one outside the level root changes nothing here.
    patched_.clear();
    for (std::uint64_t r = revision_ + 1; r <= now; ++r) {
        const rt::Node* n = services->state_log[r % rt::Services::kStateLog];
        if (!n) return false;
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
    revision_ = now;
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
    entry_.resize(escaped_bound(parts.texture) + 1);
    entry_[0] = ',';
    entry_.resize(
        static_cast<std::size_t>(put_escaped(entry_.data() + 1, parts.texture) - entry_.data()));
    if (list.view().substr(from, to - from) != entry_) {
        list.replace(from, to - from, entry_);
        auto grown = static_cast<std::uint32_t>(entry_.size() - (to - from));
        for (std::size_t j = k + 1; j < texture_at_.size(); ++j) texture_at_[j] += grown;
        (*info.textureName)[k].assign(parts.texture);
        changed |= bit(textures);
    }
    if (named_of_[k] < 0) return false;
    Named& e = named_[static_cast<std::size_t>(named_of_[k])];
    bool on = parts.button->is_enabled();
    if (on == e.enabled && same(e.name, item.name())) return false;
    e.enabled = on;
    e.name.assign(item.name());
    e.text.resize(escaped_bound(item.name()) + 1);
    e.text[0] = ',';
    e.text.resize(
        static_cast<std::size_t>(put_escaped(e.text.data() + 1, item.name()) - e.text.data()));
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

void LevelCapture::update_lists(const rt::Node& root, GameInfo& info, unsigned stale) {
    stale &= kAll;
    auto engage = [&](auto& list, unsigned b) {
        if (!list) {
            list.emplace();
            stale |= b;
        }
    };
    engage(info.activeSelf, bit(active));
    engage(info.textureName, bit(textures));
    engage(info.buttonEnabled, bit(disabled));
    engage(info.buttonabled, bit(enabled));
    const Texts& t = texts_;
    if (stale & bit(active)) flags_from_text(t.list[active].view(), *info.activeSelf);
    // A list written as its names are is read back from its text; the others from the tree.
    std::vector<std::string>* names[] = {nullptr, &*info.textureName, &*info.buttonEnabled,
                                         &*info.buttonabled};
    for (int l = textures; l < kLists; ++l)
        if ((stale & ~inexact_) & bit(l)) names_from_text(t.list[l].view(), *names[l]);
    if (unsigned from_tree = stale & inexact_) {
        for (auto& n : counts_) n = 0;
        set_lists(root, info, from_tree);
        for (int l = textures; l < kLists; ++l)
            if (from_tree & bit(l)) names[l]->resize(counts_[l]);
    }
    lists_known_ = kAll;
}

void LevelCapture::set_lists(const rt::Node& item, GameInfo& info, unsigned which) {
    Parts parts = parts_of(item);
    if (which & bit(textures)) set_name(*info.textureName, counts_[textures], parts.texture);
    if (parts.button) {
        bool on = parts.button->is_enabled();
        if (which & bit(on ? enabled : disabled))
            set_name(on ? *info.buttonabled : *info.buttonEnabled, counts_[on ? enabled : disabled],
                     item.name());
    }
    for (auto& child : item.children()) set_lists(*child, info, which);
}

bool LevelCapture::frame_changed(const GameInfo& info) {
    Buffer& now = frame_[1];
    now.clear();
    char* p = put_head(now.room(kHeadBound + 1 + tail_bound(info)), info);
    *p++ = '[';
    now.commit(put_tail(p, info));
    bool differs = now.view() != frame_[0].view();
    std::swap(frame_[0], frame_[1]);
    return differs;
}

void LevelCapture::join() {
    const Texts& t = texts_;
    std::string_view frame = frame_[0].view();
    std::size_t size =
        frame.size() + kTextureName.size() + kButtonEnabled.size() + kButtonabled.size() + 8;
    for (auto& b : t.list) size += b.view().size();
    text_.clear();
    char* p = text_.room(size);
    // The head holds no '[': the first one marks where the lists go.
    std::size_t lists_at = frame.find('[');
    p = put_raw(p, frame.substr(0, lists_at));
    const std::string_view names[] = {{}, kTextureName, kButtonEnabled, kButtonabled};
    for (int l = 0; l < kLists; ++l) {
        p = put_raw(p, names[l]);
        *p++ = '[';
        p = put_raw(p, entries(t.list[l]));
        *p++ = ']';
    }
    text_.commit(put_raw(p, frame.substr(lists_at + 1)));
}

}  // namespace game
