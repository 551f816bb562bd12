#pragma once
#include <SDL.h>
#include <emscripten/html5.h>

#include "platform/backends/common/view.h"
#include "platform/backends/sdl/window.h"
#include "platform/b.h"
