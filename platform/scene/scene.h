#pragma once
// A loaded scene: its root nodes, owned here until the next switch destroys them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace rt {

class Node;

struct Scene {
    std::string name;
    int build_index = -1;
    std::vector<std::unique_ptr<Node>> roots;
    // The ids the scene file gave its nodes.
    std::map<std::string, Ref<Node>, std::less<>> ids;
    // The piece files it was built from besides its own (data-relative, "pieces/shell.json"),
    // each once, in the order first read.
    std::vector<std::string> pieces;
};

}  // namespace rt
