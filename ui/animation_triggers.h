#pragma once
// Buttons and activations that start animation clips the scenes carry.

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace rt {
class AnimationPlayer;
}

namespace game {

// Plays "endstart" on its own node's animation player when its button is clicked.
class PlayAnimition : public rt::Behaviour {
public:
    // On first activation its own node's player replaces it, if the node has one.
    rt::Ref<rt::AnimationPlayer> myanimator;

    void on_first_activation() override;
    void OnbuttonClick();

    static void describe(rt::ClassInfo<PlayAnimition>& c);
};

// Shows obj, plays "changeTransparency" on anim and hides obj 5.5 s later, each time its node
// becomes active and on every call.
class playChangeTran : public rt::Behaviour {
public:
    rt::Ref<rt::AnimationPlayer> anim;
    rt::Ref<rt::Node> obj;

    void on_activate() override;
    void playchangetran();

    static void describe(rt::ClassInfo<playChangeTran>& c);

private:
    rt::Sequence waitanimtion();
};

// A button handler without effect.
class Playanmi : public rt::Behaviour {
public:
    rt::Ref<rt::Node> game;  // read by nothing

    void onbtn() {}

    static void describe(rt::ClassInfo<Playanmi>& c);
};

}  // namespace game
