/*
 * Writes error lines and guards clip playing. play_clip goes through has_clip, which tests the
 * player before the clip and reports the first fault, so a false result is already logged and
 * callers need no message of their own.
 */
#include "ui/ui_support.h"

#include "platform/behaviour.h"
#include "platform/components/animation_player.h"
#include "platform/node.h"

namespace game {

void report_error(const rt::Behaviour& by, const std::string& what) {
    // A behaviour without a node is reported under "?", so that the report does not dereference
    // null.
    std::string where = by.node() ? by.node()->path() : std::string("?");
    by.log_error(where + ": " + by.type_name() + ": " + what);
}

bool has_clip(const rt::Behaviour& by, const rt::AnimationPlayer* player, const std::string& clip,
              const std::string& field) {
    if (!player) {
        report_error(by, "no animation player in " + field + " to play \"" + clip + "\"");
        return false;
    }
    if (!player->find(clip)) {
        std::string where = player->node() ? player->node()->path() : std::string("?");
        report_error(by, "the animation player on " + where + " has no clip \"" + clip + "\"");
        return false;
    }
    return true;
}

bool play_clip(const rt::Behaviour& by, rt::AnimationPlayer* player, const std::string& clip,
               const std::string& field) {
    if (!has_clip(by, player, clip, field)) return false;
    player->play(clip);
    return true;
}

}  // namespace game
