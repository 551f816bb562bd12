#include "platform/components/image.h"

#include "platform/registry.h"

namespace rt {

// Through the setters, so that a change is noted: a picture in the saved state, a tint in the view.
void Image::describe(ClassInfo<Image>& c) {
    c.property(
         "texture", [](const Image& i) { return i.texture(); },
         [](Image& i, Texture* t) { i.set_texture(t); })
        .property(
            "color", [](const Image& i) { return i.color(); },
            [](Image& i, Color v) { i.set_color(v); })
        .handler("SetTexture", &Image::set_texture)
        .handler("SetColor", &Image::set_color);
}

void SpriteImage::describe(ClassInfo<SpriteImage>& c) {
    c.property(
         "sprite", [](const SpriteImage& i) { return i.sprite(); },
         [](SpriteImage& i, Texture* t) { i.set_sprite(t); })
        .property(
            "color", [](const SpriteImage& i) { return i.color(); },
            [](SpriteImage& i, Color v) { i.set_color(v); });
}

}  // namespace rt
