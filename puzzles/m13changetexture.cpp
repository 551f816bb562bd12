/*
 * Steps tiles through a ring of pictures and starts the success sequence once the first four tiles
 * show their own pictures and the markers hold. The same list rule guards loading and tapping, and
 * a tap changes a tile only after its index and every list have been checked. The counters run one
 * step ahead of what the tiles show.
 */
#include "puzzles/m13changetexture.h"

#include "inventory/field_checks.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "puzzles/field_rules.h"
#include "puzzles/node_steps.h"
#include "puzzles/pattern_lint.h"

namespace game {

namespace {

constexpr int kPictures = 4;

// The counters must match the tiles exactly, not just reach four, because a tap uses one index for
// both lists.
Fault tiles_fault(const m13changetexture& m) {
    return first_fault(
        {too_short(m.RawimageList.size(), kPictures, "RawimageList"),
         too_short(m.TextureList.size(), kPictures, "TextureList"),
         one_each(m.Mynub.size(), m.RawimageList.size(), "Mynub", "counters", "tiles")});
}

}  // namespace

void m13changetexture::describe(rt::ClassInfo<m13changetexture>& c) {
    c.field("RawimageList", &m13changetexture::RawimageList)
        .field("Mynub", &m13changetexture::Mynub)
        .field("TextureList", &m13changetexture::TextureList)
        .field("Open", &m13changetexture::Open)
        .field("Close", &m13changetexture::Close)
        .field("TrueList", &m13changetexture::TrueList)
        .handler("Onbtn", &m13changetexture::Onbtn)
        .handler("Onsuccess", &m13changetexture::Onsuccess)
        .handler("Onback", &m13changetexture::Onback)
        .validate(tiles_fault)
        .lint(lint_picture_tiles);
}

void m13changetexture::Onbtn(int nub) {
    refuse(tiles_fault(*this));
    // Called for its check alone: a negative index must be caught before the casts below turn it
    // into a huge one.
    element(RawimageList, nub, "RawimageList");
    auto tiles = need_all(RawimageList, "RawimageList");
    need_all(TrueList, "TrueList");
    rt::Image& tile = *tiles[static_cast<std::size_t>(nub)];
    int& counter = Mynub[static_cast<std::size_t>(nub)];
    // A counter the scene started outside the ring shows the first picture.
    int shown = counter >= 0 && counter < kPictures ? counter : 0;
    tile.node()->set_active(true);
    tile.set_texture(TextureList[static_cast<std::size_t>(shown)]);
    // A counter of 3 shows picture 3 and wraps to 0; a stray 7 shows picture 0 and becomes 1.
    counter = shown + 1 < kPictures ? shown + 1 : 0;
    // Compares the pictures themselves, since a counter already names the next one. Tiles past the
    // fourth can be tapped but are not judged.
    for (std::size_t k = 0; k < kPictures; ++k)
        if (tiles[k]->texture() != TextureList[k]) return;
    Onsuccess();
}

void m13changetexture::Onsuccess() {
    if (MyPassWordTool::JugeTrue(TrueList))
        start_sequence(own_success(world_ref(), 0.2, Open, Close, 5), "Waitsuccess");
}

void m13changetexture::Onback() {
    // The loop below counts by Mynub but indexes the tiles, so there must be a tile for each
    // counter.
    need_size(RawimageList.size(), Mynub.size(), "RawimageList");
    auto tiles = need_all(RawimageList, "RawimageList");
    for (std::size_t i = 0; i < Mynub.size(); ++i) {
        tiles[i]->node()->set_active(false);
        Mynub[i] = 0;
    }
}

}  // namespace game
