#pragma once
// Clicks with a delayed effect and no puzzle logic. Each sequence belongs to the behaviour's
// own node: deactivated before the wait ends, the rest does not run.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/node.h"

namespace game {

// Shows or hides a node list 0.5 s after a click; can make its own button vanish at once.
class WaitOpen : public rt::Behaviour {
public:
    std::vector<rt::Ref<rt::Node>> open;

    void OnMyButton(bool istrue);
    // Turns its own image transparent and stops its own button taking clicks.
    void ChangeColor();

    static void describe(rt::ClassInfo<WaitOpen>& c);

private:
    rt::Sequence mywaitopen(bool istrue);
};

// Activates one node 0.2 s after a click.
class WaitPS6 : public rt::Behaviour {
public:
    rt::Ref<rt::Node> OpenList;  // a single node, despite its name

    void onCLick();

    static void describe(rt::ClassInfo<WaitPS6>& c);

private:
    rt::Sequence waitopen();
};

// Activates one node `waittime` seconds after a click.
class waitOPenlist : public rt::Behaviour {
public:
    float waittime = 0;
    rt::Ref<rt::Node> waitlist;

    void OnClick();

    static void describe(rt::ClassInfo<waitOPenlist>& c);

private:
    rt::Sequence mywaitfun();
};

// Plays cue 32 at once; 0.5 s later cuts the cue source and plays cue 31.
class buttonsechange : public rt::Behaviour {
public:
    void Onbt();

    static void describe(rt::ClassInfo<buttonsechange>& c);

private:
    rt::Sequence waitse();
};

}  // namespace game
