#include "ads/LoadingText.h"

#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

namespace {

constexpr const char* kLoading = "Loading";

}  // namespace

void LoadingText::describe(rt::ClassInfo<LoadingText>& c) {
    c.lint([](const LoadingText&, rt::LintContext& ctx) {
        ctx.need_own<rt::Text>("it writes \"Loading\" with its dots there");
    });
}

void LoadingText::on_activate() {
    text = &node()->component<rt::Text>();
    text->set_text(kLoading);
    start_sequence(UpdateText(), "UpdateText");
}

void LoadingText::on_deactivate() {
    stop_sequence("UpdateText");
}

rt::Sequence LoadingText::UpdateText() {
    // Loops until the node goes inactive, which stops the sequence.
    for (;;) {
        co_await rt::wait_real_seconds(0.5);
        // "Loading..." is ten characters: after three dots it starts again.
        if (text->text().size() < 10)
            text->set_text(text->text() + ".");
        else
            text->set_text(kLoading);
    }
}

}  // namespace game
