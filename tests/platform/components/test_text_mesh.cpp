// Label geometry: one quad per character, line breaks included; rebuilds and mesh modifiers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/components/animation_player.h"
#include "platform/components/text.h"
#include "platform/node.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Moves every vertex one unit to the right.
class ShiftX : public Component, public MeshModifier {
public:
    std::string type_name() const override { return "ShiftX"; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<ShiftX>(*this); }
    void modify_mesh(TextMesh& mesh) override {
        // Counted so a test can compare it with the label's rebuild_count.
        ++calls;
        // Changes the four corners of each quad; the six-vertex stream is not touched here.
        for (auto& v : mesh.quads()) v.pos.x += 1;
    }
    int calls = 0;
};

class TextMeshTest : public WorldTest {
protected:
    Text* label(const std::string& name, const std::string& text) {
        auto* t = add_root(name)->add_component<Text>();
        t->set_text(text);
        return t;
    }
};

TEST_F(TextMeshTest, SixStreamVerticesPerCharacterLineBreaksIncluded) {
    struct Case {
        const char* text;
        std::size_t quads;
    };
    // Characters are counted, not bytes: the last text is three bytes long, but its first two form
    // one UTF-8 character, which gives 2 quads. A line break gets a quad like any other character.
    const std::vector<Case> cases = {
        {"", 0}, {"a", 1}, {"ab\ncd", 5}, {"\n\n", 2}, {"\xc3\xa9!", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Text* t = label("Label", c.text);
        // No frame has run, so asking for the mesh is what builds it.
        const TextMesh& mesh = t->mesh();
        EXPECT_EQ(mesh.quad_count(), c.quads);
        EXPECT_EQ(mesh.quads().size(), 4 * c.quads);
        EXPECT_EQ(mesh.stream().size(), 6 * c.quads);
    }
}

TEST_F(TextMeshTest, StreamRepeatsTheCornersOfTwoTriangles) {
    // The reference stays good after this statement because the label belongs to a node in the
    // world.
    const TextMesh& mesh = label("Label", "ab\ncd")->mesh();
    auto stream = mesh.stream();
    ASSERT_EQ(stream.size(), 30u);
    // Two triangles, 0 1 2 and 2 3 0, share the diagonal between corners 0 and 2.
    const int corners[6] = {0, 1, 2, 2, 3, 0};
    for (std::size_t q = 0; q < 5; ++q)
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(stream[q * 6 + k].pos, mesh.quads()[q * 4 + corners[k]].pos);
    // 'c' starts the second line at the left edge, below 'a'.
    EXPECT_EQ(mesh.quads()[3 * 4].pos.x, 0);
    // The line break holds quad 2, so 'c' is quad 3 and its corners start at index 12.
    EXPECT_LT(mesh.quads()[3 * 4].pos.y, mesh.quads()[0].pos.y);
}

TEST_F(TextMeshTest, RebuiltOnlyWhenTheTextChanges) {
    Text* t = label("Label", "door");
    frames(3);
    // The frames have already built the mesh, so this call must return it without a second
    // rebuild.
    t->mesh();
    EXPECT_EQ(t->rebuild_count(), 1);

    // Setting an equal text does not mark the mesh as changed.
    t->set_text("door");
    frames(2);
    EXPECT_EQ(t->rebuild_count(), 1);

    t->set_text("open");
    frames(2);
    t->mesh();
    EXPECT_EQ(t->rebuild_count(), 2);
    EXPECT_EQ(t->mesh().quad_count(), 4u);
}

TEST_F(TextMeshTest, EveryModifierOnTheNodeGetsTheMeshAtEachRebuild) {
    Text* plain = label("Plain", "ab");
    Text* shifted = label("Shifted", "ab");
    // The modifiers are added before the first rebuild; otherwise their call counts would lag
    // behind rebuild_count.
    auto* first = shifted->node()->add_component<ShiftX>();
    auto* second = shifted->node()->add_component<ShiftX>();

    for (const std::string text : {"ab", "xyz\n"}) {
        SCOPED_TRACE(text);
        plain->set_text(text);
        shifted->set_text(text);
        world().frame(0.02);
        const auto& want = plain->mesh().quads();
        const auto& got = shifted->mesh().quads();
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Two modifiers add one unit each. The offset is still 2 in the second round, which
            // shows that a rebuild starts from fresh positions and not from those already shifted.
            EXPECT_FLOAT_EQ(got[i].pos.x, want[i].pos.x + 2);
            EXPECT_FLOAT_EQ(got[i].pos.y, want[i].pos.y);
        }
        EXPECT_EQ(first->calls, shifted->rebuild_count());
        EXPECT_EQ(second->calls, shifted->rebuild_count());
    }
}

TEST_F(TextMeshTest, TheAnimationStageLaysOutChangedActiveLabelsOnly) {
    Text* shown = label("Shown", "a");
    Text* hidden = label("Hidden", "a");
    hidden->node()->set_active(false);
    world().frame(0.02);
    EXPECT_EQ(shown->rebuild_count(), 1);
    EXPECT_EQ(hidden->rebuild_count(), 0);

    shown->set_text("b");
    hidden->set_text("b");
    frames(2);
    EXPECT_EQ(shown->rebuild_count(), 2);
    EXPECT_EQ(hidden->rebuild_count(), 0);
    // The change is remembered while the label is hidden; the work is put off, not dropped.
    EXPECT_TRUE(hidden->is_mesh_dirty());

    hidden->node()->set_active(true);
    world().frame(0.02);
    // One rebuild covers both texts set while it was hidden.
    EXPECT_EQ(hidden->rebuild_count(), 1);
    EXPECT_FALSE(hidden->is_mesh_dirty());
    EXPECT_EQ(hidden->mesh().quad_count(), 1u);
}

TEST_F(TextMeshTest, ALabelChangedByAnAnimationEventIsLaidOutInTheSameFrame) {
    // Before the player in tree order.
    Text* caption = label("Caption", "shut");
    auto* player = add_root("Door")->add_component<AnimationPlayer>();
    AnimationClip clip;
    clip.name = "open";
    // Falls inside the first 0.02 s frame after play, so a single frame is enough to fire it.
    clip.events.push_back({0.01f, {}});
    clip.events.back().call.append_call(caption, [caption] { caption->set_text("open"); });
    player->clips.push_back(std::move(clip));
    // Gets the rebuild for "shut" out of the way, so the next one can only come from the event.
    world().frame(0.02);
    EXPECT_EQ(caption->rebuild_count(), 1);

    player->play("open");
    world().frame(0.02);
    EXPECT_EQ(caption->text(), "open");
    // The caption is rebuilt after the player has fired its event, though it comes earlier in the
    // tree. If each node were animated and laid out in one pass, the caption would already have
    // been passed and would stay dirty until the next frame.
    EXPECT_EQ(caption->rebuild_count(), 2);
    EXPECT_FALSE(caption->is_mesh_dirty());
}

}  // namespace
}  // namespace rt::test
