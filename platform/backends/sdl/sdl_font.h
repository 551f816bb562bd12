#pragma once
// A TrueType font through SDL2_ttf: glyph advances for the runtime's text layout, and white
// glyph textures, one per code point and pixel size, for the renderer to tint.

#include <cstdint>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/components/text.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace rt {

class SdlFont : public FontMetrics {
public:
    // The file is opened at each size on first use; is_open() tells whether it can be.
    explicit SdlFont(std::filesystem::path file);
    ~SdlFont() override;
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    bool is_open() const { return open_; }
    const std::filesystem::path& file() const { return file_; }

    float advance(char32_t code_point, int font_size) const override;
    float line_height(int font_size) const override;

    struct Glyph {
        SDL_Texture* texture = nullptr;  // null for a glyph with nothing to draw
        int width = 0;
        int height = 0;
    };
    // The glyph rendered white at a pixel size, cached until the font goes.
    const Glyph& glyph(SDL_Renderer* renderer, char32_t code_point, int pixel_size);
    // Drops the glyph textures, e.g. before their renderer goes.
    void release_glyphs();

private:
    TTF_Font* at(int size) const;

    std::filesystem::path file_;
    bool library_ = false;
    bool open_ = false;
    mutable std::map<int, TTF_Font*> sizes_;
    // Advances by code point and size: labels are laid out and drawn from them.
    mutable std::unordered_map<std::uint64_t, float> advances_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
};

}  // namespace rt
