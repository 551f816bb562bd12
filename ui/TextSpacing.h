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
    // The label is laid out again, with or without the spacing.
    void on_activate() override;
    void on_deactivate() override;

    static void describe(rt::ClassInfo<TextSpacing>& c);
};

// One Line per line of `text`, counted in code points as the label's mesh counts them; every
// line but the last owns its line break, and the first owns one even when it is the only line.
std::vector<Line> text_lines(const std::u32string& text);

}  // namespace game
