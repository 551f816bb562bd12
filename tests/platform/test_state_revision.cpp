// The world's state revision: every change of what a level's saved state records moves it on,
// nothing else does, and an idle world leaves it where it is.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Provides a small tree and one texture, and lets a frame pass so that the changes made in set-up
// are over before a test reads the revision.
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
    // Public, like the members below, because the case lambdas reach them through a StateRevision
    // reference, and protected access through a reference to the base would not compile inside a
    // test.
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
        bool changes;
        // The last entry of the state log: the changed node's name, "" for the tree's shape.
        const char* logged;
    };
    // The cases share one tree and run in order, each starting from what the one before left
    // behind. The pairs rely on this: the second deactivation of B changes nothing only because
    // the first has already happened. A new case may alter what later ones expect.
    const std::vector<Case> cases = {
        {"a node deactivated", [](StateRevision& t) { t.b->set_active(false); }, true, "B"},
        {"an inactive node's flag set again", [](StateRevision& t) { t.b->set_active(false); },
         false, nullptr},
        {"a node under an inactive parent activated",
         [](StateRevision& t) {
             // Several changes happen in this case. The last is D's own flag, set after D was
             // added, so D is the name the log must end with.
             t.b->set_active(true);
             t.c->add_child(std::make_unique<Node>("D"))->set_active(false);
         },
         true, "D"},
        {"a node moved", [](StateRevision& t) { t.b->set_parent(t.c, false); }, true, ""},
        {"a node moved where it is", [](StateRevision& t) { t.b->set_parent(t.c, false); }, false,
         nullptr},
        {"siblings reordered", [](StateRevision& t) { t.c->set_sibling_index(0); }, true, ""},
        {"a node renamed", [](StateRevision& t) { t.a->set_name("A2"); }, true, "A2"},
        {"a node given its own name", [](StateRevision& t) { t.a->set_name("A2"); }, false,
         nullptr},
        {"a texture shown", [](StateRevision& t) { t.image->set_texture(&t.key); }, true, "A2"},
        {"the same texture again", [](StateRevision& t) { t.image->set_texture(&t.key); }, false,
         nullptr},
        {"a button disabled", [](StateRevision& t) { t.button->set_enabled(false); }, true, "A2"},
        {"a disabled button disabled", [](StateRevision& t) { t.button->set_enabled(false); },
         false, nullptr},
        {"a button added", [](StateRevision& t) { t.b->add_component<Button>(); }, true, ""},
        {"a picture added",
         [](StateRevision& t) {
             // The texture is set before the picture is attached to a node. The logged change is
             // therefore that of the tree's shape and not one of C.
             auto picture = std::make_unique<Image>();
             picture->set_texture(&t.key);
             t.c->add_component(std::move(picture));
         },
         true, ""},
        {"a decorative picture added", [](StateRevision& t) { t.b->add_component<SpriteImage>(); },
         false, nullptr},
        {"a node destroyed at the end of the frame",
         [](StateRevision& t) {
             // The node goes at the end of the frame, so a frame has to run before the revision
             // can show it.
             t.b->destroy();
             t.frame();
         },
         true, ""},
        {"a tint, a position, a frame",
         [](StateRevision& t) {
             // Colour and position are not part of the saved state, so changing them must leave
             // the revision alone, as must the frame itself.
             t.image->set_color({0.4f, 0.4f, 0.4f, 1});
             t.a->set_local_position({3, 4, 0});
             t.frame();
         },
         false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint64_t before = world().state_revision();
        c.act(*this);
        // Compares for a difference and not for a step of one, since a case may make several
        // changes.
        EXPECT_EQ(world().state_revision() != before, c.changes);
        if (!c.logged) continue;
        // The log is a ring: the revision modulo its size is the slot of the newest change. A null
        // node there stands for a change of the tree's shape, which the table writes as "".
        const Services& s = *root->services();
        const Node* last = s.state_log[s.state_revision % Services::kStateLog];
        EXPECT_EQ(last ? last->name() : "", c.logged);
    }
}

TEST_F(StateRevision, AnIdleLevelOfAThousandNodesLeavesItAlone) {
    for (int i = 0; i < 1000; ++i) {
        // A quarter of the nodes start inactive and about a third get a button, so the idle world
        // holds a mix of states.
        Node* n = add_child(*c, "n" + std::to_string(i), i % 4 != 0);
        n->add_component<Image>()->set_texture(&key);
        if (i % 3 == 0) n->add_component<Button>();
    }
    // C is inactive from the set-up. Without this its children would all be inactive in the
    // hierarchy, and the idle frames would have little to run.
    c->set_active(true);
    // The revision is read after one full frame, so work left over from building the tree does not
    // count against the idle frames.
    world().frame(0.02);
    std::uint64_t before = world().state_revision();
    frames(100);
    EXPECT_EQ(world().state_revision(), before);
}

}  // namespace
}  // namespace rt::test
