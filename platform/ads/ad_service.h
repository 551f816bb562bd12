#pragma once
// The game's ad service as the layers below it reach it: the sound manager's loading cover and
// the settings panel ask it for interstitials. The live one (the game's admobdemo) registers
// itself in its world.

#include "platform/behaviour.h"
#include "platform/object.h"

namespace rt {
class World;
}

namespace rt::ads {

class AdService : public Behaviour {
public:
    // The live ad service of `world`; empty while it has none.
    static Ref<AdService>& live(World& world);

    virtual void ShowInterstitial() = 0;
    // The cover has closed: the interstitial is destroyed and nothing wants or reports it.
    virtual void release_interstitial() = 0;
    // An interstitial has opened since the last release.
    virtual bool interstitial_opened() const = 0;
    // An interstitial or video of ours was shown and has not closed: the app going to the
    // background now is the ad's doing, not the player's.
    virtual bool has_ad_in_front() const = 0;
};

}  // namespace rt::ads
