/*
 * Checks the listed scenes against the preference store on each activation and feeds that one
 * result to both node groups and the completion's start_scene, while the lint reports lists that
 * cannot work.
 */
#include "flow/GameOver.h"

#include "flow/LevelGame.h"
#include "flow/Scense.h"
#include "persistence/levels_done.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace game {

void GameOver::describe(rt::ClassInfo<GameOver>& c) {
    c.field("levels", &GameOver::levels)
        .field("over", &GameOver::over)
        .field("more", &GameOver::more)
        .field("ending", &GameOver::ending)
        .field("home", &GameOver::home)
        .lint([](const GameOver& g, rt::LintContext& ctx) {
            if (g.ending && !g.home)
                ctx.error("home",
                          "is not set: after the last level the completion leaves by "
                          "its own way on");
            if (g.levels.empty())
                ctx.warning("levels", "is empty: every card says the game is over");
            for (std::size_t k = 0; k < g.levels.size(); ++k)
                if (ctx.game().build_index(g.levels[k]) < 0)
                    ctx.error(rt::LintContext::entry("levels", k),
                              "\"" + g.levels[k] + "\" is not a scene of game.json: the game " +
                                  "never ends");
        });
}

void GameOver::on_activate() {
    rt::World& world = world_ref();
    const std::string& own = world.scene().name;
    bool all = true;
    // The card's own scene needs no stored mark: with levels a and b and the card in b, only a is
    // looked up. Without preferences another level counts as unfinished; an empty list leaves the
    // result true.
    for (const std::string& level : levels)
        if (level != own && !(world.has_prefs() && is_level_done(world.prefs(), level)))
            all = false;
    for (auto& n : over)
        if (n) n->set_active(all);
    for (auto& n : more)
        if (n) n->set_active(!all);
    // While levels remain, ending keeps whatever start_scene it already had.
    if (all && ending && home) ending->start_scene = home;
}

}  // namespace game
