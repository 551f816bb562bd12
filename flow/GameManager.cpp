/*
 * Claims the world's GameManager slot on creation, then polls the scene's build index each frame,
 * so SceneNum can lag behind a scene change until the next on_frame.
 */
#include "flow/GameManager.h"

#include "audio/behaviour_tools.h"
#include "platform/lint/lint_context.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace game {

rt::Ref<GameManager>& GameManager::instance(rt::World& world) {
    return world.slot<rt::Live<GameManager>>().ref;
}

void GameManager::describe(rt::ClassInfo<GameManager>& c) {
    c.field("SceneNum", &GameManager::SceneNum)
        .field("LevelNum", &GameManager::LevelNum)
        .lint([](const GameManager&, rt::LintContext& ctx) { ctx.check_kept_root(); });
}

void GameManager::on_create() {
    claim_instance(instance(world_ref()), *this);
}

// LevelNum is left alone; only SceneNum follows the scene.
void GameManager::on_frame() {
    int index = world_ref().scene().build_index;
    if (SceneNum != index) SceneNum = index;
}

}  // namespace game
