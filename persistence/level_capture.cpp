#include "persistence/level_capture.h"

#include <algorithm>

#include "persistence/GameInfo.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/resources.h"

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
    const int last = current_;
    current_ = 1 - current_;
    write(root);
    unsigned changed = 0;
    for (int l = 0; l < kLists; ++l)
        if (texts_[current_].list[l].view() != texts_[last].list[l].view()) changed |= bit(l);
    update_lists(root, info, changed | inexact_ | ~lists_known_);
    if (frame_changed(info) || changed || generation_ == 0) {
        ++generation_;
        join();
    }
    return text_.view();
}

void LevelCapture::write(const rt::Node& root) {
    Texts& t = texts_[current_];
    inexact_ = 0;
    // Write pointers held in locals for the walk; a list's room is fetched again when it runs
    // short.
    char* at[kLists];
    char* end[kLists];
    auto fetch = [&](int l, std::size_t need) {
        at[l] = t.list[l].room(need);
        end[l] = at[l] + need;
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
        put(textures, parts.texture);
        if (parts.button) put(parts.button->is_enabled() ? enabled : disabled, item.name());
        bool on = item.active_self();
        ensure(active, 8);
        // Eight bytes at once; the entry is the first five or six.
        std::memcpy(at[active], on ? ",true\0\0\0" : ",false\0\0", 8);
        at[active] += on ? 5 : 6;
        auto& children = item.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack_.push_back(it->get());
    }
    for (int l = 0; l < kLists; ++l) t.list[l].commit(at[l]);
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
    const Texts& t = texts_[current_];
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
    const Texts& t = texts_[current_];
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
