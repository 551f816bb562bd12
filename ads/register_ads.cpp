/*
 * Registers three classes with the runtime's registry in one call, each under a string equal to
 * its C++ name.
 */
#include "ads/register_ads.h"

#include "ads/LoadingText.h"
#include "ads/NetworkErrorWindow.h"
#include "ads/admobdemo.h"
#include "platform/registry.h"

namespace game {

void register_ads(rt::Registry& registry) {
    registry.add<admobdemo>("admobdemo");
    registry.add<NetworkErrorWindow>("NetworkErrorWindow");
    registry.add<LoadingText>("LoadingText");
}

}  // namespace game
