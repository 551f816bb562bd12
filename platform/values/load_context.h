#pragma once
// One scene file's load in progress. It keeps where the load is, for error lines, and the ids
// seen so far, and runs the reference fix-ups once every node exists. It knows no class by name:
// the loader hands it the lookup that "#id:Type" references need. It lives on the loading thread.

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
    // "where: what"
    LoadError(const std::string& where, const std::string& what)
        : std::runtime_error(where + ": " + what), where_(where.size()) {}

    // The location before the reason, "scenes/a.json: /Root/Key: Button.onClick[0]"; empty
    // when it was not given apart, and the reason is the whole message.
    std::string where() const {
        return where_ == std::string::npos ? std::string() : std::string(what()).substr(0, where_);
    }
    std::string reason() const {
        std::string all = what();
        return where_ == std::string::npos ? all : all.substr(where_ + 2);
    }

private:
    std::size_t where_ = std::string::npos;
};

// Where a load is: the node being read (not yet in any world), its path, component and field.
struct LoadPlace {
    const Node* node = nullptr;
    std::string node_path;
    std::string component;
    std::string field;
};

struct BoundCall;

// What a tool hears of a load besides the scene it builds (escape-lint). With `fault` set the
// load goes on past each value, callback or check that does not fit (the scene is then not for
// playing); without it the first one throws.
struct LoadObserver {
    std::function<void(const LoadError&)> fault;
    // Where each fault was met, heard after `fault`: the component there did not load whole.
    std::function<void(const LoadPlace&)> fault_at;
    // Every "#id" resolved, with the place that names it.
    std::function<void(const Node& to, const LoadPlace& from)> reference;
    // Every callback bound to its handler.
    std::function<void(const BoundCall&)> call;
    // Every node put in from a piece (the root of what the piece holds), with where it came
    // from: "piece pieces/pad.json".
    std::function<void(const Node&, const std::string& piece)> piece;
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
    // The piece the node being read came from ("piece pieces/pad.json"), empty for the file's own.
    std::string piece;
    std::string node_path;
    std::string component;
    std::string field;
    // The node being read, for the observer.
    const Node* node = nullptr;
    std::map<std::string, Node*, std::less<>> ids;
    const LoadObserver* observer = nullptr;

    // "scenes/a.json: /Root/Key: Button.onClick[0]: ", the piece after the file
    std::string location() const;
    [[noreturn]] void fail(const std::string& what) const;
    LoadPlace place() const { return {node, node_path, component, field}; }
    // Runs `read`; a LoadError it throws goes to the observer's fault, when there is one, and
    // false is returned.
    bool attempt(const std::function<void()>& read) const;

    // Runs `fix` after all nodes exist, with the location of now.
    void defer(std::function<void()> fix);
    void run_deferred();
    // "#id" to the node with that id; fails naming the reference.
    Node* resolve_node(const std::string& ref);
    // The component named by "#id:Type" on its node; fails when the node has none.
    Object& named_component(Node& node, const std::string& type_name);

private:
    struct Deferred {
        const Node* node;
        std::string piece, node_path, component, field;
        std::function<void()> fix;
    };
    ComponentFinder find_component_;
    std::vector<Deferred> deferred_;
};

}  // namespace rt
