// Every field of every component in the game's levels tells a ValueSink exactly what its codec
// writes: escape-solve hashes what is told, and two worlds it tells apart must be the two the
// written values tell apart.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/register_game.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "platform/backends/headless/headless_backends.h"
#include "platform/game_config.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/values/value_sink.h"
#include "platform/world.h"
#include "tests/support/test_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = ESCAPE_DATA_DIR;

// Builds the JSON back from what is told.
class JsonSink final : public rt::ValueSink {
public:
    void null() override { add(nullptr); }
    void boolean(bool v) override { add(v); }
    void integer(std::int64_t v) override { add(v); }
    void floating(double v) override { add(v); }
    void text(const std::string& v) override { add(v); }
    // The next size values told belong to this list. An empty list is complete at once and is
    // never opened, since nothing would follow to close it.
    void list(std::size_t size) override {
        rt::Json* at = add(rt::Json::array());
        if (size > 0) open_.push_back({at, size});
    }
    void json(const rt::Json& v) override { add(v); }
    const rt::Json& value() const { return value_; }

private:
    // list points into value_ and owns nothing; left counts the values still due. For [[1,2],3]
    // the outer list opens with 2 and drops to 1 when the inner one is added. The inner list takes
    // 1 and 2 and closes, and then 3 closes the outer one.
    struct Open {
        rt::Json* list;
        std::size_t left;
    };
    // Stores v in the innermost open list, or as the whole value when none is open, and returns
    // where it now lies. That address holds while a nested list fills, because its parent receives
    // nothing until the nested list is done.
    rt::Json* add(rt::Json v) {
        if (open_.empty()) {
            value_ = std::move(v);
            return &value_;
        }
        Open& in = open_.back();
        in.list->push_back(std::move(v));
        rt::Json* at = &in.list->back();
        // The list is full: it and the lists it ends are done.
        if (--in.left == 0)
            while (!open_.empty() && open_.back().left == 0) open_.pop_back();
        return at;
    }
    rt::Json value_;
    // Innermost list last.
    std::vector<Open> open_;
};

void check_node(const rt::Node& n, const rt::Registry& registry, int& fields) {
    for (const auto& c : n.components()) {
        const rt::Component& component = *c;
        // typeid on a reference to the base gives the component's actual class, which is the key
        // the registry is searched by. A class without an entry has no field list to compare and
        // is skipped.
        const rt::ClassEntry* entry = registry.find(std::type_index(typeid(component)));
        if (!entry) continue;
        for (const rt::FieldInfo& f : entry->fields) {
            // A fatal assertion leaves only this call of check_node, so the rest of this node and
            // its children go unchecked while the caller carries on.
            ASSERT_TRUE(f.put) << entry->name << "." << f.name;
            JsonSink sink;
            f.put(component, sink);
            EXPECT_EQ(sink.value(), f.write(component))
                << n.path() << ": " << entry->name << "." << f.name;
            ++fields;
        }
    }
    for (const auto& child : n.children()) check_node(*child, registry, fields);
}

TEST(ToldValues, EveryFieldOfTheLevelsTellsWhatItWrites) {
    rt::Registry registry;
    game::register_game(registry);
    rt::test::TestDir dir{"told"};
    std::string error;
    auto config = rt::load_game_config(kData, &error);
    ASSERT_TRUE(config) << error;
    for (const char* scene : {"level1", "level2", "level3"}) {
        rt::HeadlessBackends backends;
        rt::ads::SimulatedAdsSdk ads;
        rt::WorldConfig c;
        c.resources_dir = kData / "Resources";
        c.save_dir = dir.path();
        c.registry = &registry;
        c.ads = &ads;
        // The world is declared after the backends, the ads and the config it is built from, so it
        // is destroyed before them.
        rt::World world(backends.fill_in(c));
        rt::SceneManager scenes(world, registry, *config, kData, true);
        ASSERT_TRUE(scenes.load_now(scene, &error)) << error;
        world.frame(0.02);
        int fields = 0;
        for (rt::Node* root : world.roots()) check_node(*root, registry, fields);
        // Guards against an empty pass: if the walk met no registered components, every comparison
        // above would hold without having run.
        EXPECT_GT(fields, 100) << scene;
    }
}

}  // namespace
