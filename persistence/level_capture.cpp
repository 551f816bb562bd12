/*
 * Turns a node tree into the archive text and keeps the record's four lists in step with it. A
 * capture first tries to patch what the last walk left. When that is refused, walk() writes fresh
 * list texts, swaps in those that differ and lets update_lists() refresh the record. The members
 * around the lists are rendered apart as a frame, and join() puts frame and lists together only
 * when something changed. The per-node offsets and entries that write() notes are in walk order,
 * which the patches index by.
 */
#include "persistence/level_capture.h"

#include <algorithm>

#include "persistence/GameInfo.h"
#include "persistence/level_capture_parts.h"
#include "platform/node.h"
#include "platform/world.h"

namespace game {

using namespace archive_text;
using namespace capture_parts;

namespace {

// The flags of a text ",true,false,...".
void flags_from_text(std::string_view text, std::vector<bool>& flags) {
    std::size_t count = 0;
    // Steps by entry length, 5 for ",true" and 6 for ",false": in ",true,false" the entries start
    // at 0 and 5, and i ends at 11, the size.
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
        // The next quote closes the name only because lists with escaped names never come here.
        // For ,"ab" the search starts at 2, finds 4 and yields two characters.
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

}  // namespace

LevelCapture::~LevelCapture() {
    follow(nullptr);
}

void LevelCapture::follow(rt::World* world) {
    if (world == followed_) return;
    if (followed_) followed_->remove_observer(*this);
    if (world) world->add_observer(*this);
    followed_ = world;
}

std::string_view LevelCapture::capture(const rt::Node& root, GameInfo& info) {
    unsigned changed = 0;
    if (!patch(root, info, changed)) changed = walk(root, info);
    // frame_changed() must stay first: it swaps the frames on each call, so a short circuit past
    // it would leave join() an outdated frame.
    if (frame_changed(info) || changed || generation_ == 0) {
        ++generation_;
        join();
    }
    return text_.view();
}

unsigned LevelCapture::walk(const rt::Node& root, GameInfo& info) {
    ++walks_;
    follow(root.world());
    walked_ = &root;
    // Changes noted so far are covered by the full walk, so they are dropped before it reads the
    // tree.
    noted_count_ = 0;
    reshaped_ = false;
    write(root);
    unsigned changed = 0;
    for (int l = 0; l < kLists; ++l) {
        if (walk_.list[l].view() == texts_.list[l].view()) continue;
        std::swap(walk_.list[l], texts_.list[l]);
        changed |= bit(l);
    }
    // Inexact lists are refreshed even when their text is unchanged, since different names can
    // give the same text.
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
    // room() may move the bytes, so cursor, end and base are renewed together; base is the list's
    // first byte, from which offsets are taken.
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
        // room() continues after the committed bytes, so without this commit the entries written
        // since the last fetch would be overwritten.
        t.list[l].commit(at[l]);
        fetch(l, std::max(need, 2 * t.list[l].view().size()));
    };
    auto put = [&](int l, std::string_view name) {
        ensure(l, escaped_bound(name) + 1);
        char* p = at[l];
        *p++ = ',';
        at[l] = put_escaped(p, name);
        // A name written as it is gains just its two quotes, so ab takes 4 bytes; any other length
        // marks the list inexact.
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
        // Taken before put(), and as an offset because put() may move the buffer. A node without a
        // picture still gets an empty entry, so entry k always belongs to node k.
        texture_at_.push_back(static_cast<std::uint32_t>(at[textures] - base[textures]));
        put(textures, parts.texture);
        if (parts.button) {
            bool on = parts.button->is_enabled();
            int l = on ? enabled : disabled;
            std::size_t from = static_cast<std::size_t>(at[l] - base[l]);
            put(l, item.name());
            // Old entries are reused to keep their strings' room; the resize after the loop cuts
            // off what a larger earlier walk left.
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
        // The copy below writes eight bytes even though at most six count, so all eight need room.
        ensure(active, 8);
        // Eight bytes at once; the entry is the first five or six.
        std::memcpy(at[active], on ? ",true\0\0\0" : ",false\0\0", 8);
        at[active] += on ? 5 : 6;
        auto& children = item.children();
        // Pushed last to first so that the first child is popped next, giving the same order as
        // the recursion in set_lists().
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack_.push_back(it->get());
    }
    named_.resize(named);
    for (int l = 0; l < kLists; ++l) t.list[l].commit(at[l]);
}

void LevelCapture::update_lists(const rt::Node& root, GameInfo& info, unsigned stale) {
    stale &= kAll;
    // A list the record lacks is created empty and marked stale, so it is filled even if its text
    // did not change.
    auto engage = [&](auto& list, unsigned b) {
        if (!list) {
            list.emplace();
            stale |= b;
        }
    };
    engage(info.activeSelf, bit(active));
    engage(info.textureName, bit(textures));
    // Note the pairing: buttonEnabled receives the names of the disabled buttons, buttonabled
    // those of the enabled ones.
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
        // set_lists() overwrites from index 0 and counts as it goes; the counts then trim each
        // list to its new length.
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
    // After the swap frame_[0] is the current frame, which join() reads and the next capture
    // compares against.
    std::swap(frame_[0], frame_[1]);
    return differs;
}

void LevelCapture::join() {
    const Texts& t = texts_;
    std::string_view frame = frame_[0].view();
    // The 8 is the four pairs of brackets.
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
