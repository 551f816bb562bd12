#pragma once
#include <emscripten.h>

#include "platform/b.h"
