#pragma once
#include <SDL_mixer.h>

#include "platform/a.h"
