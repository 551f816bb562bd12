#pragma once
#include <SDL.h>

#include "app/main.cpp"
#include "net/socket.h"
