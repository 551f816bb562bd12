#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace rt {

class Texture;

// The picture whose texture the game's saved state records.
class Image final : public Component {
public:
    static std::string static_type_name() { return "Image"; }
    std::string type_name() const override { return static_type_name(); }
    static const void* tag() {
        static const char t = 0;
        return &t;
    }
    const void* class_tag() const override { return tag(); }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Image>(*this); }

    Texture* texture() const { return texture_; }
    void set_texture(Texture* texture) { texture_ = texture; }
    const Color& color() const { return color_; }
    void set_color(Color color) { color_ = color; }

private:
    Texture* texture_ = nullptr;
    Color color_;
};

// A decorative picture: icons, backgrounds.
class SpriteImage final : public Component {
public:
    static std::string static_type_name() { return "SpriteImage"; }
    std::string type_name() const override { return static_type_name(); }
    static const void* tag() {
        static const char t = 0;
        return &t;
    }
    const void* class_tag() const override { return tag(); }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<SpriteImage>(*this);
    }

    Texture* sprite() const { return sprite_; }
    void set_sprite(Texture* sprite) { sprite_ = sprite; }
    const Color& color() const { return color_; }
    void set_color(Color color) { color_ = color; }

private:
    Texture* sprite_ = nullptr;
    Color color_;
};

}  // namespace rt
