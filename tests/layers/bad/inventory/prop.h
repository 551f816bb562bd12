#pragma once
#include "audio/cue.h"
