#pragma once

#include "platform/class_info.h"
#include "platform/components/runtime_component.h"
#include "platform/math.h"

namespace rt {

class Texture;

// The picture whose texture the game's saved state records. Its colour tints it: r, g, b and a
// (opacity), each 0 to 1.
class Image final : public RuntimeComponent<Image, "Image"> {
public:
    Texture* texture() const { return texture_; }
    void set_texture(Texture* texture) {
        if (texture == texture_) return;
        texture_ = texture;
        // Moves the state revision on as well as noting the view, because the texture is part of
        // the saved state; the colour below notes the view alone.
        note_state_change();
    }
    const Color& color() const { return color_; }
    void set_color(Color color) {
        if (color == color_) return;
        color_ = color;
        note_view_change();
    }

    static void describe(ClassInfo<Image>& c);

private:
    Texture* texture_ = nullptr;
    Color color_;
};

// A decorative picture: icons, backgrounds. Tinted as an Image is.
class SpriteImage final : public RuntimeComponent<SpriteImage, "SpriteImage"> {
public:
    Texture* sprite() const { return sprite_; }
    void set_sprite(Texture* sprite) {
        if (sprite == sprite_) return;
        sprite_ = sprite;
        note_view_change();
    }
    const Color& color() const { return color_; }
    void set_color(Color color) {
        if (color == color_) return;
        color_ = color;
        note_view_change();
    }

    static void describe(ClassInfo<SpriteImage>& c);

private:
    Texture* sprite_ = nullptr;
    Color color_;
};

}  // namespace rt
