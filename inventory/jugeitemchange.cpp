/*
 * Decides on every frame which indicator nodes are shown. on_frame checks its references first,
 * then reads the watched image's texture and the prop that holds the marker, and turns them into
 * one condition per indicator. The results are gathered in a NodeSwitches and applied together at
 * the end, so every condition is computed from the state before this pass.
 */
#include "inventory/jugeitemchange.h"

#include "inventory/Props_button.h"
#include "inventory/field_checks.h"
#include "inventory/node_switches.h"
#include "inventory/prop_lint.h"
#include "inventory/prop_reading.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void jugeitemchange::describe(rt::ClassInfo<jugeitemchange>& c) {
    c.field("propxx", &jugeitemchange::propxx)
        .field("mytextures", &jugeitemchange::mytextures)
        .field("istruelist", &jugeitemchange::istruelist)
        .field("item2active", &jugeitemchange::item2active)
        .field("mtag", &jugeitemchange::mtag)
        .field("mtag1", &jugeitemchange::mtag1)
        .field("mtag2", &jugeitemchange::mtag2)
        .field("mtag3", &jugeitemchange::mtag3)
        .field("mtag4", &jugeitemchange::mtag4)
        .field("item3change", &jugeitemchange::item3change)
        .field("item13change", &jugeitemchange::item13change)
        .field("itm", &jugeitemchange::itm)
        .field("item2", &jugeitemchange::item2)
        .field("item12", &jugeitemchange::item12)
        .field("item4", &jugeitemchange::item4)
        .field("item11change", &jugeitemchange::item11change)
        .field("item5change", &jugeitemchange::item5change)
        .field("item11_1change", &jugeitemchange::item11_1change)
        .lint(lint_indicators);
}

void jugeitemchange::on_frame() {
    need(propxx, "propxx");
    need(item2active, "item2active");
    need(item3change, "item3change");
    need(item13change, "item13change");
    need(itm, "itm");
    need(item2, "item2");
    need(item12, "item12");
    need(item11change, "item11change");
    need(item5change, "item5change");
    need(item11_1change, "item11_1change");
    need_each(istruelist, "istruelist");
    // Nodes beyond the last picture are left alone: with 3 pictures and 4 nodes, node 3 is not
    // switched through this list. The other way round throws before anything changes.
    need_size(istruelist.size(), mytextures.size(), "istruelist");

    rt::Texture* shown = propxx->texture();
    const Props_button* selected = prop_under(*itm);
    // Matches by node name, not by identity, so a different node with the same name counts as the
    // prop. With nothing selected it is false.
    auto selected_is = [&](const rt::Ref<rt::Node>& prop) {
        return selected && selected->node()->name() == prop->name();
    };
    // A selected prop without an image gives null here, and same_name then answers false, so
    // indicators 3 and 4 go off and the frame carries on.
    const rt::Image* image = selected ? selected->node()->get_component<rt::Image>() : nullptr;
    rt::Texture* selected_image = image ? image->texture() : nullptr;
    bool named_prop = selected_is(item2) && item2active->active_self();
    bool named_picture = same_name(selected_image, item4);

    NodeSwitches switches;
    switches.set_active(*item3change, shown == mtag && named_prop);
    switches.set_active(*item11change, shown == mtag1 && named_prop);
    switches.set_active(*item5change, shown == mtag2 && named_picture);
    switches.set_active(*item11_1change, shown == mtag3 && named_picture);
    switches.set_active(*item13change, shown == mtag4 && selected_is(item12));
    // This loop comes last, so a node that is also one of the five indicators above takes its
    // state from here.
    for (std::size_t k = 0; k < mytextures.size(); ++k)
        switches.set_active(*istruelist[k], shown == mytextures[k]);
    switches.apply();
}

}  // namespace game
