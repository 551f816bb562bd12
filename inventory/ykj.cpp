/*
 * Decides on each fixed step which assemble buttons are shown and clickable. on_fixed_step first
 * reads the parts of every entry not yet assembled, then decides entry by entry from the marker's
 * position and the pictures, and applies the button changes last. driver1 carries over between
 * steps, while OnAssemble puts entries back under watch according to a stored preference.
 */
#include "inventory/ykj.h"

#include "inventory/Props_button.h"
#include "inventory/field_checks.h"
#include "inventory/item_keys.h"
#include "inventory/node_switches.h"
#include "inventory/prop_lint.h"
#include "inventory/prop_reading.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/storage/pref_store.h"

namespace game {

void Deformation::describe(rt::RecordInfo<Deformation>& r) {
    r.name("Deformation")
        .field("ma1", &Deformation::ma1)
        .field("ma2", &Deformation::ma2)
        .field("ps", &Deformation::ps)
        .field("prop1", &Deformation::prop1)
        .field("prop2", &Deformation::prop2)
        .field("driver1", &Deformation::driver1)
        .field("driver2", &Deformation::driver2)
        .field("pa", &Deformation::pa)
        .field("Assemble", &Deformation::Assemble);
}

void ykj::describe(rt::ClassInfo<ykj>& c) {
    c.field("itm", &ykj::itm)
        .field("de", &ykj::de)
        .handler("OnAssemble", &ykj::OnAssemble)
        .lint(lint_assembly);
}

void ykj::OnAssemble() {
    // With a stored value of 0 or less the flags stay as they are; from 1 up every entry is
    // watched again.
    if (prefs().get_int(keys::Props_fj) <= 0) return;
    for (auto& entry : de) entry.Assemble = false;
}

namespace {

// What one entry reads besides its own fields.
struct Pair {
    Props_button* p1 = nullptr;
    Props_button* p2 = nullptr;
    rt::Button* button = nullptr;  // the assemble button's
};

Pair read_pair(const Deformation& entry, std::size_t k) {
    auto field = [k](const char* member) {
        // k and member are copied in, since the returned function outlives this call of field; k =
        // 2 with "ps" gives "de[2].ps".
        return [k, member] { return "de[" + std::to_string(k) + "]." + member; };
    };
    rt::Node& ps = need(entry.ps, field("ps"));
    rt::Node& prop1 = need(entry.prop1, field("prop1"));
    rt::Node& prop2 = need(entry.prop2, field("prop2"));
    return {&prop1.component<Props_button>(), &prop2.component<Props_button>(),
            &ps.component<rt::Button>()};
}

bool dimmed(const Props_button& prop) {
    return same_tint(prop.node()->component<rt::Image>().color(), kDimmed);
}

}  // namespace

void ykj::on_fixed_step() {
    need(itm, "itm");
    std::vector<Pair> pairs(de.size());
    // All reads come before the first change to an entry, so a missing reference in a later one
    // leaves the earlier ones untouched. Assembled entries keep null pointers here, and the
    // deciding loop skips them by the same flag.
    for (std::size_t k = 0; k < de.size(); ++k)
        if (!de[k].Assemble) pairs[k] = read_pair(de[k], k);
    rt::Texture* shown = node()->component<rt::Image>().texture();
    auto marker_on = [&](const rt::Ref<rt::Node>& prop) {
        return itm->active_self() && itm->world_position() == prop->world_position();
    };

    // Entries may share an assemble button: the last one decides, and it is switched once.
    NodeSwitches switches;
    for (std::size_t k = 0; k < de.size(); ++k) {
        Deformation& e = de[k];
        if (e.Assemble) continue;
        const Pair& p = pairs[k];
        rt::Texture* picture1 = current_picture(p.p1);
        // Must precede the tests below, which compare against ma1 and ma2.
        if (p.p1->rep.size() > 1 && e.ma1 == e.ma2 && e.pa && picture1) e.ma1 = e.ma2 = picture1;

        bool show = false;
        if (marker_on(e.prop1)) {
            // The watched picture is matched by name, prop1's own by identity.
            show = same_name(shown, e.ma2) && picture1 && picture1 == e.ma1;
            if (show) e.driver1 = e.ma2;
        } else if (marker_on(e.prop2)) {
            rt::Texture* picture2 = current_picture(p.p2);
            show = same_name(shown, e.ma1) && picture2 && picture2 == e.ma2;
            if (show) e.driver1 = e.ma1;
        }
        // An entry with one node for both props needs no marker on it: the watched image showing
        // ma1 is enough, unless a rule below hides the button.
        if (e.prop1 == e.prop2 && same_name(shown, e.ma1)) {
            show = true;
            e.driver1 = e.ma1;
        }
        if (p.p2->button && e.ma1 != e.ma2) show = false;
        // A used-up prop assembles nothing, a single one included.
        if (dimmed(*p.p1) || dimmed(*p.p2)) show = false;
        // With entries 0 and 1 on one button, true then false leaves it hidden.
        switches.set_active(*e.ps, show);
        switches.set_enabled(*p.button, shown == e.driver1 && picture1 && picture1 != e.driver2);
    }
    switches.apply();
}

}  // namespace game
