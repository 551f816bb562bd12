#pragma once
// What tells two worlds apart: every node's name, flag and transform and every described field of
// its components, less the fields that change with time alone (frame counters, idle clocks),
// learnt from a frame in which nothing else happens, less the words of labels that nothing reads
// (captions: the game reads a label's words only through a field that names its node or its Text,
// or from a behaviour on its own node). An entry that is no longer the start of its code (a field
// marked rt::EntryMark) reads as one value, and the field naming the label that shows it names
// nothing then.

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace rt {
class World;
}

namespace app {

// A place in the tree ("/Root/Lamp|" for the node itself, "/Root/Lamp|0.bulb" for a field of its
// first component) and what it holds there, each as a hash, in tree order.
struct WorldEntry {
    std::uint64_t where = 0;
    std::uint64_t value = 0;
    friend bool operator==(const WorldEntry&, const WorldEntry&) = default;
};
using WorldEntries = std::vector<WorldEntry>;

WorldEntries read_world(rt::World& world);

class WorldStates {
public:
    // What differs between two readings with only an idle frame between them changes with time:
    // it is left out of every identity from now on.
    void learn(const WorldEntries& before, const WorldEntries& after);
    std::uint64_t identity(const WorldEntries& entries) const;
    // The same as identity(read_world(world)), without keeping the entries.
    std::uint64_t identity(rt::World& world) const;
    std::size_t volatile_count() const { return volatile_.size(); }

private:
    std::unordered_set<std::uint64_t> volatile_;
};

}  // namespace app
