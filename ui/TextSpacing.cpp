/*
 * Moves the characters of a label sideways after its layout, line by line. The text is cut into
 * ranges of six stream vertices per character, and each character shifts by its index in its line
 * times the spacing. Ranges are counted from the text alone, so they fit the mesh only while each
 * code point, line breaks included, has one quad there.
 */
#include "ui/TextSpacing.h"

#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void TextSpacing::describe(rt::ClassInfo<TextSpacing>& c) {
    c.field("_textSpacing", &TextSpacing::_textSpacing)
        .lint([](const TextSpacing&, rt::LintContext& ctx) {
            ctx.need_own<rt::Text>("it spaces the letters of its node's label");
        });
}

std::vector<Line> text_lines(const std::u32string& text) {
    std::vector<int> lengths{0};
    for (char32_t c : text) {
        if (c == U'\n')
            lengths.push_back(0);
        else
            ++lengths.back();
    }
    std::vector<Line> lines;
    lines.reserve(lengths.size());
    std::size_t last = lengths.size() - 1;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        int start = i == 0 ? 0 : lines.back().EndVertexIndex() + 1;
        bool owns_break = i == 0 || i < last;
        lines.emplace_back(start, lengths[i] + (owns_break ? 1 : 0));
    }
    return lines;
}

void TextSpacing::modify_mesh(rt::TextMesh& mesh) {
    if (!is_active() || mesh.quads().empty()) return;
    auto* label = node()->get_component<rt::Text>();
    if (!label) return log_error("Missing Text component");
    const std::vector<rt::MeshVertex> stream = mesh.stream();
    const int count = static_cast<int>(stream.size());
    for (const Line& line : text_lines(rt::decode_utf8(label->text()))) {
        int start = line.StartVertexIndex();
        // The first character of a line stays where it is.
        for (int j = start + 6; j <= line.EndVertexIndex() && j < count; ++j) {
            // With start 18 and spacing 2, vertex 31 gives k = 2 and moves by 4; it is corner 1 of
            // quad 5, so mesh vertex 21 is written.
            int k = (j - start) / 6;
            rt::MeshVertex v = stream[j];
            v.pos.x += _textSpacing * static_cast<float>(k);
            // Stream corners 0, 1, 2, 2, 3, 0: the fourth and sixth repeat the third and first.
            int corner = j % 6;
            std::size_t quad = static_cast<std::size_t>(j / 6) * 4;
            if (corner <= 2)
                mesh.set_vertex(quad + corner, v);
            else if (corner == 4)
                mesh.set_vertex(quad + 3, v);
        }
    }
}

void TextSpacing::on_activate() {
    if (auto* label = node()->get_component<rt::Text>()) label->mark_mesh_dirty();
}

// The rebuild asked for here drops the spacing, because modify_mesh returns early while inactive.
void TextSpacing::on_deactivate() {
    if (auto* label = node()->get_component<rt::Text>()) label->mark_mesh_dirty();
}

}  // namespace game
