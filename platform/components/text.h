#pragma once
// A text label. It makes one quad per character, line breaks included, and hands them to every
// mesh modifier on its node at each rebuild (a new text or layout).

#include <string>
#include <vector>

#include "platform/class_info.h"
#include "platform/components/runtime_component.h"
#include "platform/math.h"

namespace rt {

struct MeshVertex {
    Vec3 pos;
    Vec2 uv;
    Color color;
};

// Four corners per character quad: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
class TextMesh {
public:
    std::vector<MeshVertex>& quads() { return quads_; }
    const std::vector<MeshVertex>& quads() const { return quads_; }
    std::size_t quad_count() const { return quads_.size() / 4; }
    // The triangle stream: six vertices per quad, corners 0, 1, 2, 2, 3, 0.
    std::vector<MeshVertex> stream() const;
    // Writes a vertex of the quad list; indices outside it are ignored.
    void set_vertex(std::size_t quad_index, const MeshVertex& v);
    void clear() { quads_.clear(); }

private:
    std::vector<MeshVertex> quads_;
};

// Implemented by components that reshape a label's geometry (letter spacing and the like).
class MeshModifier {
public:
    virtual ~MeshModifier() = default;
    virtual void modify_mesh(TextMesh& mesh) = 0;
};

// Glyph advances for layout; a front end with real fonts supplies its own.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Advance of one UTF-8 code point at a font size, in label units.
    virtual float advance(char32_t code_point, int font_size) const = 0;
    virtual float line_height(int font_size) const = 0;
};

class MonospaceMetrics : public FontMetrics {
public:
    float advance(char32_t, int font_size) const override { return 0.6f * font_size; }
    float line_height(int font_size) const override { return 1.2f * font_size; }
};

class Text final : public RuntimeComponent<Text, "Text"> {
public:
    const std::string& text() const { return text_; }
    // A text past limits::kLabelBytes is cut there, with an error line.
    void set_text(std::string text);
    // The size of the text last given when it was cut, else 0.
    std::size_t cut_from() const { return cut_from_; }
    // In the node's units, as its rect is.
    int font_size() const { return font_size_; }
    void set_font_size(int size);
    // r, g, b and a (opacity) from 0 to 1.
    const Color& color() const { return color_; }
    void set_color(Color color) {
        if (color == color_) return;
        color_ = color;
        note_view_change();
    }

    // The current geometry, rebuilt first when something changed.
    const TextMesh& mesh();
    // The text's code points, one per quad of the mesh, as of its last rebuild.
    const std::u32string& code_points() const { return code_points_; }
    // The mesh is rebuilt in the next animation stage (or when asked for, if sooner).
    void mark_mesh_dirty();
    bool is_mesh_dirty() const { return mesh_dirty_; }
    void rebuild_mesh();
    // Number of rebuilds so far, for tests.
    int rebuild_count() const { return rebuilds_; }

    void on_activate() override;

    static void describe(ClassInfo<Text>& c);

private:
    void queue_rebuild();

    std::string text_;
    int font_size_ = 40;
    Color color_{0, 0, 0, 1};
    TextMesh mesh_;
    std::u32string code_points_;
    bool mesh_dirty_ = true;
    int rebuilds_ = 0;
    std::size_t cut_from_ = 0;
};

// Splits UTF-8 into code points; bad bytes become U+FFFD one byte at a time.
std::u32string decode_utf8(const std::string& text);

}  // namespace rt
