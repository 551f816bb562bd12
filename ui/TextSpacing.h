#pragma once
// Letter spacing for the label of its node: character k of each line moves right by k times
// _textSpacing each time the label's geometry is rebuilt. Lines are spaced independently.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/text.h"
#include "ui/Line.h"

namespace game {

class TextSpacing : public rt::Behaviour, public rt::MeshModifier {
public:
    float _textSpacing = 1.0f;

    void modify_mesh(rt::TextMesh& mesh) override;
    // Both lay the label out again, so that it gains or loses the spacing.
    void on_activate() override;
    void on_deactivate() override;

    static void describe(rt::ClassInfo<TextSpacing>& c);
};

// Splits `text` into one Line per line, counting code points as the label's mesh does. Every
// line but the last owns its line break, and the first owns one even when it is the only line.
std::vector<Line> text_lines(const std::u32string& text);

}  // namespace game
