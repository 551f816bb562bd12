/*
 * A turn steps one wheel's value, shows the matching picture and joins all the values into a text
 * that is compared with Answer. The values in num are the whole entry, so the text is built anew
 * on each turn and not stored. On a match with the prompt active, start_opening begins the delayed
 * opening and switch_nodes makes the final switches.
 */
#include "puzzles/Password.h"

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/dial_lock_lint.h"

namespace game {

void number::describe(rt::RecordInfo<number>& r) {
    r.name("number")
        .field("n", &number::n)
        .field("Initial_value", &number::Initial_value)
        .field("num_button", &number::num_button)
        .field("num_texture", &number::num_texture);
}

void Password::describe(rt::ClassInfo<Password>& c) {
    c.field("sounds", &Password::sounds)
        .field("num", &Password::num)
        .answer()
        .field("Prompt_information", &Password::Prompt_information)
        .field("xyy_1", &Password::xyy_1)
        .field("xyy_2", &Password::xyy_2)
        .field("xyy_3", &Password::xyy_3)
        .field("xyy_4", &Password::xyy_4)
        .field("Initial", &Password::Initial)
        .field("Answer", &Password::Answer)
        .answer()
        .handler("On_Num", &Password::On_Num)
        .handler("Onback", &Password::Onback)
        .lint(lint_picture_wheels);
}

namespace {

// Returns a wheel's face, after checking that it has faces at all.
rt::Image& wheel_face(const number& wheel, std::size_t i) {
    std::string field = "num[" + std::to_string(i) + "]";
    need_size(wheel.num_texture.size(), 1, field + ".num_texture");
    return need(wheel.num_button, field + ".num_button");
}

}  // namespace

void Password::On_Num(int A) {
    number& wheel = element(num, A, "num");
    rt::Image& face = wheel_face(wheel, static_cast<std::size_t>(A));
    rt::Node& prompt = need(Prompt_information, "Prompt_information");
    // Wraps on reaching or passing the count of faces, and from below 0 whatever the scene set.
    int next = wheel.n + 1;
    // With four faces, 2 goes to 3, 3 goes to 0, and so do a scene's 9 and -5.
    wheel.n = next >= 0 && next < static_cast<int>(wheel.num_texture.size()) ? next : 0;
    face.set_color({1, 1, 1, 1});
    face.set_texture(wheel.num_texture[static_cast<std::size_t>(wheel.n)]);
    std::string text;
    for (const number& w : num) text += std::to_string(w.n);
    if (text == Answer && prompt.active_self()) start_opening();
    play_cue(world_ref(), sounds);
}

void Password::Onback() {
    std::vector<rt::Image*> faces;
    // All faces are checked first, so a wheel without one stops the reset before any value
    // changes.
    for (std::size_t i = 0; i < num.size(); ++i) faces.push_back(&wheel_face(num[i], i));
    for (std::size_t i = 0; i < num.size(); ++i) {
        // An Initial_value of 1 gives 0, and 0 gives -1, which the next turn takes to 0.
        num[i].n = Initial ? 0 : num[i].Initial_value - 1;
        faces[i]->set_texture(num[i].num_texture[0]);
    }
}

void Password::switch_nodes() {
    // xyy_4 is switched after the lock's own node goes off: the loop has no suspension point, so
    // the sequence cannot pause between two switches.
    switch_in_order({{&need(xyy_1, "xyy_1"), false},
                     {&need(xyy_2, "xyy_2"), false},
                     {&need(xyy_3, "xyy_3"), true},
                     {node(), false},
                     {&need(xyy_4, "xyy_4"), true}});
}

}  // namespace game
