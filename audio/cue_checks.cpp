/*
 * Finds the sound manager that will serve a scene at run time and tests configured cue numbers
 * against its clip list.
 */
#include "audio/cue_checks.h"

#include "audio/Volume.h"
#include "platform/lint/lint_context.h"

namespace game {

const Volume* live_sound_manager(const rt::LintContext& ctx) {
    // The first scene's manager wins even if this scene has one, because the later copy destroys
    // its own node.
    if (const rt::LintScene* first = ctx.scene_named(ctx.game().first_scene))
        if (auto managers = ctx.find_all<Volume>(first); !managers.empty()) return managers[0];
    auto own = ctx.find_all<Volume>();
    return own.empty() ? nullptr : own[0];
}

void check_cue(rt::LintContext& ctx, std::string_view field, long long cue) {
    const Volume* player = live_sound_manager(ctx);
    if (!player) {
        ctx.error(field,
                  "plays cue " + std::to_string(cue) +
                      ", and neither the first scene nor this one holds a Volume to play it");
        return;
    }
    // With 46 clips, cues 0 to 45 pass, while -1 and 46 are reported.
    if (cue >= 0 && static_cast<std::size_t>(cue) < player->oun.size()) return;
    ctx.error(field, "cue " + std::to_string(cue) + " is outside Volume.oun of " +
                         player->node()->path() + ", which holds " +
                         std::to_string(player->oun.size()) + " clips");
}

}  // namespace game
