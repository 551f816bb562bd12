/*
 * Steps a wheel through its own symbols and compares the joined labels with num. On_Num advances
 * the index and writes the symbol, and calls start_opening on a match while all prompts are
 * active. Onback sets each index to the wheel's nums and puts Lock_name on each label, so index
 * and label need not agree until the next tap.
 */
#include "puzzles/Letter_pass.h"

#include <optional>

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/dial_lock_lint.h"

namespace game {

void Letter::describe(rt::RecordInfo<Letter>& r) {
    r.name("Letter")
        .field("Direction", &Letter::Direction)
        .field("Letter_num", &Letter::Letter_num)
        .field("number", &Letter::number)
        .field("nums", &Letter::nums);
}

void Letter_pass::describe(rt::ClassInfo<Letter_pass>& c) {
    c.field("Prompt_information", &Letter_pass::Prompt_information)
        .field("Disappear", &Letter_pass::Disappear)
        .field("Open", &Letter_pass::Open)
        .field("Lock_name", &Letter_pass::Lock_name)
        .field("Le", &Letter_pass::Le)
        .field("num", &Letter_pass::num)
        .answer()
        .handler("On_Num", &Letter_pass::On_Num)
        .handler("Onback", &Letter_pass::Onback)
        .validate([](const Letter_pass& l) -> std::optional<rt::FieldFault> {
            // On_Num falls back to symbol 0, so each wheel must have one.
            for (std::size_t i = 0; i < l.Le.size(); ++i)
                if (l.Le[i].Letter_num.empty())
                    return rt::FieldFault{"Le[" + std::to_string(i) + "].Letter_num",
                                          "a wheel needs at least one symbol"};
            return std::nullopt;
        })
        .lint(lint_letters);
}

namespace {

std::vector<rt::Text*> wheel_labels(const std::vector<Letter>& wheels) {
    std::vector<rt::Text*> out;
    for (std::size_t i = 0; i < wheels.size(); ++i)
        out.push_back(&need(wheels[i].Direction, "Le[" + std::to_string(i) + "].Direction"));
    return out;
}

}  // namespace

void Letter_pass::On_Num(int A) {
    Letter& wheel = element(Le, A, "Le");
    auto labels = wheel_labels(Le);
    auto prompts = need_all(Prompt_information, "Prompt_information");
    // The symbol after the one shown; a scene's index outside the symbols starts again at 0.
    int count = static_cast<int>(wheel.Letter_num.size());
    // With three symbols the index goes 0, 1, 2, 0; a stored -1 or 7 also leads to 0.
    wheel.number = wheel.number >= 0 && wheel.number + 1 < count ? wheel.number + 1 : 0;
    labels[static_cast<std::size_t>(A)]->set_text(
        wheel.Letter_num[static_cast<std::size_t>(wheel.number)]);
    std::string text;
    // The text comes from what the labels show, not from the indexes: after a reset, a wheel not
    // yet tapped still adds Lock_name.
    for (rt::Text* label : labels) text += label->text();
    std::size_t lit = 0;
    for (rt::Node* p : prompts) lit += p->active_self() ? 1 : 0;
    // Every prompt has to be active; with none in the list, 0 equals 0 and the text alone decides.
    if (text == num && lit == prompts.size()) start_opening();
    play_cue(world_ref(), 12);
}

void Letter_pass::Onback() {
    auto labels = wheel_labels(Le);
    for (std::size_t i = 0; i < Le.size(); ++i) {
        // The next tap shows the symbol after nums: 0 leads to symbol 1, and -1 to symbol 0.
        Le[i].number = Le[i].nums;
        labels[i]->set_text(Lock_name);
    }
}

void Letter_pass::switch_nodes() {
    // The list is complete before switching begins, so a need that throws leaves no node half way.
    switch_in_order(
        {{&need(Open, "Open"), true}, {node(), false}, {&need(Disappear, "Disappear"), false}});
}

}  // namespace game
