/*
 * Measures and draws text with the page's font and caches the results, so the script is asked once
 * per code point and size. advance() and line_height() give metrics for layout, glyph() the place
 * of a drawn glyph in a texture. All three clamp the size before asking the page, but only the
 * metrics are scaled back up to the size asked for.
 */
#include "platform/backends/web/web_font.h"

#include <emscripten.h>

namespace rt {

namespace {

EM_JS(float, font_advance, (int code_point, int size),
      { return EscapeWeb.advance(code_point, size); });
EM_JS(float, font_line_height, (int size), { return EscapeWeb.lineHeight(size); });
EM_JS(void, font_glyph, (int code_point, int size, float* out),
      { EscapeWeb.glyph(code_point, size, out); });

// Sizes outside this range are clamped: huge glyphs only waste memory.
constexpr int kMinSize = 1;
constexpr int kMaxSize = 1024;

int clamp_size(int size) {
    return size < kMinSize ? kMinSize : size > kMaxSize ? kMaxSize : size;
}

// Sizes past the clamp scale the clamped metrics.
float scaled(float measured, int font_size) {
    // For size 2048 the page measures at 1024, and an advance of 600 becomes 600 * 2048 / 1024 =
    // 1200. Sizes within the range come back unchanged.
    return measured * static_cast<float>(font_size) / static_cast<float>(clamp_size(font_size));
}

}  // namespace

float WebFont::advance(char32_t code_point, int font_size) const {
    // Also keeps negative sizes, which would widen badly, out of the cache key.
    if (font_size <= 0) return 0;
    auto key =
        (static_cast<std::uint64_t>(code_point) << 32) | static_cast<std::uint32_t>(font_size);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    float out =
        scaled(font_advance(static_cast<int>(code_point), clamp_size(font_size)), font_size);
    advances_.emplace(key, out);
    return out;
}

float WebFont::line_height(int font_size) const {
    if (font_size <= 0) return 0;
    if (auto it = line_heights_.find(font_size); it != line_heights_.end()) return it->second;
    float out = scaled(font_line_height(clamp_size(font_size)), font_size);
    line_heights_.emplace(font_size, out);
    return out;
}

const WebFont::Glyph& WebFont::glyph(char32_t code_point, int pixel_size) {
    pixel_size = clamp_size(pixel_size);
    auto key = std::make_pair(code_point, pixel_size);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // The entry exists before anything is drawn, so a newline is cached as an empty glyph with
    // texture 0. References into a std::map stay valid as other glyphs are added.
    Glyph& g = glyphs_[key];
    if (code_point == U'\n') return g;
    // The script fills in texture, width, height, u0, v0, u1, v1, in this order.
    float out[7] = {};
    font_glyph(static_cast<int>(code_point), pixel_size, out);
    g.texture = static_cast<int>(out[0]);
    g.width = static_cast<int>(out[1]);
    g.height = static_cast<int>(out[2]);
    g.u0 = out[3], g.v0 = out[4], g.u1 = out[5], g.v1 = out[6];
    return g;
}

}  // namespace rt
