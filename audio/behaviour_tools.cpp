/*
 * Formats the error lines that behaviours log, and passes interstitial requests to the world's
 * live ad service or logs such a line instead.
 */
#include "audio/behaviour_tools.h"

#include <string>

#include "platform/ads/ad_service.h"

namespace game {

void report(const rt::Behaviour& b, std::string_view step, std::string_view what) {
    // A behaviour without a node gets "?" as its path, so the line still names class and step.
    std::string line = b.node() ? b.node()->path() : std::string("?");
    line += ": " + b.type_name() + "." + std::string(step) + ": " + std::string(what);
    b.log_error(std::move(line));
}

void show_interstitial(const rt::Behaviour& asker, std::string_view step) {
    if (rt::ads::AdService* ads = rt::ads::AdService::live(asker.world_ref()).get())
        return ads->ShowInterstitial();
    report(asker, step, "no ad service; the interstitial is skipped");
}

}  // namespace game
