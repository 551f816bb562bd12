/*
 * Adds the inventory's behaviours to the registry, each under a string equal to its class name.
 * That string is written out apart from the type, so renaming a class leaves its registered name
 * alone. A new behaviour needs both its include and its line here.
 */
#include "inventory/register_inventory.h"

#include "inventory/Bolt_driver.h"
#include "inventory/ChangeItemJuge.h"
#include "inventory/LR_Button.h"
#include "inventory/MychangeItem.h"
#include "inventory/Props15True.h"
#include "inventory/Props_button.h"
#include "inventory/fj_button.h"
#include "inventory/jugeitemchange.h"
#include "inventory/ykj.h"
#include "platform/registry.h"

namespace game {

void register_inventory(rt::Registry& registry) {
    registry.add<Props_button>("Props_button");
    registry.add<ChangeItemJuge>("ChangeItemJuge");
    registry.add<MychangeItem>("MychangeItem");
    registry.add<jugeitemchange>("jugeitemchange");
    registry.add<fj_button>("fj_button");
    registry.add<Props15True>("Props15True");
    registry.add<ykj>("ykj");
    registry.add<Bolt_driver>("Bolt_driver");
    registry.add<LR_Button>("LR_Button");
}

}  // namespace game
