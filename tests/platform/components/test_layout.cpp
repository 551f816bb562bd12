// Layout groups: rows and columns of the active children, and keeping them laid out as children
// come, go, move and turn on and off.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/components/layout_group.h"
#include "platform/node.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Builds bars with a LayoutGroup, runs frames and compares where the children end up. Child
// describes what goes in, Placed what should come out, and the children start at kStart so that
// one the layout skipped is easy to tell from one it placed. The fixture's bar function points
// group at the newest bar's layout, and tests set its fields before the first frame reads them.
// The first test checks the arithmetic for rows and columns; the others check when a layout runs:
// after changes to the children, on request, for an inactive bar and for a bar built outside the
// world.
struct Child {
    Vec2 size{50, 50};
    bool active = true;
    // The scale shrinks the room a child takes but not its stored size. In the case with padding
    // 10 and spacing 10, the first child, 20 wide, ends at -170. The next starts at -160 and takes
    // 60 * 0.5 = 30, so its centre is -145 and the third, 40 wide, has its centre at -120 + 20 =
    // -100.
    float scale = 1;
};

// A child's centre and size after the layout.
struct Placed {
    // Positions are measured from the bar's centre, with y upwards; w and h are the size before
    // scaling.
    float x, y, w, h;
};

// Where a child starts: a child left out of the layout stays here.
constexpr Vec3 kStart{999, 999, 3};

class Layout : public WorldTest {
protected:
    Node* bar(Vec2 size) {
        Node* n = add_root("Bar");
        n->rect().size = size;
        group = n->add_component<LayoutGroup>();
        return n;
    }
    // The node gets its size, scale and active state before it joins the parent, so the parent
    // never sees it half set up. The parent owns it; the returned pointer is for looking at it
    // later.
    static Node* child(Node& parent, const std::string& name, const Child& c = {}) {
        auto n = std::make_unique<Node>(name);
        n->rect().pos = kStart;
        n->rect().size = c.size;
        n->rect().scale = {c.scale, c.scale, 1};
        n->set_active(c.active);
        return parent.add_child(std::move(n));
    }
    // The x of every active child, in sibling order.
    static std::vector<float> row(const Node& parent) {
        std::vector<float> out;
        for (auto& c : parent.children())
            if (c->active_self()) out.push_back(c->rect().pos.x);
        return out;
    }

    LayoutGroup* group = nullptr;
};

void expect_rows(const std::vector<float>& got, const std::vector<float>& want) {
    // Stops this helper on a length mismatch, which keeps got[i] in range; the calling test goes
    // on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << i;
}

