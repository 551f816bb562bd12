/*
 * Enters the flow behaviours in the registry, each under a string spelled like its class; the
 * string is passed separately from the type, so renaming a class does not by itself change the
 * name it is registered under.
 */
#include "flow/register_flow.h"

#include "flow/GameManager.h"
#include "flow/GameOver.h"
#include "flow/HintGuide.h"
#include "flow/HintWords.h"
#include "flow/LevelGame.h"
#include "flow/LevelSelect.h"
#include "flow/Scense.h"
#include "flow/animt.h"
#include "flow/start.h"
#include "platform/registry.h"

namespace game {

void register_flow(rt::Registry& registry) {
    registry.add<start>("start");
    registry.add<GameManager>("GameManager");
    registry.add<Scense>("Scense");
    registry.add<LevelGame>("LevelGame");
    registry.add<animt>("animt");
    registry.add<LevelSelect>("LevelSelect");
    registry.add<GameOver>("GameOver");
    registry.add<HintGuide>("HintGuide");
    registry.add<HintWords>("HintWords");
}

}  // namespace game
