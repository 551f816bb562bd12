#pragma once
// A test's subscriber to a world: what the world told it, one line per call, in order
// ("entry Target.A", "clip /Lamp fade", "field /Root/A", "tree"). Subscribed while it lives.

#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/world.h"
#include "platform/world_observer.h"

namespace rt::test {

class Subscriber : public WorldObserver {
public:
    explicit Subscriber(World& world) : world_(world) { world.add_observer(*this); }
    ~Subscriber() override { world_.remove_observer(*this); }
    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;

    void on_entry_ran(const std::string& label) override { told.push_back("entry " + label); }
    void on_clip_played(const Node& node, const std::string& clip) override {
        told.push_back("clip " + node.path() + " " + clip);
    }
    void on_saved_field_changed(const Node& node) override {
        told.push_back("field " + node.path());
    }
    void on_tree_changed() override { told.push_back("tree"); }

    // The lines that start with `kind` ("entry", "clip", "field", "tree"), the kind left out.
    std::vector<std::string> of(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& line : told)
            if (line.starts_with(kind + " "))
                out.push_back(line.substr(kind.size() + 1));
            else if (line == kind)
                out.push_back("");
        return out;
    }

    std::vector<std::string> told;

private:
    World& world_;
};

}  // namespace rt::test
