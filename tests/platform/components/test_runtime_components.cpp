// The runtime's own components: the names scene files use, the tags get_component compares, and
// copies for Node::clone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/components/animation_player.h"
#include "platform/components/audio_source.h"
#include "platform/components/button.h"
#include "platform/components/camera.h"
#include "platform/components/canvas.h"
#include "platform/components/collider.h"
#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/node.h"

namespace rt::test {
namespace {

// Puts one component of each listed class on a single node, then looks each up by its type and
// checks its name, its tag and a copy of it. A Case hides the class behind two functions, add and
// find, so one loop can serve them all. All the adds must come before the first find, so that each
// lookup has to choose among the full set.
struct Case {
    const char* name;
    std::function<Component*(Node&)> add;
    std::function<Component*(const Node&)> find;
};

// T cannot be deduced from the arguments and is named at the call. The lambdas spell out
// Component* so that each class's own pointer type converts to the common one.
template <class T>
Case of(const char* name) {
    return {name, [](Node& n) -> Component* { return n.add_component<T>(); },
            [](const Node& n) -> Component* { return n.get_component<T>(); }};
}

TEST(RuntimeComponents, NameTagAndCopyOfEveryClass) {
    const std::vector<Case> cases = {
        of<Image>("Image"),
        of<SpriteImage>("SpriteImage"),
        of<Text>("Text"),
        of<Button>("Button"),
        of<Canvas>("Canvas"),
        of<AnimationPlayer>("AnimationPlayer"),
        of<AudioSource>("AudioSource"),
        of<Collider>("Collider"),
        of<Camera>("Camera"),
    };
    // Sharing one node means a lookup that mixed up two classes would return a component with the
    // wrong type_name.
    Node all("All");
    for (const auto& c : cases) c.add(all);
    std::set<const void*> tags;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Component* found = c.find(all);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->type_name(), c.name);
        ASSERT_NE(found->class_tag(), nullptr);
        tags.insert(found->class_tag());

        auto copy = found->clone();
        EXPECT_NE(copy.get(), found);
        EXPECT_EQ(copy->type_name(), c.name);
        EXPECT_EQ(copy->class_tag(), found->class_tag());
        // A copy belongs to no node, even though its source sits on one.
        EXPECT_EQ(copy->node(), nullptr);
    }
    // The set drops duplicates, so the sizes match only if no two classes share a tag.
    EXPECT_EQ(tags.size(), cases.size());
}

}  // namespace
}  // namespace rt::test
