/*
 * Holds the reference to the live ad service and forwards interstitial requests to it, logging
 * when there is none.
 */
#include "audio/ad_service.h"

#include "audio/behaviour_tools.h"

namespace game {

rt::Ref<AdService> AdService::live;

void show_interstitial(const rt::Behaviour& asker, std::string_view step) {
    if (AdService* ads = AdService::live.get()) return ads->ShowInterstitial();
    report(asker, step, "no ad service; the interstitial is skipped");
}

}  // namespace game
