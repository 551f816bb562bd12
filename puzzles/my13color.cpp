/*
 * Cycles tiles through four colours and starts the shared success steps when the first four show
 * their targets and the markers hold. A tap finds every image it needs before it changes anything,
 * advances the stored state, tints the tile from it, and then judges by the tints on screen. A
 * reset changes the tints but not the states, so the two may differ until the next tap.
 */
#include "puzzles/my13color.h"

#include "inventory/field_checks.h"
#include "platform/components/image.h"
#include "platform/registry.h"
#include "puzzles/field_rules.h"
#include "puzzles/pattern_lint.h"

namespace game {

namespace {

Fault tiles_fault(const my13color& m) {
    return first_fault({too_short(m.MyImage.size(), 4, "MyImage"),
                        one_each(m.Mynub.size(), m.MyImage.size(), "Mynub", "states", "tiles")});
}

std::string tile_field(std::size_t i) {
    return "MyImage[" + std::to_string(i) + "]";
}

// True when the four components differ by less than float noise.
bool same_colour(const rt::Color& a, const rt::Color& b) {
    // The limit applies to the squared distance, so colours match within about 0.00001. One step
    // of an 8-bit channel, about 0.004, is already a different colour.
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

void my13color::describe(rt::ClassInfo<my13color>& c) {
    c.field("Open", &my13color::Open)
        .field("Close", &my13color::Close)
        .field("MyImage", &my13color::MyImage)
        .field("Mynub", &my13color::Mynub)
        .field("TrueList", &my13color::TrueList)
        .handler("Onbt", &my13color::Onbt)
        .handler("Onsuccess", &my13color::Onsuccess)
        .handler("Onback", &my13color::Onback)
        .validate(tiles_fault)
        .lint(lint_colour_tiles);
}

void my13color::Onbt(int nub) {
    refuse(tiles_fault(*this));
    element(MyImage, nub, "MyImage");
    std::array<rt::Image*, 4> judged{};
    for (std::size_t i = 0; i < judged.size(); ++i)
        judged[i] = &component_of<rt::Image>(MyImage[i], tile_field(i));
    // Looked up apart from the judged four, because the tapped tile may be a fifth or later one.
    auto& tile = component_of<rt::Image>(MyImage[static_cast<std::size_t>(nub)],
                                         tile_field(static_cast<std::size_t>(nub)));
    need_all(TrueList, "TrueList");
    // A reference, so the step is stored in Mynub: 2 becomes 3, while 3, -1 and 7 all become 0.
    // The result is within 0 to 3 and can index the colours below.
    int& state = Mynub[static_cast<std::size_t>(nub)];
    // Wraps on reaching or passing the count, whatever state the scene started it at.
    state = state >= -1 && state < 3 ? state + 1 : 0;
    tile.node()->set_active(true);
    tile.set_color(kStateColours[static_cast<std::size_t>(state)]);
    // Tints are compared rather than states: after Onback a tile is white and matches no target,
    // though its state is kept.
    for (std::size_t i = 0; i < judged.size(); ++i)
        if (!same_colour(judged[i]->color(), kTargetColours[i])) return;
    Onsuccess();
}

void my13color::Onsuccess() {
    if (MyPassWordTool::JugeTrue(TrueList))
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, 5);
}

void my13color::Onback() {
    // All images are found first, so a tile without one stops the reset before the first tile is
    // hidden.
    std::vector<rt::Image*> tiles;
    for (std::size_t i = 0; i < MyImage.size(); ++i)
        tiles.push_back(&component_of<rt::Image>(MyImage[i], tile_field(i)));
    for (rt::Image* tile : tiles) {
        tile->node()->set_active(false);
        tile->set_color({1, 1, 1, 1});
    }
}

}  // namespace game
