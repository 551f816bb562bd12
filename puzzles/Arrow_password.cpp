/*
 * Turns one arrow per tap and counts its quarter turns beside the picture's rotation. On_Num joins
 * the counts into a text and calls start_opening when that equals num while the prompt is active.
 * Onback sets rotations and counts to zero together, since a difference between them would make
 * the picture show another code than the one compared.
 */
#include "puzzles/Arrow_password.h"

#include <cmath>
#include <optional>

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/dial_lock_lint.h"

namespace game {

namespace {

// A lock keeps four arrow values, so a fifth arrow would have none. Refused at load, and checked
// again for a lock that code put together.
std::string arrow_count_fault(std::size_t arrows) {
    return arrows <= 4 ? "" : "holds " + std::to_string(arrows) + " arrows; a lock has at most 4";
}

void check_arrow_count(std::size_t arrows) {
    if (std::string fault = arrow_count_fault(arrows); !fault.empty())
        throw_field_error("Direction", fault);
}

}  // namespace

void Arrow_password::describe(rt::ClassInfo<Arrow_password>& c) {
    c.field("Prompt_information", &Arrow_password::Prompt_information)
        .field("Direction", &Arrow_password::Direction)
        .field("Disappear", &Arrow_password::Disappear)
        .field("Open", &Arrow_password::Open)
        .field("num", &Arrow_password::num)
        .answer()
        .handler("On_Num", &Arrow_password::On_Num)
        .handler("Onback", &Arrow_password::Onback)
        .validate([](const Arrow_password& a) -> std::optional<rt::FieldFault> {
            std::string fault = arrow_count_fault(a.Direction.size());
            if (fault.empty()) return std::nullopt;
            return rt::FieldFault{"Direction", fault};
        })
        .lint(lint_arrows);
}

void Arrow_password::On_Num(int A) {
    check_arrow_count(Direction.size());
    // A indexes number as well as Direction, which is why the arrow count is checked first. The
    // lookups precede every change, so one that throws leaves the lock as it was.
    rt::Image& arrow = need(element(Direction, A, "Direction"), "Direction");
    rt::Node& prompt = need(Prompt_information, "Prompt_information");
    float& rotation = arrow.node()->rect().rotation;
    // A quarter turn clockwise, kept within one turn; + 0.0f turns -0 into 0.
    rotation = std::fmod(rotation - 90, 360.0f) + 0.0f;
    // From 0, four taps take the rotation through -90, -180, -270 and back to 0 while the count
    // goes 1, 2, 3, 0.
    int& value = number[static_cast<std::size_t>(A)];
    value = value == 3 ? 0 : value + 1;
    std::string text;
    for (std::size_t i = 0; i < Direction.size(); ++i) text += std::to_string(number[i]);
    // Counts of 1, 0, 3 and 2 read "1032". Only a tap compares, so a code dialled before the
    // prompt became active has to be reached again.
    if (text == num && prompt.active_self()) start_opening();
    play_cue(world_ref(), 12);
}

void Arrow_password::Onback() {
    check_arrow_count(Direction.size());
    auto arrows = need_all(Direction, "Direction");
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        arrows[i]->node()->rect().rotation = 0;
        number[i] = 0;
    }
}

void Arrow_password::switch_nodes() {
    // Both need calls run while the list is built, so one that throws does so before the first
    // node is switched.
    switch_in_order(
        {{&need(Open, "Open"), true}, {node(), false}, {&need(Disappear, "Disappear"), false}});
}

}  // namespace game
