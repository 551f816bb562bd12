/*
 * Makes the puzzle components known to the runtime by adding each type to the registry under a
 * string name. It is one flat run of calls with no condition and no state of its own. Every type
 * named here needs its full definition, which is why the puzzle headers are included above. A new
 * component therefore takes both an include and a line in the function.
 */
#include "puzzles/register_puzzles.h"

#include "platform/registry.h"
#include "puzzles/Arrow_password.h"
#include "puzzles/BoxPassword.h"
#include "puzzles/EndPassWord.h"
#include "puzzles/IchangeImage.h"
#include "puzzles/JugeRLContrel.h"
#include "puzzles/Letter_pass.h"
#include "puzzles/LockPass.h"
#include "puzzles/M43control.h"
#include "puzzles/Matrix_password.h"
#include "puzzles/MyPassword.h"
#include "puzzles/Password.h"
#include "puzzles/Password_lock.h"
#include "puzzles/changeImage.h"
#include "puzzles/judges.h"
#include "puzzles/key_codes.h"
#include "puzzles/m13changetexture.h"
#include "puzzles/m24get.h"
#include "puzzles/my13color.h"
#include "puzzles/my17clockchange.h"
#include "puzzles/my17open.h"
#include "puzzles/my30control.h"
#include "puzzles/my31cont.h"
#include "puzzles/my31control.h"
#include "puzzles/my35controll.h"
#include "puzzles/picture_frames.h"
#include "puzzles/prop_gates.h"
#include "puzzles/puzzle_tool.h"
#include "puzzles/state_gates.h"
#include "puzzles/wait_clicks.h"

namespace game {

// The compiler does not compare a type with the string beside it, so a mismatched pair would still
// build. Take care with near twins such as my31cont and my31control, or jugetrue, jugetrue1 and
// jugetrue3.
void register_puzzles(rt::Registry& registry) {
    registry.add<MyPassWordTool>("MyPassWordTool");
    registry.add<WaitOpen>("WaitOpen");
    registry.add<WaitPS6>("WaitPS6");
    registry.add<waitOPenlist>("waitOPenlist");
    registry.add<buttonsechange>("buttonsechange");
    registry.add<Arrow_password>("Arrow_password");
    registry.add<Letter_pass>("Letter_pass");
    registry.add<Password>("Password");
    registry.add<Password_lock>("Password_lock");
    registry.add<Matrix_password>("Matrix_password");
    registry.add<BoxPassword>("BoxPassword");
    registry.add<LockPass>("LockPass");
    registry.add<EndPassWord>("EndPassWord");
    registry.add<my30control>("my30control");
    registry.add<my31cont>("my31cont");
    registry.add<my35controll>("my35controll");
    registry.add<MyPassword>("MyPassword");
    registry.add<ColorButtonPassWord>("ColorButtonPassWord");
    registry.add<RLButtonIStrue>("RLButtonIStrue");
    registry.add<my13color>("my13color");
    registry.add<M43control>("M43control");
    registry.add<my17open>("my17open");
    registry.add<my17clockchange>("my17clockchange");
    registry.add<my31control>("my31control");
    registry.add<m13changetexture>("m13changetexture");
    registry.add<m24get>("m24get");
    // PictureFrames itself has no entry: its answer() is pure virtual, so only the classes that
    // supply an answer can be created.
    registry.add<m40control>("m40control");
    registry.add<U28change>("U28change");
    registry.add<IchangeImage>("IchangeImage");
    registry.add<changeImage>("changeImage");
    registry.add<JugeRLContrel>("JugeRLContrel");
    // The two prop gates are separate types with no shared base, so each one needs its own entry.
    registry.add<m33juge>("m33juge");
    registry.add<my31juge>("my31juge");
    registry.add<jugetrue>("jugetrue");
    registry.add<jugetrue1>("jugetrue1");
    registry.add<jugetrue3>("jugetrue3");
    registry.add<trueopen>("trueopen");
    registry.add<jugeOPen>("jugeOPen");
    registry.add<backtwo>("backtwo");
    registry.add<BACKscp>("BACKscp");
    registry.add<Onmyback>("Onmyback");
    registry.add<changeChoice>("changeChoice");
    registry.add<changestate>("changestate");
    registry.add<jugemats3active>("jugemats3active");
}

}  // namespace game
