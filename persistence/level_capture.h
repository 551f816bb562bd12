#pragma once
// The level's tree captured in one walk that writes the archive text, into room kept from
// capture to capture: a click allocates nothing once the room is there. The four lists of the
// record are set only when their text changed, read back from it, so that a click that changes
// nothing recorded touches no more than the tree and the text.
//
// A root in a world is walked again only when its tree's shape changed: otherwise the capture
// patches the entries of the nodes the world told it changed (it subscribes to the world of the
// root it walked, and so must not outlive that world).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/archive_text.h"
#include "platform/world_observer.h"

namespace rt {
class Node;
class World;
}  // namespace rt

namespace game {

struct GameInfo;

class LevelCapture : private rt::WorldObserver {
public:
    LevelCapture() = default;
    // A copy (a cloned archive behaviour's) starts afresh: it walks at its first capture.
    LevelCapture(const LevelCapture&) : LevelCapture() {}
    LevelCapture& operator=(const LevelCapture&) = delete;
    ~LevelCapture() override;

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
    // Changes noted between two captures; past it the next capture walks.
    static constexpr std::size_t kMostNoted = 64;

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

    void on_saved_field_changed(const rt::Node& node) override;
    void on_tree_changed() override { reshaped_ = true; }
    // Follows the changes of `world` from now on, and no other world's.
    void follow(rt::World* world);

    unsigned walk(const rt::Node& root, GameInfo& info);
    void write(const rt::Node& root);
    // Changes of the nodes noted since the last capture, put into the texts and the record;
    // false, with nothing changed, when the tree must be walked again.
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
    rt::World* followed_ = nullptr;  // the world the walked root is in
    // What the world told since the texts were brought up to date: the nodes whose saved fields
    // changed, in order, and whether the tree's shape changed (or more came than are noted).
    std::array<const rt::Node*, kMostNoted> noted_{};
    std::size_t noted_count_ = 0;
    bool reshaped_ = false;
    std::vector<const rt::Node*> nodes_;
    std::vector<char> active_;
    std::vector<std::uint32_t> texture_at_;  // where each node's entry starts in its list
    std::vector<std::int32_t> named_of_;     // each node's entry in named_, or -1
    std::vector<Named> named_;
    std::vector<std::size_t> patched_;
    std::string entry_;
};

}  // namespace game
