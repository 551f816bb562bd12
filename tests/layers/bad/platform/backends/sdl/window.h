#pragma once
#include <SDL.h>

#include "audio/cue.h"
#include "platform/a.h"
