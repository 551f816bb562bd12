#include <SDL.h>

#include "persistence/keys.h"
#include "platform/backends/sdl/window.h"
