// The scene tree: re-parenting, sibling order, paths, active flags and checked child access.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/world.h"
#include "tests/platform/recorder.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Checks the scene tree on one small fixture: each test changes parents, order or flags, then
// reads back names, positions, paths or the journal of a recorder. Two parents with different
// transforms, A and D, make a change of parent visible in the numbers. Positions are compared
// within 1e-4 because they pass through float rotation and scale. Tests that loop put the tree
// back to its starting state themselves, since the fixture is built once for each test and not for
// each round.
void expect_near(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

std::vector<std::string> child_names(const Node& n) {
    std::vector<std::string> out;
    for (auto& c : n.children()) out.push_back(c->name());
    return out;
}

class Tree : public WorldTest {
protected:
    // Root { A { B { C } }, D }, with D moved, scaled and turned a quarter.
    void SetUp() override {
        // The base comes first because the nodes below are added to the fixture's world.
        WorldTest::SetUp();
        root = add_root("Root");
        a = add_child(*root, "A");
        b = add_child(*a, "B");
        c = add_child(*b, "C");
        d = add_child(*root, "D");
        a->set_local_position({5, -3, 0});
        // A is turned by 30 and D by 90, so a move between them that ignored the parents' rotation
        // would fail.
        a->rect().rotation = 30;
        d->set_local_position({10, 20, 1});
        d->rect().rotation = 90;
    }

public:
    // Public because the path tables form pointers such as &Tree::a inside derived test classes,
    // which C++ refuses for protected members.
    Node* root = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    Node* c = nullptr;
    Node* d = nullptr;
};

TEST_F(Tree, ReparentingKeepsTheWorldPositionWhenAsked) {
    // No scaling, even scaling, and scaling that differs by axis.
    const std::vector<Vec3> scales = {{1, 1, 1}, {2, 2, 1}, {2, 0.5f, 1}};
    for (Vec3 scale : scales) {
        // Gives each scale its own label: 11, 22 and 20.5.
        SCOPED_TRACE(scale.x * 10 + scale.y);
        d->rect().scale = scale;
        // From the second round on, B still hangs under D. It goes back under A and its transform
        // is reset, so each round starts alike.
        b->set_parent(a, false);
        b->rect() = RectTransform{};
        b->set_local_position({3, 4, 2});
        Vec3 before = b->world_position();
        float rotation = b->world_rotation();
        Vec3 world_scale = b->world_scale();

        b->set_parent(d, true);
        ASSERT_EQ(b->parent(), d);
        expect_near(b->world_position(), before);
        EXPECT_NEAR(b->world_rotation(), rotation, 1e-4f);
        expect_near(b->world_scale(), world_scale);
        // The child comes along, unchanged relative to its parent.
        expect_near(c->world_position(), b->world_position());
    }
}

TEST_F(Tree, ReparentingKeepsTheLocalPositionOtherwise) {
    d->rect().scale = {2, 2, 1};
    // Worked through D: (3, 4) scales to (6, 8), turns to (-8, 6) and moves to (2, 26).
    b->set_local_position({3, 4, 0});
    b->set_parent(d, false);

    expect_near(b->rect().pos, {3, 4, 0});
    // Scaled by 2, turned a quarter counter-clockwise, moved by (10, 20, 1).
    expect_near(b->world_position(), {10 - 8, 20 + 6, 1});
    EXPECT_NEAR(b->world_rotation(), 90, 1e-4f);
}

TEST_F(Tree, ReparentingRefusesCyclesAndNull) {
    // C lies two levels below A, so the check must look at the whole chain of parents, not just
    // the direct one.
    EXPECT_THROW(a->set_parent(c, true), Error);
    EXPECT_THROW(a->set_parent(a, true), Error);
    EXPECT_THROW(a->set_parent(nullptr, true), Error);
    // A refused move must leave the tree as it was.
    EXPECT_EQ(a->parent(), root);
}

TEST_F(Tree, SiblingIndexFollowsTheChildOrder) {
    Node* e = add_child(*root, "E");
    EXPECT_EQ(child_names(*root), (std::vector<std::string>{"A", "D", "E"}));
    EXPECT_EQ(a->sibling_index(), 0);
    EXPECT_EQ(e->sibling_index(), 2);

    e->set_sibling_index(0);
    EXPECT_EQ(child_names(*root), (std::vector<std::string>{"E", "A", "D"}));
    // An index past the end is taken as the last place instead of being refused.
    a->set_sibling_index(99);
    EXPECT_EQ(child_names(*root), (std::vector<std::string>{"E", "D", "A"}));
    EXPECT_EQ(root->child(0), e);

    // A moved node becomes the last child of its new parent.
    c->set_parent(root, false);
    EXPECT_EQ(child_names(*root), (std::vector<std::string>{"E", "D", "A", "C"}));
    EXPECT_EQ(c->sibling_index(), 3);
    EXPECT_EQ(b->child_count(), 0u);
}

TEST_F(Tree, ReparentingUnderTheSameParentMovesToTheEnd) {
    Node* e = add_child(*root, "E");
    b->set_local_position({3, 4, 0});
    Vec3 before = b->world_position();
    for (bool keep_world : {false, true}) {
        SCOPED_TRACE(keep_world);
        // A goes from first to last although its parent does not change.
        a->set_parent(root, keep_world);
        EXPECT_EQ(child_names(*root), (std::vector<std::string>{"D", "E", "A"}));
        // The last child stays where it is.
        a->set_parent(root, keep_world);
        EXPECT_EQ(child_names(*root), (std::vector<std::string>{"D", "E", "A"}));
        EXPECT_EQ(a->parent(), root);
        // Only the order changed, so B's place in the world is the same whether or not the world
        // position was to be kept.
        expect_near(b->world_position(), before);
        // The same order as a move from elsewhere gives.
        d->set_parent(e, false);
        // From D, E, A the moves give E, A, then E, A, D, then A, D, E. That is also the order the
        // next round starts from.
        d->set_parent(root, false);
        e->set_parent(root, false);
        EXPECT_EQ(child_names(*root), (std::vector<std::string>{"A", "D", "E"}));
    }
}

TEST_F(Tree, FindByPath) {
    struct Case {
        const char* path;
        Node* Tree::*expected;  // null member: nothing found
    };
    // Each part of a path must name a direct child: "A/C" finds nothing because C is below B.
    const std::vector<Case> below_root = {
        {"A", &Tree::a},  {"A/B/C", &Tree::c},  {"A/B", &Tree::b}, {"D", &Tree::d},
        {"A/C", nullptr}, {"A/B/C/X", nullptr}, {"Nope", nullptr},
    };
    for (const auto& k : below_root) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(root->find(k.path), k.expected ? this->*k.expected : nullptr);
    }
    // The first part must name a root, with or without the leading slash, so "/A" finds nothing.
    // An empty path finds nothing either.
    const std::vector<Case> from_world = {
        {"/Root/A", &Tree::a}, {"Root/A/B/C", &Tree::c}, {"/Root", &Tree::root},
        {"/A", nullptr},       {"/Root/B", nullptr},     {"", nullptr},
    };
    for (const auto& k : from_world) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(world().find_node(k.path), k.expected ? this->*k.expected : nullptr);
    }
    EXPECT_EQ(c->path(), "/Root/A/B/C");
}

