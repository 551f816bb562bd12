#pragma once
// State of one scene-file load: where we are (for error lines), the ids seen so far, and the
// reference fix-ups that run once every node exists. Knows no class by name: the loader above
// hands it the lookup that "#id:Type" references need.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

class Node;
class Object;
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
    // The component of the class named `type_name` on a node, or nullptr when it has none; fails
    // when no class has that name.
    using ComponentFinder = std::function<Object*(LoadContext&, Node&, const std::string&)>;

    LoadContext(const Registry& registry, Resources& resources, std::string file,
                ComponentFinder find_component)
        : registry(registry),
          resources(resources),
          file(std::move(file)),
          find_component_(std::move(find_component)) {}

    // Opaque at this level; click lists and the scene loader look classes up in it.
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
    // The component named by "#id:Type" on its node; fails when the node has none.
    Object& named_component(Node& node, const std::string& type_name);

private:
    struct Deferred {
        std::string node_path, component, field;
        std::function<void()> fix;
    };
    ComponentFinder find_component_;
    std::vector<Deferred> deferred_;
};

}  // namespace rt
