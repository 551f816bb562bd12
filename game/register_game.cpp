/*
 * Fills one registry, owned by the caller, by passing it in turn to the registration functions of
 * seven modules: audio, inventory, persistence, ads, flow, puzzles and ui.
 */
#include "game/register_game.h"

#include "ads/register_ads.h"
#include "audio/register_audio.h"
#include "flow/register_flow.h"
#include "inventory/register_inventory.h"
#include "persistence/register_persistence.h"
#include "platform/registry.h"
#include "puzzles/register_puzzles.h"
#include "ui/register_ui.h"

namespace game {

void register_game(rt::Registry& registry) {
    register_audio(registry);
    register_inventory(registry);
    register_persistence(registry);
    register_ads(registry);
    register_flow(registry);
    register_puzzles(registry);
    register_ui(registry);
}

}  // namespace game
