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
    // Plays the clip, then switches 1 s later; the sequence `name` ("Anim", "back") times it.
    void leave(const char* handler, const char* name);
    // Holds the background load, and begins it now if no first activation did. When the target
    // cannot load, logs one line ending in `outcome` and returns false.
    bool hold_target(const char* step, const char* outcome);
    rt::Sequence loadScene();
    static rt::Sequence release_later(rt::Ref<Scense> self, std::shared_ptr<rt::AsyncLoad> load);

    std::shared_ptr<rt::AsyncLoad> async;
};

}  // namespace game
