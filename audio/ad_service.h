#pragma once
// The ad service as the layers below ads/ reach it: the sound manager's loading cover and the
// settings panel ask it for interstitials. The live ad service (admobdemo) registers itself.

#include <string_view>

#include "platform/behaviour.h"

namespace game {

class AdService : public rt::Behaviour {
public:
    // The live ad service; empty while the game has none.
    static rt::Ref<AdService> live;

    virtual void ShowInterstitial() = 0;
    // The cover has closed: the interstitial is destroyed and nothing wants or reports it.
    virtual void release_interstitial() = 0;
    // An interstitial has opened since the last release.
    virtual bool interstitial_opened() const = 0;
    // An interstitial or video of ours was shown and has not closed: the app going to the
    // background now is the ad's doing, not the player's.
    virtual bool has_ad_in_front() const = 0;
};

// Asks the live ad service for an interstitial; without one, `asker` logs one line naming
// `step` and nothing else happens.
void show_interstitial(const rt::Behaviour& asker, std::string_view step);

}  // namespace game
