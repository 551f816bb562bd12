/*
 * Compares, each frame, the picture of one node's image with a chosen one and sets the indicator
 * node active or inactive by the result; the linter checks that both nodes are there.
 */
#include "inventory/MychangeItem.h"

#include "inventory/field_checks.h"
#include "platform/components/image.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void MychangeItem::describe(rt::ClassInfo<MychangeItem>& c) {
    c.field("PropXX", &MychangeItem::PropXX)
        .field("texture", &MychangeItem::texture)
        .field("istrue", &MychangeItem::istrue)
        .lint([](const MychangeItem& m, rt::LintContext& ctx) {
            // The image is looked for only when the node is there.
            if (ctx.need(m.PropXX, "PropXX", "the indicator watches its picture"))
                ctx.need_on<rt::Image>(m.PropXX.get(), "PropXX", "its picture is watched");
            ctx.need(m.istrue, "istrue", "it is the indicator shown");
        });
}

void MychangeItem::on_frame() {
    need(PropXX, "PropXX");
    need(istrue, "istrue");
    istrue->set_active(PropXX->component<rt::Image>().texture() == texture);
}

}  // namespace game
