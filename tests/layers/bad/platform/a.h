#pragma once
#include <vector>

#include "platform/backends/sdl/window.h"
#include "platform/b.h"
