/*
 * Drives the canvas scaler, the text tool and the letter spacing through a small headless world
 * and checks exact numbers. Most tests load a scene from JSON, set a screen size or a text, run
 * frames and read the node back. The spacing tests instead hand a mesh they built to the
 * component, and the line test calls a plain function without a world. The error count is part of
 * the result: bad input must log exactly as often as stated, and tolerated input not at all.
 */
#include "game_fixture.h"

#include "platform/components/text.h"
#include "ui/MyCanvas.h"
#include "ui/TextSpacing.h"

namespace {

class CanvasAndText : public testing_game::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        start();
    }
};

struct ScreenCase {
    float w, h;
    float scale;
};

// The scales are compared with EXPECT_EQ, so the last bit counts: width times base, over height,
// over ratio, in float. Regrouping the product or computing in double can round differently and
// fail.
TEST_F(CanvasAndText, CanvasScaleIsComputedInFloatInThePartsOrder) {
    load(R"({"nodes": [{"name": "UI", "id": "ui", "components": [{"type": "Canvas"},
                                                              {"type": "MyCanvas"}]}]})");
    // The base is 10 / 1080 and the ratio 16 / 9. Screens at least that wide keep the base; 1440 x
    // 1080 is narrower, so it gets 1.3333 / 1.7778 = 0.75 of it.
    const float base = 0.009259259f, ratio = 1.7777778f;
    const ScreenCase cases[] = {
        {1920, 1080, base},
        {2340, 1080, base},
        {1440, 1080, (1440.f * base / 1080.f) / ratio},
        {1080, 1920, (1080.f * base / 1920.f) / ratio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        world_->set_screen_size({c.w, c.h});
        frames(1);
        const rt::Vec3& s = node("ui").rect().scale;
        EXPECT_EQ(s.x, c.scale);
        EXPECT_EQ(s.y, c.scale);
        EXPECT_EQ(s.z, c.scale);
    }
    // Guards the table itself: the narrow case must stay near three quarters of the base, within
    // float rounding.
    EXPECT_FLOAT_EQ(cases[2].scale, 0.75f * base);
}

TEST_F(CanvasAndText, TheSameScreenFrameAfterFrameMovesNothingSeen) {
    load(R"({"nodes": [{"name": "UI", "id": "ui", "components": [{"type": "Canvas"},
                                                              {"type": "MyCanvas"}]}]})");
    world_->set_screen_size({1440, 1080});
    frames(1);
    // Taken after the first frame, which is the one that applies the new screen size.
    auto revision = world_->view_revision();
    auto changes = world_->view_changes().size();
    frames(3);
    EXPECT_EQ(world_->view_revision(), revision);
    EXPECT_EQ(world_->view_changes().size(), changes);
    world_->set_screen_size({1920, 1080});
    frames(1);
    EXPECT_GT(world_->view_changes().size(), changes) << "a new shape scales the canvas";
}

TEST_F(CanvasAndText, AScreenWithNoAreaLeavesTheScale) {
    load(R"({"nodes": [{"name": "UI", "id": "ui", "components": [{"type": "Canvas"},
                                                              {"type": "MyCanvas"}]}]})");
    world_->set_screen_size({1440, 1080});
    frames(1);
    const rt::Vec3 before = node("ui").rect().scale;
    for (rt::Vec2 screen : {rt::Vec2{0, 1080}, rt::Vec2{1920, 0}, rt::Vec2{0, 0}}) {
        world_->set_screen_size(screen);
        frames(1);
        // Called directly as well, because a frame might skip the scaling; a zero side must not
        // reach the scale as a division by zero.
        node("ui").component<game::MyCanvas>().CanvasAdaptive();
        EXPECT_EQ(node("ui").rect().scale, before);
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(CanvasAndText, TextToolLaysTheLabelOutOnlyWhenItsTextChanges) {
    // In the raw string JSON turns the doubled backslash into one, so the label starts with a
    // backslash and an n as two characters; the tool makes them a line break.
    load(R"({"nodes": [{"name": "Note", "id": "note", "components": [
        {"type": "Text", "text": "a\\nb"}, {"type": "TextTool"}]}]})");
    auto& label = node("note").component<rt::Text>();
    EXPECT_EQ(label.text(), "a\nb");
    int rebuilds = label.rebuild_count();
    frames(20);
    EXPECT_EQ(label.rebuild_count(), rebuilds);
    label.set_text("c\\nd");
    frames(1);
    EXPECT_EQ(label.text(), "c\nd");
    // Both texts of that frame are laid out once, in its animation stage.
    EXPECT_EQ(label.rebuild_count(), rebuilds + 1);
    frames(20);
    EXPECT_EQ(label.rebuild_count(), rebuilds + 1);
}

