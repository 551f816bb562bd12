/*
 * Turning a disk moves its position, redraws its ten windows and recounts in Answer how many disks
 * stand at their targets. The open button sets Pass, and the opening starts when Pass is set,
 * every disk is counted and the prompt is active. Either order works: the last turn opens an armed
 * lock, and the button opens one whose disks are already right. The lint steps disks with the same
 * function as the game, so both agree on which targets can be reached.
 */
#include "puzzles/Password_lock.h"

#include <algorithm>

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/lint/lint_context.h"
#include "platform/registry.h"
#include "platform/resources.h"

namespace game {

void Disk_cipher::describe(rt::RecordInfo<Disk_cipher>& r) {
    r.name("Disk_cipher")
        .field("num", &Disk_cipher::num)
        .field("n", &Disk_cipher::n)
        .field("number", &Disk_cipher::number);
}

namespace {

constexpr int kWindows = 10;

// The remainder keeps the sign of n, so 10 is added and the remainder taken again: -3 gives 7, -10
// gives 0 and 13 gives 3.
int digit(int n) {
    return (n % 10 + 10) % 10;
}

// Turns a disk one step: 9 and -9 go to 0, any other position down by one. A scene position
// beyond one turn first comes back into 0 to 9.
int turned(int num) {
    // 12 comes back to 2 and turns to 1; -10 comes back to 0 and turns to -1. From 0 on, a disk
    // cycles through 0, -1 and so on to -9, then 0 again, and does not return to the positive
    // positions.
    if (num > 9 || num < -9) num = digit(num);
    return num == 9 || num == -9 ? 0 : num - 1;
}

// Lists every position a disk stands at from `num` on.
std::vector<int> positions_from(int num) {
    std::vector<int> seen{num};
    // The longest way before positions repeat is from 8 down to -9, 17 turns, so 40 steps cover
    // every start. The start itself is in the list, as a disk may stand there while others turn.
    for (int k = 0; k < 40; ++k) seen.push_back(num = turned(num));
    return seen;
}

bool holds(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

void lint_disks(const Password_lock& l, rt::LintContext& ctx) {
    ctx.need(l.Prompt_information, "Prompt_information", "the lock opens only while it is active");
    ctx.need(l.Open, "Open", "the opening shows it");
    ctx.need(l.Disappear, "Disappear", "the opening hides it");
    std::vector<rt::Texture*> digits;
    // The digit textures are shared by all disks, so a missing one is reported once here and not
    // again for each disk.
    for (int d = 0; d < kWindows; ++d)
        if (rt::Texture* t = ctx.resources().texture("mate1/_" + std::to_string(d)))
            digits.push_back(t);
        else
            ctx.error("Disk", "no texture mate1/_" + std::to_string(d) +
                                  ": the disks show their digits with mate1/_0 to mate1/_9");
    bool resets = !ctx.calls("Onback").empty();
    for (std::size_t i = 0; i < l.Disk.size(); ++i) {
        const Disk_cipher& disk = l.Disk[i];
        std::string field = "Disk[" + std::to_string(i) + "]";
        if (disk.number.size() < kWindows)
            ctx.error(field + ".number",
                      "holds " + std::to_string(disk.number.size()) + " windows; a disk shows ten");
        // Entries past the tenth are not windows: the game neither checks nor draws them.
        for (std::size_t w = 0; w < disk.number.size() && w < kWindows; ++w)
            if (ctx.need(disk.number[w], field + ".number[" + std::to_string(w) + "]",
                         "a window of the disk"))
                for (rt::Texture* t : digits) ctx.may_show(*disk.number[w]->node(), t, field);
        // Target 5 is reached from 7 by way of 6, but not from 3, which goes down through 0 to -9
        // and back to 0. If the scene also calls Onback, a target of 5 from 7 earns only the
        // warning, since after a reset the disk no longer passes it.
        if (!holds(positions_from(disk.num), disk.n) &&
            !(resets && holds(positions_from(0), disk.n)))
            ctx.error(field + ".n", "the disk never stands at " + std::to_string(disk.n) +
                                        " from " + std::to_string(disk.num) +
                                        ": the lock never opens");
        else if (resets && !holds(positions_from(0), disk.n))
            ctx.warning(field + ".n", "after Onback the disk stands only at 0 to -9: the target " +
                                          std::to_string(disk.n) + " comes round only before");
    }
    ctx.check_indices("OnRight_left", {{"Disk", l.Disk.size()}});
}

// Every disk at its target, turned by its own OnRight_left, then the open button.
std::vector<rt::OpenNeed> open_needs(const Password_lock& l) {
    std::vector<rt::OpenNeed> needs;
    for (std::size_t i = 0; i < l.Disk.size(); ++i) {
        const Disk_cipher& disk = l.Disk[i];
        // The disk's index is the argument its turns pass to OnRight_left.
        rt::OpenNeed need{"Disk[" + std::to_string(i) + "] at " + std::to_string(disk.n),
                          "OnRight_left", rt::Json(static_cast<int>(i))};
        // A reset brings the disk to 0, whose turns the turns from any start include.
        if (!holds(positions_from(disk.num), disk.n)) need.never = "which it never shows";
        needs.push_back(std::move(need));
    }
    needs.push_back({"the open button", "OnOpen"});
    return needs;
}

}  // namespace

void Password_lock::describe(rt::ClassInfo<Password_lock>& c) {
    c.field("Prompt_information", &Password_lock::Prompt_information)
        .field("Disk", &Password_lock::Disk)
        .field("Disappear", &Password_lock::Disappear)
        .field("Open", &Password_lock::Open)
        .shows()
        .handler("OnRight_left", &Password_lock::OnRight_left)
        .handler("OnOpen", &Password_lock::OnOpen)
        .handler("Onback", &Password_lock::Onback)
        .opens_when(open_needs)
        .lint(lint_disks);
}

namespace {

// Gives exactly ten images or stops with an error naming the field. The handlers call it before
// they change a disk, so a bad window leaves positions and pictures in step.
std::vector<rt::Image*> windows(const Disk_cipher& disk, std::size_t i) {
    std::string field = "Disk[" + std::to_string(i) + "].number";
    need_size(disk.number.size(), kWindows, field);
    std::vector<rt::Image*> out;
    for (int w = 0; w < kWindows; ++w)
        out.push_back(&need(disk.number[w], field + "[" + std::to_string(w) + "]"));
    return out;
}

}  // namespace

void Password_lock::OnRight_left(int rotate) {
    Disk_cipher& disk = element(Disk, rotate, "Disk");
    auto shown = windows(disk, static_cast<std::size_t>(rotate));
    rt::Node& prompt = need(Prompt_information, "Prompt_information");
    disk.num = turned(disk.num);
    // Window w shows the digit w places on from the position: at -1 window 0 shows 9 and window 1
    // shows 0.
    for (int w = 0; w < kWindows; ++w)
        shown[w]->set_texture(resources().texture("mate1/_" + std::to_string(digit(w + disk.num))));
    Answer = 0;
    // Positions are compared as numbers and not as digits shown: a disk at -3 looks the same as
    // one at 7 but does not meet a target of 7.
    for (const Disk_cipher& d : Disk) Answer += d.num == d.n ? 1 : 0;
    if (Answer == static_cast<int>(Disk.size()) && Pass && prompt.active_self()) {
        // Disarmed as the opening starts, so that another turn during its delay does not start a
        // second one.
        Pass = false;
        start_opening();
    }
    play_cue(world_ref(), 12);
}

void Password_lock::OnOpen() {
    rt::Node& prompt = need(Prompt_information, "Prompt_information");
    // Stays set when the disks or the prompt are not ready yet, so a later turn can open the lock.
    // Answer is not recounted here; it stands as the last turn or reset left it.
    Pass = true;
    if (Answer == static_cast<int>(Disk.size()) && prompt.active_self()) {
        Pass = false;
        start_opening();
    }
}

void Password_lock::Onback() {
    std::vector<std::vector<rt::Image*>> all;
    for (std::size_t i = 0; i < Disk.size(); ++i) all.push_back(windows(Disk[i], i));
    for (std::size_t i = 0; i < Disk.size(); ++i) {
        // At position 0 each window shows its own index, the same picture a turn to 0 draws.
        for (int w = 0; w < kWindows; ++w)
            all[i][w]->set_texture(resources().texture("mate1/_" + std::to_string(w)));
        Disk[i].num = 0;
    }
    Answer = 0;
    // After a reset the open button must be pressed again.
    Pass = false;
}

void Password_lock::switch_nodes() {
    // The lock's own node is not in the list, so it stays active unless one of these two switches
    // affects it.
    switch_in_order({{&need(Open, "Open"), true}, {&need(Disappear, "Disappear"), false}});
}

}  // namespace game
