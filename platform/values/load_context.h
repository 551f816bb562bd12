#pragma once
// State of one scene-file load: where we are (for error lines), the ids seen so far, and the
// reference fix-ups that run once every node exists.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

class Node;
class Registry;
class Resources;

// A scene file that does not fit. The message starts with where: file, node path, component,
// field.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadContext {
public:
    LoadContext(const Registry& registry, Resources& resources, std::string file)
        : registry(registry), resources(resources), file(std::move(file)) {}

    const Registry& registry;
    Resources& resources;
    std::string file;
    std::string node_path;
    std::string component;
    std::string field;
    std::map<std::string, Node*, std::less<>> ids;

    // "scenes/a.json: /Root/Key: Button.onClick[0]: "
    std::string location() const;
    [[noreturn]] void fail(const std::string& what) const;

    // Runs `fix` after all nodes exist, with the location of now.
    void defer(std::function<void()> fix);
    void run_deferred();
    // "#id" to the node with that id; fails naming the reference.
    Node* resolve_node(const std::string& ref);

private:
    struct Deferred {
        std::string node_path, component, field;
        std::function<void()> fix;
    };
    std::vector<Deferred> deferred_;
};

}  // namespace rt
