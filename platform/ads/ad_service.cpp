/*
 * Hands out the world's own ad service reference, open to reassignment.
 */
#include "platform/ads/ad_service.h"

#include "platform/world.h"

namespace rt::ads {

Ref<AdService>& AdService::live(World& world) {
    return world.slot<Live<AdService>>().ref;
}

}  // namespace rt::ads
