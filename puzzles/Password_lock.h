#pragma once
// A dial lock of digit disks with ten windows each; the open button arms it, and it opens once
// every disk stands at its target.

#include <string>
#include <vector>

#include "platform/class_info.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "puzzles/dial_lock.h"

namespace game {

// One digit disk: its position, its target and its ten windows.
struct Disk_cipher {
    int num = 0;
    int n = 0;
    std::vector<rt::Ref<rt::Image>> number;  // the first ten are the windows

    static void describe(rt::RecordInfo<Disk_cipher>& r);
};

class Password_lock : public DialLock {
public:
    rt::Ref<rt::Node> Prompt_information;
    std::vector<Disk_cipher> Disk;
    rt::Ref<rt::Node> Disappear;
    rt::Ref<rt::Node> Open;

    void OnRight_left(int rotate);
    void OnOpen();
    void Onback();

    static void describe(rt::ClassInfo<Password_lock>& c);

private:
    void switch_nodes() override;
    bool Pass = false;
    int Answer = 0;  // disks on target after the last turn
};

}  // namespace game
