#pragma once
// A scene transition: the target scene loads in the background from the first activation and is
// held back; a press plays the transition clip "gd_s" and releases it 1 s later.

#include <memory>
#include <string>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/animation_player.h"

namespace rt {
class AsyncLoad;
}

namespace game {

class Scense : public rt::Behaviour {
public:
    // The level number OnLevel raises the progress mirror to.
    int a = 0;
    rt::Ref<rt::AnimationPlayer> anim;
    // The target scene's name.
    std::string scene;

    void on_first_activation() override;

    void OnPlay();
    void Onback();
    void OnLevel();
    void lef(int m);

    static void describe(rt::ClassInfo<Scense>& c);

private:
    // The clip, then the switch 1 s later, timed by the sequence `name` ("Anim", "back").
    void leave(const char* handler, const char* name);
    // The held background load, begun now when no first activation began it; false, with one
    // line ending in `outcome`, when the target cannot be loaded.
    bool hold_target(const char* step, const char* outcome);
    rt::Sequence loadScene();
    static rt::Sequence release_later(rt::Ref<Scense> self, std::shared_ptr<rt::AsyncLoad> load);

    std::shared_ptr<rt::AsyncLoad> async;
};

}  // namespace game
