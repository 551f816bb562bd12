#include "game/register_game.h"

#include "audio/register_audio.h"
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
    register_puzzles(registry);
    register_ui(registry);
}

}  // namespace game
