/*
 * Steps picture wheels forward or back by switching one face off and its neighbour on, then checks
 * whether the truelist nodes are right and starts the success if so. Both buttons share turn, and
 * Onbk brings wheels back to their first face. The length rules applied when the class is
 * validated are applied again before a handler indexes the lists.
 */
#include "puzzles/IchangeImage.h"

#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/field_rules.h"
#include "puzzles/pattern_lint.h"

namespace game {

namespace {

constexpr std::size_t kFaces = 4;
// Onbk indexes this many wheels directly, so wheels_fault demands at least as many.
constexpr std::size_t kResetWheels = 3;

std::string wheel_field(std::size_t i) {
    return "Mtexture[" + std::to_string(i) + "].thistexture";
}

Fault wheel_fault(const IchangeImage::Mytexture& wheel, std::size_t i) {
    return too_short(wheel.thistexture.size(), kFaces, wheel_field(i));
}

Fault wheels_fault(const IchangeImage& m) {
    // Reports the first fault only, the number of wheels before the faces of any one; nullopt
    // means all are long enough.
    if (Fault f = too_short(m.Mtexture.size(), kResetWheels, "Mtexture")) return f;
    for (std::size_t i = 0; i < m.Mtexture.size(); ++i)
        if (Fault f = wheel_fault(m.Mtexture[i], i)) return f;
    return std::nullopt;
}

}  // namespace

void IchangeImage::Mytexture::describe(rt::RecordInfo<Mytexture>& r) {
    r.name("IchangeImage.Mytexture").field("thistexture", &Mytexture::thistexture);
}

void IchangeImage::describe(rt::ClassInfo<IchangeImage>& c) {
    c.field("Mtexture", &IchangeImage::Mtexture)
        .field("Mimage", &IchangeImage::Mimage)
        .field("truelist", &IchangeImage::truelist)
        .field("Open", &IchangeImage::Open)
        .field("close", &IchangeImage::close)
        .handler("Onaddbt", &IchangeImage::Onaddbt)
        .handler("Onbt", &IchangeImage::Onbt)
        .handler("Onsuccess", &IchangeImage::Onsuccess)
        .handler("Onbk", &IchangeImage::Onbk)
        .validate(wheels_fault)
        .lint(lint_face_wheels);
}

void IchangeImage::Onaddbt(int nub) {
    turn(nub, true);
}

void IchangeImage::Onbt(int nub) {
    turn(nub, false);
}

void IchangeImage::turn(int nub, bool forward) {
    Mytexture& wheel = element(Mtexture, nub, "Mtexture");
    std::size_t w = static_cast<std::size_t>(nub);
    // Must come before the loop: the next index can be as high as 3, so four faces have to exist.
    refuse(wheel_fault(wheel, w));
    auto faces = need_all(wheel.thistexture, wheel_field(w));
    need_all(truelist, "truelist");
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (!faces[i]->active_self()) continue;
        // Wraps at both ends: forward from face 3 leads to 0, back from face 0 leads to 3. Testing
        // i > 0 first keeps the unsigned index from going below zero.
        std::size_t next = forward ? (i < kFaces - 1 ? i + 1 : 0) : (i > 0 ? i - 1 : kFaces - 1);
        faces[i]->set_active(false);
        faces[next]->set_active(true);
        // Without this, a forward turn would meet the face it has just switched on and carry it
        // further.
        break;
    }
    Onsuccess();
}

// Also a handler of its own, so the check can be made without turning a wheel.
void IchangeImage::Onsuccess() {
    if (MyPassWordTool::JugeTrue(truelist))
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, close, 5);
}

void IchangeImage::Onbk() {
    refuse(wheels_fault(*this));
    // All faces are gathered before the first one is switched, so the lookups are over when the
    // wheels begin to change.
    std::vector<std::vector<rt::Node*>> wheels;
    for (std::size_t w = 0; w < kResetWheels; ++w)
        wheels.push_back(need_all(Mtexture[w].thistexture, wheel_field(w)));
    for (auto& faces : wheels)
        for (std::size_t i = 0; i < kFaces; ++i) faces[i]->set_active(false);
    // All four faces are off by now, so each of these wheels shows face 0 alone among them.
    for (auto& faces : wheels) faces[0]->set_active(true);
}

}  // namespace game
