// The world's state revision: every change of what a level's saved state records moves it on and
// is told to the world's observers once, nothing else does, and an idle world leaves it alone.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "tests/platform/subscriber.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Compares the world's revision counter with what a subscribed observer is told. The fixture
// builds one small tree and runs a frame on it, and the tests measure differences from there, not
// absolute values. The first test plays a table of actions in order on that one tree, so a case
// starts from what the earlier ones left, and moving or dropping one can upset those after it. The
// second fills C with many nodes and lets frames pass.
class StateRevision : public WorldTest {
protected:
    // Root { A (image, button) { B }, C (inactive) }
    void SetUp() override {
        WorldTest::SetUp();
        root = add_root("Root");
        a = add_child(*root, "A");
        b = add_child(*a, "B");
        c = add_child(*root, "C", false);
        image = a->add_component<Image>();
        button = a->add_component<Button>();
        world().frame(0.02);
    }

public:
    // Public, with the fields below, because the table's lambdas reach them through a
    // StateRevision reference, and protected members would be refused there even inside a test
    // derived from this class.
    void frame() { world().frame(0.02); }
    Node *root = nullptr, *a = nullptr, *b = nullptr, *c = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    Texture key{"mate1/key", "key.png"};
};

TEST_F(StateRevision, MovesOnWithEveryChangeOfTheSavedStateAndOnlyThen) {
    struct Case {
        const char* what;
        std::function<void(StateRevision&)> act;
        // What an observer is told, each change once: "field" and the node whose own saved
        // field changed, or "tree" for the tree's shape. Nothing for no change.
        std::vector<std::string> told;
    };
    using Told = std::vector<std::string>;
    const std::vector<Case> cases = {
        {"a node deactivated",
         [](StateRevision& t) { t.b->set_active(false); },
         {"field /Root/A/B"}},
        {"an inactive node's flag set again", [](StateRevision& t) { t.b->set_active(false); }, {}},
        {"a node under an inactive parent activated, a child added and deactivated",
         [](StateRevision& t) {
             t.b->set_active(true);
             // C is inactive, so D is not active in effect even before the call, yet its own flag
             // changes and that is told. With B's flag and the new child, the case makes three
             // steps.
             t.c->add_child(std::make_unique<Node>("D"))->set_active(false);
         },
         {"field /Root/A/B", "tree", "field /Root/C/D"}},
        {"a node moved", [](StateRevision& t) { t.b->set_parent(t.c, false); }, {"tree"}},
        {"a node moved where it is", [](StateRevision& t) { t.b->set_parent(t.c, false); }, {}},
        {"siblings reordered", [](StateRevision& t) { t.c->set_sibling_index(0); }, {"tree"}},
        {"a node put where it is", [](StateRevision& t) { t.c->set_sibling_index(0); }, {}},
        {"a node renamed", [](StateRevision& t) { t.a->set_name("A2"); }, {"field /Root/A2"}},
        {"a node given its own name", [](StateRevision& t) { t.a->set_name("A2"); }, {}},
        {"a texture shown",
         [](StateRevision& t) { t.image->set_texture(&t.key); },
         {"field /Root/A2"}},
        {"the same texture again", [](StateRevision& t) { t.image->set_texture(&t.key); }, {}},
        {"a button disabled",
         [](StateRevision& t) { t.button->set_enabled(false); },
         {"field /Root/A2"}},
        {"a disabled button disabled", [](StateRevision& t) { t.button->set_enabled(false); }, {}},
        {"a button added", [](StateRevision& t) { t.b->add_component<Button>(); }, {"tree"}},
        {"a picture added",
         [](StateRevision& t) {
             // The texture is set while the image has no node, so the picture arrives as a single
             // tree change with no field change beside it.
             auto picture = std::make_unique<Image>();
             picture->set_texture(&t.key);
             t.c->add_component(std::move(picture));
         },
         {"tree"}},
        {"a decorative picture added",
         [](StateRevision& t) { t.b->add_component<SpriteImage>(); },
         {}},
        {"a node destroyed at the end of the frame",
         [](StateRevision& t) {
             t.b->destroy();
             // The frame is part of the act, so the removal is counted in this case. b must not be
             // used afterwards; later cases go through c.
             t.frame();
         },
         {"tree"}},
        {"a node destroyed twice",
         [](StateRevision& t) {
             t.c->child(0)->destroy();
             // D stays child 0 until the frame ends, so both calls reach the same node and its
             // removal is told once.
             t.c->child(0)->destroy();
             t.frame();
         },
         {"tree"}},
        {"a tint, a position, a frame",
         [](StateRevision& t) {
             t.image->set_color({0.4f, 0.4f, 0.4f, 1});
             t.a->set_local_position({3, 4, 0});
             t.frame();
         },
         {}},
    };
    Subscriber subscriber(world());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint64_t before = world().state_revision();
        subscriber.told.clear();
        c.act(*this);
        // One step for each thing told, so an empty list demands an unchanged counter.
        EXPECT_EQ(world().state_revision() - before, c.told.size());
        EXPECT_EQ(subscriber.told, Told(c.told));
    }
}

TEST_F(StateRevision, AnIdleLevelOfAThousandNodesLeavesItAlone) {
    for (int i = 0; i < 1000; ++i) {
        // Every fourth node starts inactive, 250 in all. The 334 buttons fall on both kinds: node
        // 0 is inactive, node 3 active.
        Node* n = add_child(*c, "n" + std::to_string(i), i % 4 != 0);
        n->add_component<Image>()->set_texture(&key);
        if (i % 3 == 0) n->add_component<Button>();
    }
    c->set_active(true);
    // Work that the activation leaves for the next frame is done before the counter is read, so
    // the hundred frames below measure idling alone.
    world().frame(0.02);
    std::uint64_t before = world().state_revision();
    frames(100);
    EXPECT_EQ(world().state_revision(), before);
}

}  // namespace
}  // namespace rt::test
