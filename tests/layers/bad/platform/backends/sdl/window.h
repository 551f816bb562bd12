#pragma once
#include <SDL.h>

#include "audio/cue.h"
#include "platform/a.h"
#include "platform/backends/common/view.h"
#include "platform/backends/web/page.h"
