/*
 * Steps one image through a list of textures, a click at a time, with the image's own texture as
 * the only record of the position. The last picture is tested for before the step, so with three
 * pictures the second click brings up the third and the third click reveals the node.
 */
#include "puzzles/changeImage.h"

#include <algorithm>

#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/field_rules.h"
#include "puzzles/pattern_lint.h"

namespace game {

namespace {

Fault pictures_fault(const changeImage& c) {
    return too_short(c.Changetexture.size(), 1, "Changetexture");
}

}  // namespace

void changeImage::describe(rt::ClassInfo<changeImage>& c) {
    c.field("Changetexture", &changeImage::Changetexture)
        .field("changetag", &changeImage::changetag)
        .field("mytrue", &changeImage::mytrue)
        .handler("Onbut", &changeImage::Onbut)
        .handler("Onback", &changeImage::Onback)
        .validate(pictures_fault)
        .lint(lint_stepper);
}

void changeImage::Onbut() {
    refuse(pictures_fault(*this));
    rt::Image& tag = need(changetag, "changetag");
    rt::Node& revealed = need(mytrue, "mytrue");
    if (tag.texture() == Changetexture.back()) revealed.set_active(true);
    // find stops at the first match, so each texture has to be listed once: with A, B, A, C the
    // second A leads back to B and C is never shown.
    auto at = std::find(Changetexture.begin(), Changetexture.end(), tag.texture());
    if (at != Changetexture.end() && std::next(at) != Changetexture.end())
        tag.set_texture(*std::next(at));
}

void changeImage::Onback() {
    // front() needs an entry, so an empty list has to throw first.
    refuse(pictures_fault(*this));
    need(changetag, "changetag").set_texture(Changetexture.front());
}

}  // namespace game
