/*
 * Each of the first five presses appends its key's index to value2 and makes the key transparent;
 * the sixth shows all keys again and empties the entry. Every press then compares value2 with
 * value1, and a match while the prompt is active starts the opening in DialLock, which ends in
 * switch_nodes.
 */
#include "puzzles/Matrix_password.h"

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/dial_lock_lint.h"

namespace game {

void Matrix_password::describe(rt::ClassInfo<Matrix_password>& c) {
    c.field("Prompt_information", &Matrix_password::Prompt_information)
        .field("Disappear", &Matrix_password::Disappear)
        .field("Open", &Matrix_password::Open)
        .field("number", &Matrix_password::number)
        .field("value1", &Matrix_password::value1)
        .answer()
        .field("value2", &Matrix_password::value2)
        // The sixth press starts again: the count of presses goes with the length.
        .entry_for({.answer = "value1", .counts_presses = true})
        .handler("OnPassword", &Matrix_password::OnPassword)
        .handler("Onback", &Matrix_password::Onback)
        .lint(lint_matrix);
}

std::vector<rt::Image*> Matrix_password::key_images() const {
    std::vector<rt::Image*> out;
    for (std::size_t i = 0; i < number.size(); ++i) {
        std::string field = "number[" + std::to_string(i) + "]";
        rt::Node& key = *need(number[i], field).node();
        rt::Image* image = key.get_component<rt::Image>();
        if (!image) throw_field_error(field, "node " + key.path() + " has no Image");
        out.push_back(image);
    }
    return out;
}

void Matrix_password::OnPassword(int num) {
    // The result is dropped, as the call only checks num. keys has one image for each entry of
    // number, in the same order, so num then indexes it too.
    element(number, num, "number");
    auto keys = key_images();
    rt::Node& prompt = need(Prompt_information, "Prompt_information");
    if (++me <= 5) {
        // The key vanishes but still takes presses.
        keys[static_cast<std::size_t>(num)]->set_color({1, 1, 1, 0});
        // Keys from ten up add two characters: 3 and then 11 give "311".
        value2 += std::to_string(num);
    } else {
        for (rt::Image* key : keys) key->set_color({1, 1, 1, 1});
        me = 0;
        value2.clear();
    }
    if (value2 == value1 && prompt.active_self()) start_opening();
    play_cue(world_ref(), 12);
}

void Matrix_password::Onback() {
    for (rt::Image* key : key_images()) key->set_color({1, 1, 1, 1});
    value2.clear();
    me = 0;
}

void Matrix_password::switch_nodes() {
    // The lock's own node goes off last, as the opening sequence runs on it.
    switch_in_order(
        {{&need(Open, "Open"), true}, {&need(Disappear, "Disappear"), false}, {node(), false}});
}

}  // namespace game
