#pragma once
// What the level's scene file says its nodes reach: every reference a field or a click list
// makes ("#id"), and every click-list entry with its target. A click-list entry "Node.X" on a
// node changes that node; any other entry calls the target's component, which reads the node it
// is on and the nodes its own fields name. A reference names a node, not what lies below it.
//
// The search reads footprints from here: the nodes a button's lists and the components they call
// name (what a tap may read or change), and the places outside a part of the tree that name
// nodes inside it.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace rt {
class Node;
class World;
}  // namespace rt

namespace app {

struct PlayConfig;

class SceneReferences {
public:
    // Reads the level's scene file with the game's classes. An empty table when it does not load
    // (the game's own start then says why).
    static SceneReferences of_level(const PlayConfig& config);

    // The nodes a tap on the button of node `button` may read or change: its own node, the
    // targets and node arguments of its click lists, and for each call into a component the
    // nodes that component's fields name.
    std::set<std::string> of_button(const std::string& button) const;

    // What the places outside the subtree of `top` do with the nodes inside it.
    struct Inbound {
        // Nodes inside that an outside field or call reads.
        std::set<std::string> read;
        // Per outside button, the nodes inside that its "Node." entries change.
        std::map<std::string, std::set<std::string>> changed;
        // An outside call into a component inside, or a node argument naming one: what it does
        // there is not known.
        bool opaque = false;
    };
    Inbound into(const std::string& top) const;
    // A field or a list inside the subtree of `top` names a node outside it.
    bool reaches_out(const std::string& top) const;

    bool empty() const { return refs_.empty() && calls_.empty(); }

private:
    // "a field of the component `component` of node `from` names node `to`".
    struct Ref {
        std::string from;
        std::string component;
        std::string field;
        std::string to;
    };
    // "entry `field` of a list of node `from` calls `cls` on node `to`".
    struct Call {
        std::string from;
        std::string field;
        std::string cls;
        std::string to;
    };
    std::vector<Ref> refs_;
    std::vector<Call> calls_;
};

// A node's flag and place, and with `fields` what its components' described fields hold.
std::string node_text(const rt::Node& n, bool fields);
// Nodes by path, each with a hash of all its node_text.
using NodeReadings = std::map<std::string, std::size_t>;
// `top` and every node below it.
void read_nodes(const rt::Node& top, NodeReadings& out);
NodeReadings read_nodes(rt::World& world);
// The path of the node a target ("#id" or a path) names now; empty when none.
std::string path_of(rt::World& world, const std::string& target);

// `path` is `top` or lies below it.
bool under(const std::string& path, const std::string& top);

}  // namespace app
