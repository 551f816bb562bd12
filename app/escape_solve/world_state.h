#pragma once
// What tells two worlds apart within one saved state: every node's name, flag and transform and
// every described field of its components, less the fields that change with time alone (frame
// counters, idle clocks), learnt from frames in which nothing else happens.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace rt {
class World;
}

namespace app {

// (where, value) in tree order: "/Root/Lamp|" for the node itself, "/Root/Lamp|0.bulb" for a
// field of its first component.
using WorldEntries = std::vector<std::pair<std::string, std::string>>;

WorldEntries read_world(rt::World& world);

class WorldStates {
public:
    // What differs between two readings with only an idle frame between them changes with time:
    // it is left out of every identity from now on.
    void learn(const WorldEntries& before, const WorldEntries& after);
    std::uint64_t identity(const WorldEntries& entries) const;
    std::size_t volatile_count() const { return volatile_.size(); }

private:
    std::unordered_set<std::string> volatile_;
};

}  // namespace app
