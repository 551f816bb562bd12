/*
 * Hands a link to the system through SDL; a failure is logged and not returned.
 */
#include "platform/backends/sdl/sdl_services.h"

#include <SDL.h>

namespace rt {

void SdlBrowser::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        SDL_Log("cannot open \"%s\": %s", url.c_str(), SDL_GetError());
}

}  // namespace rt
