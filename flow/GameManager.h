#pragma once
// Keeps the build index of the active scene. It survives scene loads; later copies remove
// themselves.

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class GameManager : public rt::Behaviour {
public:
    // The one live instance of `world`.
    static rt::Ref<GameManager>& instance(rt::World& world);

    // The build index of the active scene, as of the last frame.
    int SceneNum = 0;
    int LevelNum = 0;

    void on_create() override;
    void on_frame() override;

    static void describe(rt::ClassInfo<GameManager>& c);
};

}  // namespace game
