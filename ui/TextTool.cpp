#include "ui/TextTool.h"

#include <string>

#include "platform/components/text.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "ui/ui_support.h"

namespace game {

void TextTool::describe(rt::ClassInfo<TextTool>& c) {
    c.lint([](const TextTool&, rt::LintContext& ctx) {
        ctx.need_own<rt::Text>("it breaks the label of its node into lines");
    });
}

namespace {

// `text` with every backslash-n pair replaced by a line break.
std::string with_line_breaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void TextTool::on_first_activation() {
    myText = node()->get_component<rt::Text>();
    if (!myText) report_error(*this, "no Text on its node to break into lines");
}

void TextTool::on_frame() {
    if (!myText) return;
    const std::string& text = myText->text();
    // Written only when something changes: a new text lays the label out again.
    if (text.find("\\n") == std::string::npos) return;
    myText->set_text(with_line_breaks(text));
}

}  // namespace game
