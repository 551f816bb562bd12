#include "platform/ads/ad_service.h"

#include "platform/world.h"

namespace rt::ads {

namespace {

struct LiveAdService {
    Ref<AdService> live;
};

}  // namespace

Ref<AdService>& AdService::live(World& world) {
    return world.slot<LiveAdService>().live;
}

}  // namespace rt::ads