TEST_F(Layout, PlacesTheActiveChildrenInSiblingOrder) {
    struct Case {
        const char* name;
        bool vertical;
        float spacing;
        // The first number is the left side and the third the top. Along the layout, padding moves
        // the start: -200 + 10 + 25 = -165. Across it, children are centred in what is left, so a
        // top padding of 20 in a row gives y = -10, and a left padding of 20 in a column gives x =
        // 10.
        Padding padding;
        // A zero in either direction leaves the children's own size in that direction.
        CellSize cell;
        std::vector<Child> children;
        std::vector<Placed> placed;  // the start position for an inactive child
    };
    // Fits the inactive children because they are all created 50 x 50; a cell size applied to one
    // of them by mistake would show here.
    const Placed unplaced{kStart.x, kStart.y, 50, 50};
    // Rows in a 400 x 100 bar (left edge -200), columns in a 100 x 400 one (top edge 200).
    const std::vector<Case> cases = {
        {"row from the left edge, centred across",
         false,
         0,
         {},
         {},
         {{}, {}, {}},
         {{-175, 0, 50, 50}, {-125, 0, 50, 50}, {-75, 0, 50, 50}}},
        {"spacing and padding",
         false,
         5,
         {10, 0, 20, 0},
         {},
         {{}, {}, {}},
         {{-165, -10, 50, 50}, {-110, -10, 50, 50}, {-55, -10, 50, 50}}},
        {"an inactive child takes no place",
         false,
         0,
         {},
         {},
         {{}, {{50, 50}, false}, {}},
         {{-175, 0, 50, 50}, unplaced, {-125, 0, 50, 50}}},
        {"own sizes under their scale",
         false,
         10,
         {10, 0, 0, 0},
         {},
         {{{20, 20}}, {{60, 40}, true, 0.5f}, {{40, 10}}},
         {{-180, 0, 20, 20}, {-145, 0, 60, 40}, {-100, 0, 40, 10}}},
        {"cell size sets every placed child's size",
         false,
         0,
         {},
         {80, 60},
         {{{10, 10}}, {{200, 5}}, {{50, 50}, false}},
         {{-160, 0, 80, 60}, {-80, 0, 80, 60}, unplaced}},
        {"a cell width alone keeps the heights",
         false,
         0,
         {},
         {80, 0},
         {{{10, 10}}, {{10, 30}}},
         {{-160, 0, 80, 10}, {-80, 0, 80, 30}}},
        {"column from the top edge",
         true,
         10,
         {20, 0, 10, 0},
         {},
         {{}, {}, {}},
         {{10, 165, 50, 50}, {10, 105, 50, 50}, {10, 45, 50, 50}}},
        {"column of cells with an inactive one",
         true,
         0,
         {},
         {100, 40},
         {{}, {{50, 50}, false}, {}, {}},
         {{0, 180, 100, 40}, unplaced, {0, 140, 100, 40}, {0, 100, 100, 40}}},
        {"no children", false, 0, {}, {}, {}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Node* b = bar(k.vertical ? Vec2{100, 400} : Vec2{400, 100});
        group->vertical = k.vertical;
        group->spacing = k.spacing;
        group->padding = k.padding;
        group->cell_size = k.cell;
        for (std::size_t i = 0; i < k.children.size(); ++i)
            child(*b, "C" + std::to_string(i), k.children[i]);
        frames(1);
        // Inactive children count too, so the indices of placed and of the bar's children match.
        ASSERT_EQ(b->child_count(), k.placed.size());
        for (std::size_t i = 0; i < k.placed.size(); ++i) {
            SCOPED_TRACE(i);
            const RectTransform& r = b->child(static_cast<long long>(i))->rect();
            EXPECT_NEAR(r.pos.x, k.placed[i].x, 1e-4f);
            EXPECT_NEAR(r.pos.y, k.placed[i].y, 1e-4f);
            // The layout sets x and y and leaves the depth as it was.
            EXPECT_EQ(r.pos.z, kStart.z);
            EXPECT_NEAR(r.size.x, k.placed[i].w, 1e-4f);
            EXPECT_NEAR(r.size.y, k.placed[i].h, 1e-4f);
        }
        // From here until the next call to bar, group points into a destroyed node and must not be
        // used.
        b->destroy();
        frames(1);
    }
}

TEST_F(Layout, ClosesUpAndOpensAsChildrenComeGoAndTurn) {
    Node* b = bar({400, 100});
    group->spacing = 10;
    Node* elsewhere = add_root("Elsewhere");
    Node* a = child(*b, "A");
    Node* m = child(*b, "B");
    Node* z = child(*b, "C");
    struct Step {
        const char* what;
        // Captures the test's locals by reference, so it has to run within the test.
        std::function<void()> act;
        std::vector<float> row;  // the x of the bar's active children, in order
    };
    // Children 50 wide, 10 apart, from the left edge at -200: -175, -115, -55, 5.
    const std::vector<Step> steps = {
        {"three children", [] {}, {-175, -115, -55}},
        {"the middle one turned off", [&] { m->set_active(false); }, {-175, -115}},
        {"and on again", [&] { m->set_active(true); }, {-175, -115, -55}},
        {"the first one moved away", [&] { a->set_parent(elsewhere, true); }, {-175, -115}},
        {"it comes back last", [&] { a->set_parent(b, true); }, {-175, -115, -55}},
        {"re-parented where it is: last", [&] { m->set_parent(b, false); }, {-175, -115, -55}},
        {"moved to the front", [&] { m->set_sibling_index(0); }, {-175, -115, -55}},
        {"a new child", [&] { child(*b, "D"); }, {-175, -115, -55, 5}},
        {"one destroyed", [&] { z->destroy(); }, {-175, -115, -55}},
    };
    // Each step works on what the one before it left. The order goes A B C, then B C while A is
    // away, B C A when it returns, C A B after the re-parenting, B C A after the move to the
    // front, B C A D, and finally B A D.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        frames(1);
        expect_rows(row(*b), s.row);
    }
    // With equal widths a row looks the same in whatever order the children stand, so the names
    // and two positions are checked separately.
    std::vector<std::string> order;
    for (auto& n : b->children()) order.push_back(n->name());
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "D"}));
    EXPECT_NEAR(m->rect().pos.x, -175, 1e-4f);
    EXPECT_NEAR(a->rect().pos.x, -115, 1e-4f);
}

