#include "puzzles/register_puzzles.h"

#include "platform/registry.h"
#include "puzzles/Arrow_password.h"
#include "puzzles/BoxPassword.h"
#include "puzzles/EndPassWord.h"
#include "puzzles/Letter_pass.h"
#include "puzzles/LockPass.h"
#include "puzzles/Matrix_password.h"
#include "puzzles/MyPassword.h"
#include "puzzles/Password.h"
#include "puzzles/Password_lock.h"
#include "puzzles/my30control.h"
#include "puzzles/my31cont.h"
#include "puzzles/my35controll.h"
#include "puzzles/puzzle_tool.h"
#include "puzzles/wait_clicks.h"

namespace game {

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
}

}  // namespace game
