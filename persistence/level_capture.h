#pragma once
// The level's tree captured in one walk that writes the archive text, into room kept from
// capture to capture: a click allocates nothing once the room is there. The four lists of the
// record are set only when their text changed, read back from it, so that a click that changes
// nothing recorded touches no more than the tree and the text.
//
// A root in a world is walked again only when its tree's shape changed: otherwise the capture
// reads the world's log of changed nodes (rt::Services::state_log) and patches their entries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/archive_text.h"

namespace rt {
class Node;
struct Services;
}  // namespace rt

namespace game {

struct GameInfo;

class LevelCapture {
public:
    // Walks `root` depth first, sets the four lists of `info` to what it finds and returns the
    // archive text of `info` (the bytes serialise(info) gives), valid until the next capture.
    std::string_view capture(const rt::Node& root, GameInfo& info);
    // Moves on whenever a capture's text differs from the one before.
    std::uint64_t generation() const { return generation_; }
    // How many captures walked the whole tree, for tests and benchmarks.
    std::uint64_t walks() const { return walks_; }
    // `info` was replaced by other code (a load): the next capture sets every list again.
    void forget() { lists_known_ = 0; }

    // Nodes changed since the last capture that are patched rather than walked again.
    static constexpr std::size_t kMostPatched = 8;

private:
    enum List { active, textures, disabled, enabled, kLists };
    // The text of each list, every entry after a comma.
    struct Texts {
        archive_text::Buffer list[kLists];
    };
    // A node of the walk with a button: its entry in one of the two button lists.
    struct Named {
        bool enabled = false;
        std::string name;
        std::string text;  // ,"name" as the list holds it
    };

    unsigned walk(const rt::Node& root, GameInfo& info);
    void write(const rt::Node& root);
    // Changes of the nodes the world logged since the last capture, put into the texts and the
    // record; false, with nothing changed, when the tree must be walked again.
    bool patch(const rt::Node& root, GameInfo& info, unsigned& changed);
    bool patch_node(std::size_t k, GameInfo& info, unsigned& changed);
    unsigned write_named(GameInfo& info);
    void set_lists(const rt::Node& item, GameInfo& info, unsigned which);
    void update_lists(const rt::Node& root, GameInfo& info, unsigned stale);
    bool frame_changed(const GameInfo& info);
    void join();

    Texts texts_;  // what the record's lists hold
    Texts walk_;   // a walk's, swapped in where it differs
    // Lists holding a name not written as it is (escaped, or a byte that is not UTF-8 written as
    // U+FFFD, so that the same text may stand for other names): set from the tree, and always.
    unsigned inexact_ = 0;
    // Lists of the record known to hold what the last capture's text shows.
    unsigned lists_known_ = 0;
    std::size_t counts_[kLists] = {};
    // The members around the lists, with a '[' where the lists go: now and the last capture's.
    archive_text::Buffer frame_[2];
    archive_text::Buffer text_;
    std::uint64_t generation_ = 0;
    std::uint64_t walks_ = 0;
    std::vector<const rt::Node*> stack_;

    // The last walk, in walk order, for the captures that patch it.
    const rt::Node* walked_ = nullptr;
    const rt::Services* walked_in_ = nullptr;
    std::uint64_t revision_ = 0;  // the world's state revision the texts show
    std::vector<const rt::Node*> nodes_;
    std::vector<char> active_;
    std::vector<std::uint32_t> texture_at_;  // where each node's entry starts in its list
    std::vector<std::int32_t> named_of_;     // each node's entry in named_, or -1
    std::vector<Named> named_;
    std::vector<std::size_t> patched_;
    std::string entry_;
};

}  // namespace game
