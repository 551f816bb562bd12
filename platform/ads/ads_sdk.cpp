/*
 * Builds default values: a request without keywords, and the banner size.
 */
#include "platform/ads/ads_sdk.h"

namespace rt::ads {

AdRequest default_request() {
    return AdRequest{};
}

AdSize AdSize::banner() {
    return AdSize{320, 50};
}

}  // namespace rt::ads
