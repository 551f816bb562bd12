#include "inventory/MychangeItem.h"

#include "inventory/field_checks.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void MychangeItem::describe(rt::ClassInfo<MychangeItem>& c) {
    c.field("PropXX", &MychangeItem::PropXX)
        .field("texture", &MychangeItem::texture)
        .field("istrue", &MychangeItem::istrue);
}

void MychangeItem::on_frame() {
    need(PropXX, "PropXX");
    need(istrue, "istrue");
    istrue->set_active(PropXX->component<rt::Image>().texture() == texture);
}

}  // namespace game
