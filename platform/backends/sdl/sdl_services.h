#pragma once
// The system browser through SDL_OpenURL. The runtime only hands it http and https links.

#include "platform/services.h"

namespace rt {

class SdlBrowser : public Browser {
public:
    void open(const std::string& url) override;
};

}  // namespace rt
