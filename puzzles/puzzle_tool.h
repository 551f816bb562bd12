#pragma once
// The puzzle tool: the success sequence every solved puzzle hands its Open and Close lists to,
// and the two marker tests. Puzzles reach it through Instance(world) each time they need it:
//
//   if (MyPassWordTool::JugeTrue(istrue))
//       MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, 5);
//
// A marker node records a fact in its own active flag; the tests read that flag, not whether
// the node shows through its parents.

#include <vector>

#include "inventory/success_sequence.h"
#include "platform/class_info.h"
#include "platform/node.h"
#include "puzzles/MyManger.h"

namespace game {

class MyPassWordTool : public MyManger<MyPassWordTool> {
public:
    // Starts the success sequence on the tool's own node and returns at once. 0.2 s later it
    // activates every node of Open, then deactivates every node of close (a node in both ends
    // inactive), cuts the cue source and plays cue nub. It copies the lists, so a node gone by
    // then is skipped. Every call starts a sequence of its own.
    void MywaitSuccess(NodeList Open, NodeList close, int nub);
    // The same; the sequence runs on the tool's node in either case, never on the puzzle's.
    void Waitsuccess(NodeList Open, NodeList close, int nub);

    // True when every node's own active flag is set, and for an empty list.
    static bool JugeTrue(const NodeList& gameobj);
    // True when no node's own active flag is set, and for an empty list.
    static bool Jugefalse(const NodeList& gameobj);

    static void describe(rt::ClassInfo<MyPassWordTool>& c);
};

}  // namespace game
