#pragma once
// Buttons that show or hide configured nodes by the markers that are active, swap two nodes or
// choose between two callback lists. They keep nothing of their own: what they read and what
// they change are active flags.

#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace game {

// Onbtn copies istrue's active flag to obj.
class jugetrue3 : public rt::Behaviour {
public:
    rt::Ref<rt::Node> istrue;
    rt::Ref<rt::Node> obj;

    void Onbtn();

    static void describe(rt::ClassInfo<jugetrue3>& c);
};

// Shows Open while istrue is active.
class trueopen : public rt::Behaviour {
public:
    rt::Ref<rt::Node> istrue;
    rt::Ref<rt::Node> Open;

    void Onbtn();

    static void describe(rt::ClassInfo<trueopen>& c);
};

// With every marker active, Onbtn plays cue 29, then shows every node of open.
class jugeOPen : public rt::Behaviour {
public:
    NodeList istrue;
    NodeList open;

    void Onbtn();

    static void describe(rt::ClassInfo<jugeOPen>& c);
};

// Hides Close while any marker is active and shows it otherwise (an empty list has none
// active).
class backtwo : public rt::Behaviour {
public:
    NodeList Close;
    NodeList istrue;

    void ONbuttoncl();
    // True when at least one marker is active; JugeTrue, unlike it, needs all.
    bool jugeTrue() const;

    static void describe(rt::ClassInfo<backtwo>& c);
};

// Hides Close while the marker is active and shows it otherwise.
class BACKscp : public rt::Behaviour {
public:
    NodeList Close;
    rt::Ref<rt::Node> istrue;

    void ONbuttoncl();

    static void describe(rt::ClassInfo<BACKscp>& c);
};

// Shows one of three stage lists by three markers: myguotrue alone shows guotrue; with
// mygicetrue guoicetrue; with all three guoicefalse. Any other marker state changes nothing.
class Onmyback : public rt::Behaviour {
public:
    NodeList guotrue;
    NodeList guoicetrue;
    NodeList guoicefalse;
    rt::Ref<rt::Node> myguotrue;
    rt::Ref<rt::Node> mygicetrue;
    rt::Ref<rt::Node> endtrue;

    void onbtn();
    void allfalse(const NodeList& gameObjects);
    void alltrue(const NodeList& gameObjects);

    static void describe(rt::ClassInfo<Onmyback>& c);
};

// Runs myinitemevent while initem11 is active, myouttemevent otherwise.
class changeChoice : public rt::Behaviour {
public:
    rt::CallbackList myinitemevent;
    rt::CallbackList myouttemevent;
    rt::Ref<rt::Node> initem11;

    void Onbtn();

    static void describe(rt::ClassInfo<changeChoice>& c);
};

// Its own button swaps a and b, then runs even. It hooks the button on first activation, after
// the save the level appended earlier, so the next click saves the swap.
class changestate : public rt::Behaviour {
public:
    rt::Ref<rt::Node> a;
    rt::Ref<rt::Node> b;
    rt::CallbackList even;

    void on_first_activation() override;

    void Onbtn();

    static void describe(rt::ClassInfo<changestate>& c);
};

// Hides mats4 while mats3 is active.
class jugemats3active : public rt::Behaviour {
public:
    rt::Ref<rt::Node> mats3;
    rt::Ref<rt::Node> mats4;

    void OnbackButtonClick();

    static void describe(rt::ClassInfo<jugemats3active>& c);
};

}  // namespace game
