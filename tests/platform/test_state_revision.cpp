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
    };
    const std::vector<Case> cases = {
        {"a node deactivated", [](StateRevision& t) { t.b->set_active(false); }, true},
        {"an inactive node's flag set again", [](StateRevision& t) { t.b->set_active(false); },
         false},
        {"a node under an inactive parent activated",
         [](StateRevision& t) {
             t.b->set_active(true);
             t.c->add_child(std::make_unique<Node>("D"))->set_active(false);
         },
         true},
        {"a node moved", [](StateRevision& t) { t.b->set_parent(t.c, false); }, true},
        {"a node moved where it is", [](StateRevision& t) { t.b->set_parent(t.c, false); }, false},
        {"siblings reordered", [](StateRevision& t) { t.c->set_sibling_index(0); }, true},
        {"a node renamed", [](StateRevision& t) { t.a->set_name("A2"); }, true},
        {"a node given its own name", [](StateRevision& t) { t.a->set_name("A2"); }, false},
        {"a texture shown", [](StateRevision& t) { t.image->set_texture(&t.key); }, true},
        {"the same texture again", [](StateRevision& t) { t.image->set_texture(&t.key); }, false},
        {"a button disabled", [](StateRevision& t) { t.button->set_enabled(false); }, true},
        {"a disabled button disabled", [](StateRevision& t) { t.button->set_enabled(false); },
         false},
        {"a node destroyed at the end of the frame",
         [](StateRevision& t) {
             t.b->destroy();
             t.frame();
         },
         true},
        {"a tint, a position, a frame",
         [](StateRevision& t) {
             t.image->set_color({0.4f, 0.4f, 0.4f, 1});
             t.a->set_local_position({3, 4, 0});
             t.frame();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint64_t before = world().state_revision();
        c.act(*this);
        EXPECT_EQ(world().state_revision() != before, c.changes);
    }
}

TEST_F(StateRevision, AnIdleLevelOfAThousandNodesLeavesItAlone) {
    for (int i = 0; i < 1000; ++i) {
        Node* n = add_child(*c, "n" + std::to_string(i), i % 4 != 0);
        n->add_component<Image>()->set_texture(&key);
        if (i % 3 == 0) n->add_component<Button>();
    }
    c->set_active(true);
    world().frame(0.02);
    std::uint64_t before = world().state_revision();
    frames(100);
    EXPECT_EQ(world().state_revision(), before);
}

}  // namespace
}  // namespace rt::test
