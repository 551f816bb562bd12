#pragma once
// The level's tree captured in one walk that writes the archive text, into room kept from
// capture to capture: a click allocates nothing once the room is there. The four lists of the
// record are set only when their text changed, read back from it, so that a click that changes
// nothing recorded touches no more than the tree and the text.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "persistence/archive_text.h"

namespace rt {
class Node;
}

namespace game {

struct GameInfo;

class LevelCapture {
public:
    // Walks `root` depth first, sets the four lists of `info` to what it finds and returns the
    // archive text of `info` (the bytes serialise(info) gives), valid until the next capture.
    std::string_view capture(const rt::Node& root, GameInfo& info);
    // Moves on whenever a capture's text differs from the one before.
    std::uint64_t generation() const { return generation_; }
    // `info` was replaced by other code (a load): the next capture sets every list again.
    void forget() { lists_known_ = 0; }

private:
    enum List { active, textures, disabled, enabled, kLists };
    // The text of each list, every entry after a comma.
    struct Texts {
        archive_text::Buffer list[kLists];
    };

    void write(const rt::Node& root);
    void set_lists(const rt::Node& item, GameInfo& info, unsigned which);
    void update_lists(const rt::Node& root, GameInfo& info, unsigned stale);
    bool frame_changed(const GameInfo& info);
    void join();

    Texts texts_[2];  // this capture's and the one before
    int current_ = 0;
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
    std::vector<const rt::Node*> stack_;
};

}  // namespace game
