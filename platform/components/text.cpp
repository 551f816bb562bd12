/*
 * Turns a label's string into quads and rebuilds them lazily. A new text or font size marks the
 * mesh dirty; an activated label then joins the services' list, while an inactive one joins it on
 * activation. mesh() rebuilds at once if the flag is still set. A rebuild decodes the text, emits
 * four vertices per code point and then lets the mesh modifiers on the node change the result.
 */
#include "platform/components/text.h"

#include "platform/data_limits.h"
#include "platform/lint/runtime_lint.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/services.h"

namespace rt {

std::vector<MeshVertex> TextMesh::stream() const {
    static constexpr int order[6] = {0, 1, 2, 2, 3, 0};
    std::vector<MeshVertex> out;
    out.reserve(quad_count() * 6);
    // quad_count() rounds down, so vertices that make no whole quad are left out: 10 in the list
    // give 2 quads and 12 vertices here.
    for (std::size_t q = 0; q < quad_count(); ++q)
        for (int k : order) out.push_back(quads_[q * 4 + k]);
    return out;
}

// The index counts vertices, not quads: corner 2 of quad 3 is index 14.
void TextMesh::set_vertex(std::size_t quad_index, const MeshVertex& v) {
    if (quad_index < quads_.size()) quads_[quad_index] = v;
}

std::u32string decode_utf8(const std::string& s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length; a stray continuation byte gives 0 and fails
        // below. For C3 A9 the length is 2, the lead leaves 3, and 3 * 64 + 41 is 233, U+00E9.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Stepping one byte, not len, keeps a good character after a broken lead: C3 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void Text::describe(ClassInfo<Text>& c) {
    c.property(
         "text", [](const Text& t) { return t.text(); },
         [](Text& t, const std::string& v) { t.set_text(v); })
        .property(
            "fontSize", [](const Text& t) { return t.font_size(); },
            [](Text& t, int v) { t.set_font_size(v); })
        .property(
            "color", [](const Text& t) { return t.color(); },
            [](Text& t, Color v) { t.set_color(v); })
        .handler("SetText", &Text::set_text)
        // set_text cuts a text that is too long; a scene file that gives one is refused.
        .validate([](const Text& t) -> std::optional<FieldFault> {
            if (!t.cut_from()) return std::nullopt;
            return FieldFault{"text", "a label holds at most " +
                                          std::to_string(limits::kLabelBytes) + " bytes, not " +
                                          std::to_string(t.cut_from())};
        })
        .lint(lint_label_calls);
}

void Text::set_text(std::string text) {
    cut_from_ = 0;
    if (text.size() > limits::kLabelBytes) {
        // Each byte may become a quad: the rest is dropped, at a character's start.
        cut_from_ = text.size();
        // text[end] is the first byte to go and exists, since the text is longer than the limit.
        // If it continues a character, end moves back to that character's lead: a two-byte
        // character at 9999 is dropped whole and 9999 bytes stay.
        std::size_t end = limits::kLabelBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
        text.resize(end);
        if (Services* s = services(); s && s->log)
            s->log->error_from(*this, "SetText",
                               node()->path() + ": Text: a label of " + std::to_string(cut_from_) +
                                   " bytes is cut to " + std::to_string(limits::kLabelBytes));
    }
    // Compared after the cut, so giving the same overlong text again causes no rebuild.
    if (text == text_) return;
    text_ = std::move(text);
    mark_mesh_dirty();
}

void Text::set_font_size(int size) {
    if (size == font_size_) return;
    font_size_ = size;
    mark_mesh_dirty();
}

void Text::mark_mesh_dirty() {
    // The flag starts set, so a new label needs no marking: its activation queues it.
    if (mesh_dirty_) return;
    mesh_dirty_ = true;
    note_view_change();
    // An inactive label waits for its activation.
    if (is_activated()) queue_rebuild();
}

void Text::on_activate() {
    if (mesh_dirty_) queue_rebuild();
}

void Text::queue_rebuild() {
    if (Services* s = services()) s->dirty_labels.emplace_back(this);
}

const TextMesh& Text::mesh() {
    if (mesh_dirty_) rebuild_mesh();
    return mesh_;
}

void Text::rebuild_mesh() {
    // Cleared before the modifiers run: one that marks the label dirty gets a further rebuild, and
    // one that calls mesh() gets the mesh as it stands instead of starting a rebuild inside this
    // one.
    mesh_dirty_ = false;
    ++rebuilds_;
    static const MonospaceMetrics monospace;
    Services* s = services();
    // Without services or their fonts the fixed advances serve, so a label outside a world can
    // still be measured.
    const FontMetrics& metrics = s && s->fonts ? *s->fonts : monospace;

    mesh_.clear();
    auto& q = mesh_.quads();
    float line_h = metrics.line_height(font_size_);
    float x = 0, top = 0;
    code_points_ = decode_utf8(text_);
    for (char32_t cp : code_points_) {
        // A line break owns a quad of zero width at the end of its line.
        float adv = cp == U'\n' ? 0.f : metrics.advance(cp, font_size_);
        // Lines grow downward from y 0. With the monospace metrics at size 40, the first character
        // spans x 0 to 24 and y -48 to 0.
        float bottom = top - line_h;
        q.push_back({{x, bottom, 0}, {0, 1}, color_});
        q.push_back({{x, top, 0}, {0, 0}, color_});
        q.push_back({{x + adv, top, 0}, {1, 0}, color_});
        q.push_back({{x + adv, bottom, 0}, {1, 1}, color_});
        x += adv;
        if (cp == U'\n') {
            x = 0;
            top -= line_h;
        }
    }
    note_view_change();
    Node* n = node();
    if (!n) return;
    // Modifiers run in component order, each on what the one before left. One that throws is
    // logged and the next still runs; whatever it had already changed stays in the mesh.
    for (auto& c : n->components()) {
        auto* modifier = dynamic_cast<MeshModifier*>(c.get());
        if (!modifier) continue;
        try {
            modifier->modify_mesh(mesh_);
        } catch (const std::exception& e) {
            if (s) s->log->error(n->path() + ": " + c->type_name() + ".modify_mesh: " + e.what());
        }
    }
}

}  // namespace rt
