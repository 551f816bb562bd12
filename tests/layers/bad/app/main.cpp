#include <SDL.h>

#include "persistence/keys.h"
#include "platform/backends/sdl/window.h"
#include <emscripten.h>

#include "platform/backends/common/view.h"
#include "platform/backends/web/page.h"
