#include "inventory/Props15True.h"

#include "inventory/scene_checks.h"
#include "inventory/success_sequence.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void Props15True::describe(rt::ClassInfo<Props15True>& c) {
    c.field("Open", &Props15True::Open)
        .field("Close", &Props15True::Close)
        .field("istrue", &Props15True::istrue)
        .field("SEnub", &Props15True::SEnub)
        .handler("OnbtnClick", &Props15True::OnbtnClick);
}

void Props15True::OnbtnClick(int n) {
    check_index("istrue", n, istrue.size());
    check_refs(istrue, "istrue");
    check_refs(Open, "Open");
    check_refs(Close, "Close");
    istrue[n]->set_active(true);
    if (all_active(istrue)) start_success(*this, Open, Close, SEnub);
}

}  // namespace game
