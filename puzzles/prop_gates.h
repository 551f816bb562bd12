#pragma once
// Two gates that mirror each other, for the props "Props1_1" and "Props1_3": each accepts one
// of them (cue 38, the prop used up) and only shows that the other was tried, until its onback.
// Both react only while their m18true marker is active.

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/node.h"

namespace game {

// Accepts "Props1_3".
class m33juge : public rt::Behaviour {
public:
    rt::Ref<rt::Node> itm;
    rt::Ref<rt::Node> item1obj;  // shown while "Props1_1" was tried
    rt::Ref<rt::Node> item3obj;  // shown once "Props1_3" is accepted
    rt::Ref<rt::Node> item3back;
    rt::Ref<rt::Node> truegameobj;
    rt::Ref<rt::Node> ture33;  // keeps item3back through onback
    rt::Ref<rt::Node> myactive;
    rt::Ref<rt::Node> m18true;

    void Onbutc();
    void onback();

    static void describe(rt::ClassInfo<m33juge>& c);
};

// Accepts "Props1_1".
class my31juge : public rt::Behaviour {
public:
    rt::Ref<rt::Node> myactive;
    rt::Ref<rt::Node> itm;
    rt::Ref<rt::Node> item1obj;  // shown once "Props1_1" is accepted
    rt::Ref<rt::Node> item3obj;  // shown while "Props1_3" was tried
    rt::Ref<rt::Node> m18true;
    rt::Ref<rt::Node> mytruegameobj;

    void Onbutc();
    void onback();

    static void describe(rt::ClassInfo<my31juge>& c);
};

}  // namespace game
