#include "persistence/AutomaticSave.h"

#include "inventory/Props_button.h"
#include "persistence/pref_keys.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/storage/pref_store.h"

namespace game {

void AutomaticSave::describe(rt::ClassInfo<AutomaticSave>& c) {
    // Re-picks the props after their own first activations.
    c.order(100).field("props", &AutomaticSave::props);
}

void AutomaticSave::on_first_activation() {
    for (std::size_t i = 0; i < props.size(); ++i) {
        if (prefs().get_int(keys::save(static_cast<int>(i))) != 1) continue;
        props[i]->set_active(true);
        props[i]->component<Props_button>().OnProps();
    }
}

}  // namespace game