TEST_F(Tree, ActiveInHierarchyNeedsEveryParent) {
    // Only A's own flag changes. B and C keep theirs and are inactive just through their parent.
    a->set_active(false);
    EXPECT_FALSE(a->active_self());
    EXPECT_TRUE(b->active_self());
    EXPECT_FALSE(b->active_in_hierarchy());
    EXPECT_FALSE(c->active_in_hierarchy());
    EXPECT_TRUE(d->active_in_hierarchy());

    a->set_active(true);
    b->set_active(false);
    EXPECT_TRUE(a->active_in_hierarchy());
    EXPECT_FALSE(c->active_in_hierarchy());
    EXPECT_TRUE(c->active_self());
}

TEST_F(Tree, MovingUnderAnInactiveParentDeactivates) {
    Journal journal;
    c->add_component<Recorder>(journal);
    d->set_active(false);
    // Drops C's create and activate, so the journal starts with the move.
    journal.clear();

    c->set_parent(d, true);
    EXPECT_FALSE(c->active_in_hierarchy());
    // C's own flag stays set, which is why activating D alone brings it back, without a second
    // create.
    EXPECT_EQ(journal, Journal{"C.deactivate"});
    d->set_active(true);
    EXPECT_EQ(journal, (Journal{"C.deactivate", "C.activate"}));
}

TEST_F(Tree, ChildOutOfRangeThrows) {
    EXPECT_EQ(root->child(1), d);
    // The root has two children, so 2 is the first index past the end. A negative index must throw
    // as well.
    for (long long index : {-1LL, 2LL, 100LL}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(root->child(index), Error);
    }
    // Without children even index 0 is out of range.
    EXPECT_THROW(c->child(0), Error);
}

}  // namespace
}  // namespace rt::test