TEST_F(Layout, LaysOutWhenTheChildrenChangeAndNotOtherwise) {
    Node* b = bar({400, 100});
    Node* a = child(*b, "A");
    frames(1);
    EXPECT_FALSE(group->is_dirty());
    // A hand-made move stands while the children stay as they are.
    a->rect().pos = {0, 40, 0};
    frames(3);
    // A layout in any of these frames would have put it back at -175.
    EXPECT_EQ(a->rect().pos.x, 0);
    // A change below a child is not a change of the bar's children.
    child(*a, "Inner")->set_active(false);
    frames(1);
    EXPECT_EQ(a->rect().pos.x, 0);

    // Asked for at once, before the frame ends.
    Node* d = child(*b, "D");
    // Adding a child marks the group at once, without waiting for a frame.
    EXPECT_TRUE(group->is_dirty());
    // Runs the waiting layout now. It also overrides the hand-made move: A returns from 0, 40 to
    // -175, 0.
    world().apply_layouts();
    EXPECT_FALSE(group->is_dirty());
    EXPECT_NEAR(a->rect().pos.x, -175, 1e-4f);
    EXPECT_NEAR(d->rect().pos.x, -125, 1e-4f);
    EXPECT_NEAR(a->rect().pos.y, 0, 1e-4f);

    // A field changed by code asks for its layout.
    group->spacing = 20;
    // Needed because spacing is a plain field and the children have not changed. The second child
    // then moves to -200 + 50 + 20 + 25 = -105.
    group->mark_dirty();
    frames(1);
    EXPECT_NEAR(d->rect().pos.x, -105, 1e-4f);
}

TEST_F(Layout, AnInactiveBarStillFollowsItsChildren) {
    Node* b = bar({400, 100});
    b->set_active(false);
    Node* a = child(*b, "A");
    Node* d = child(*b, "D");
    frames(1);
    EXPECT_NEAR(d->rect().pos.x, -125, 1e-4f);
    // With the first child off, the second takes its place at -175, although the bar itself is
    // still inactive.
    a->set_active(false);
    frames(1);
    EXPECT_NEAR(d->rect().pos.x, -175, 1e-4f);
}

TEST_F(Layout, ABarBuiltOutsideTheWorldIsLaidOutOnceItIsIn) {
    auto b = std::make_unique<Node>("Bar");
    b->rect().size = {400, 100};
    b->add_component<LayoutGroup>()->vertical = true;
    Node* a = child(*b, "A");
    Node* d = child(*b, "D");
    // Moving the owning pointer does not move the nodes, so a and d stay valid.
    world().add_root(std::move(b));
    frames(1);
    // The bar is 100 high, so its top edge is at 50 and the centres fall at 25 and -25.
    EXPECT_NEAR(a->rect().pos.y, 25, 1e-4f);
    EXPECT_NEAR(d->rect().pos.y, -25, 1e-4f);
}

}  // namespace
}  // namespace rt::test
