#pragma once
// The notice a front end shows over the game while its files cannot be saved: a strip along the
// top edge with the world's words. It takes no press: the game under it plays on.

#include <string>

#include "platform/math.h"

namespace rt {

class PixelPainter;

// Nothing for an empty text.
void draw_save_notice(PixelPainter& painter, Vec2 window, const std::string& text);

}  // namespace rt