// Ranges count six stream vertices per character, and the last index is inclusive.
struct LinesCase {
    std::u32string text;
    std::vector<std::pair<int, int>> ranges;  // first and last stream vertex of each line
};

// In "ab\ncd" the first line owns a, b and the break, 3 * 6 = 18 vertices, 0 to 17; the last owns
// two characters, 18 to 29. A text of one line still counts one extra character, so "abc" ends at
// 23. An empty last line ends one before its start, which gives a count of 0.
TEST(TextLines, EveryLineButTheLastOwnsItsBreakAndTheFirstAlwaysOneMore) {
    const LinesCase cases[] = {
        {U"abc", {{0, 23}}},
        {U"", {{0, 5}}},
        {U"ab\ncd", {{0, 17}, {18, 29}}},
        {U"a\n\nb", {{0, 11}, {12, 17}, {18, 23}}},
        {U"ab\n", {{0, 17}, {18, 17}}},
        {U"\u00e9\nab", {{0, 11}, {12, 23}}},
    };
    for (const auto& c : cases) {
        auto lines = game::text_lines(c.text);
        ASSERT_EQ(lines.size(), c.ranges.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines[i].StartVertexIndex(), c.ranges[i].first);
            EXPECT_EQ(lines[i].EndVertexIndex(), c.ranges[i].second);
            EXPECT_EQ(lines[i].VertexCount(), c.ranges[i].second - c.ranges[i].first + 1);
        }
    }
}

TEST_F(CanvasAndText, SpacingWithoutALabelLogsAndLeavesTheMesh) {
    load(R"({"nodes": [{"name": "Bare", "id": "bare", "components": [{"type": "TextSpacing"}]}]})");
    rt::TextMesh mesh;
    mesh.quads().assign(4, rt::MeshVertex{{3, 4, 0}, {}, {}});
    auto before = mesh.quads();
    node("bare").component<game::TextSpacing>().modify_mesh(mesh);
    EXPECT_EQ(mesh.quads().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(mesh.quads()[i].pos, before[i].pos);
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(world_->log().contains("Missing Text component"));
}

TEST_F(CanvasAndText, SpacingSkipsCharactersTheMeshDoesNotHave) {
    load(R"({"nodes": [{"name": "L", "id": "l", "components": [
        {"type": "Text", "text": "abcd"}, {"type": "TextSpacing", "_textSpacing": 2}]}]})");
    // Two quads where the text has four characters.
    rt::TextMesh mesh;
    // The corners of a quad share one point, as only the shift in x is checked: quad 0 stays at 0
    // and quad 1 goes from 10 to 10 + 2 = 12.
    for (int q = 0; q < 2; ++q)
        for (int corner = 0; corner < 4; ++corner)
            mesh.quads().push_back({{static_cast<float>(10 * q), 0, 0}, {}, {}});
    node("l").component<game::TextSpacing>().modify_mesh(mesh);
    ASSERT_EQ(mesh.quad_count(), 2u);
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(mesh.quads()[corner].pos.x, 0);
        EXPECT_EQ(mesh.quads()[4 + corner].pos.x, 12);
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
