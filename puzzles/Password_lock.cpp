#include "puzzles/Password_lock.h"

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "platform/resources.h"

namespace game {

void Disk_cipher::describe(rt::RecordInfo<Disk_cipher>& r) {
    r.name("Disk_cipher")
        .field("num", &Disk_cipher::num)
        .field("n", &Disk_cipher::n)
        .field("number", &Disk_cipher::number);
}

void Password_lock::describe(rt::ClassInfo<Password_lock>& c) {
    c.field("Prompt_information", &Password_lock::Prompt_information)
        .field("Disk", &Password_lock::Disk)
        .field("Disappear", &Password_lock::Disappear)
        .field("Open", &Password_lock::Open)
        .handler("OnRight_left", &Password_lock::OnRight_left)
        .handler("OnOpen", &Password_lock::OnOpen)
        .handler("Onback", &Password_lock::Onback);
}

namespace {

constexpr int kWindows = 10;

std::vector<rt::Image*> windows(const Disk_cipher& disk, std::size_t i) {
    std::string field = "Disk[" + std::to_string(i) + "].number";
    need_size(disk.number.size(), kWindows, field);
    std::vector<rt::Image*> out;
    for (int w = 0; w < kWindows; ++w)
        out.push_back(&need(disk.number[w], field + "[" + std::to_string(w) + "]"));
    return out;
}

int digit(int n) {
    return (n % 10 + 10) % 10;
}

}  // namespace

void Password_lock::OnRight_left(int rotate) {
    Disk_cipher& disk = element(Disk, rotate, "Disk");
    auto shown = windows(disk, static_cast<std::size_t>(rotate));
    rt::Node& prompt = need(Prompt_information, "Prompt_information");
    // A scene position beyond one turn first comes back into 0 to 9.
    if (disk.num > 9 || disk.num < -9) disk.num = digit(disk.num);
    disk.num = disk.num == 9 || disk.num == -9 ? 0 : disk.num - 1;
    for (int w = 0; w < kWindows; ++w)
        shown[w]->set_texture(resources().texture("mate1/_" + std::to_string(digit(w + disk.num))));
    Answer = 0;
    for (const Disk_cipher& d : Disk) Answer += d.num == d.n ? 1 : 0;
    if (Answer == static_cast<int>(Disk.size()) && Pass && prompt.active_self()) {
        Pass = false;
        start_opening();
    }
    play_cue(12);
}

void Password_lock::OnOpen() {
    rt::Node& prompt = need(Prompt_information, "Prompt_information");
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
        for (int w = 0; w < kWindows; ++w)
            all[i][w]->set_texture(resources().texture("mate1/_" + std::to_string(w)));
        Disk[i].num = 0;
    }
    Answer = 0;
    Pass = false;
}

void Password_lock::switch_nodes() {
    switch_in_order({{&need(Open, "Open"), true}, {&need(Disappear, "Disappear"), false}});
}

}  // namespace game
