#pragma once
// The level-cleared celebration: confetti and cue 11, an interstitial 3 s later, and the
// congratulation 2 s after the interstitial has opened.

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class animt : public rt::Behaviour {
public:
    rt::Ref<rt::Node> Congratulations;
    rt::Ref<rt::Node> Confetti;

    void on_frame() override;

    void OnAnim();
    // Straight back to the title scene, with no transition.
    void OnBack();
    void Onea();

    static void describe(rt::ClassInfo<animt>& c);

private:
    rt::Sequence back();
    rt::Sequence Anim();
};

}  // namespace game
