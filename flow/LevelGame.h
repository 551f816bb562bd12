#pragma once
// Level completion: the congratulation, the loading cover, an interstitial, and the way out
// through the level's transition once the interstitial has opened or the player presses the
// cover's back button.

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/animation_player.h"
#include "platform/components/audio_source.h"

namespace game {

class Scense;

class LevelGame : public rt::Behaviour {
public:
    rt::Ref<rt::AnimationPlayer> anim;
    rt::Ref<rt::AnimationPlayer> Congratulations;
    rt::Ref<Scense> start_scene;
    rt::Ref<rt::AudioSource> Music;

    void on_frame() override;
    void on_destroy() override;

    void Onlevel();
    // Leaves the level as completed. Gb hooks it to the cover's back button.
    void OnGameover();
    // Leaves the level without completing it.
    void OnBacks();

    static void describe(rt::ClassInfo<LevelGame>& c);

private:
    rt::Sequence Gb();
    // Unhooks the back button, starts the transition, raises the progress mirror by one and
    // plays the clip.
    void leave(const char* step);
    void unhook_back();

    // Gb has put the cover up and not yet shown its back button.
    bool cover_raised_ = false;
};

// Plays `clip` on `player`. If it is missing, `b` logs one line and nothing else happens.
void play_clip(const rt::Behaviour& b, const char* step, const rt::Ref<rt::AnimationPlayer>& player,
               const char* clip);

}  // namespace game
