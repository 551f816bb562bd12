/*
 * Reports scene data that the prop and its watchers could not run on. Each rule mirrors what the
 * matching class reads in its handlers and per-frame calls: references that must be set,
 * components needed on the nodes they point at, and list sizes. The rules take their objects as
 * const and put their findings in the LintContext. Where a check reads through a reference, the
 * result of need guards it.
 */
#include "inventory/prop_lint.h"

#include "inventory/ChangeItemJuge.h"
#include "inventory/Props_button.h"
#include "inventory/jugeitemchange.h"
#include "inventory/ykj.h"
#include "platform/components/button.h"
#include "platform/lint/lint_context.h"
#include "platform/resources.h"

namespace game {

namespace {

// A prop slot keeps the current picture by its name, found again under "mate1/".
void check_slot_picture(const rt::Texture* t, const std::string& field, rt::LintContext& ctx) {
    // An absent picture has no name to look up.
    if (!t) return;
    // The slot stores the name alone, so the lookup must return this very texture. For a picture
    // named key, mate1/key has to give the same object; a different texture of that name is
    // reported too.
    rt::Texture* found = ctx.resources().texture("mate1/" + t->name());
    if (found != t)
        ctx.error(field, t->path() + " is not under mate1/: a prop's slot keeps its picture by " +
                             "name and finds it again as mate1/" + t->name());
}

}  // namespace

void lint_prop(const Props_button& p, rt::LintContext& ctx) {
    ctx.need_own<rt::Button>("the prop is picked up and selected by its clicks");
    ctx.need_own<rt::Image>("the prop shows its picture in the bar");
    // on_first_activation appends Onitm to the marker's Button, so the marker needs the component
    // as well as the reference.
    if (ctx.need(p.itm, "itm", "the selection marker moves to the selected prop"))
        ctx.need_on<rt::Button>(p.itm.get(), "itm", "a click on the marker closes the selection");
    ctx.need(p.Props, "Props", "a picked-up prop goes into the inventory bar");
    ctx.need(p.PropsXX, "PropsXX", "the inspection view shows the picked-up prop");
    if (p.pe.empty())
        ctx.error("pe", "is empty: pe[0] is the current picture that a pick-up shows");
    for (std::size_t i = 0; i < p.fe.size(); ++i)
        if (ctx.need(p.fe[i], rt::LintContext::entry("fe", i),
                     "a target is shown while the prop is selected"))
            ctx.need_on<rt::Button>(p.fe[i].get(), rt::LintContext::entry("fe", i),
                                    "using the prop is its click");
    // With a single target and prop set, OnProps and on_frame would still read fe[1], since they
    // test only that fe is not empty.
    if (p.prop && p.fe.size() < 2)
        ctx.error("fe", "holds " + std::to_string(p.fe.size()) +
                            " targets; a two-stage prop (prop set) uses fe[1] too");
    // Lists shorter than two are left out because OnPicture does not read zh for them. With three
    // pictures, 0 to 2 pass and 3 is reported.
    if (p.rep.size() >= 2 && (p.zh < 0 || static_cast<std::size_t>(p.zh) >= p.rep.size()))
        ctx.error("zh", std::to_string(p.zh) + " is outside rep, which holds " +
                            std::to_string(p.rep.size()) + ": OnPicture shows rep[zh] next");
    for (std::size_t i = 0; i < p.rep.size(); ++i)
        check_slot_picture(p.rep[i], rt::LintContext::entry("rep", i), ctx);
    // save_prop_slot stores a picture name only for a prop with a rep, so without one pe[0] may
    // live anywhere.
    if (!p.rep.empty() && !p.pe.empty()) check_slot_picture(p.pe[0], "pe[0]", ctx);
    ctx.check_indices("OnPicture", {{"rep", p.rep.size()}});
    // A call without an argument carries no index to check against rep, yet it still needs a first
    // entry.
    if (p.rep.empty())
        for (const rt::BoundCall* call : ctx.calls("OnPicture"))
            if (!call->arg)
                ctx.error(*call, "Props_button.OnPicture() shows rep[0], and rep is empty");
    // Note what the inspection view can show. The prop itself shows its pictures in the bar.
    if (const rt::Node* view = p.PropsXX ? p.PropsXX->node() : nullptr) {
        // Both sources count: OnPicture puts entries of rep in the view, while OnProps and Onitm
        // put pe[0] there, which the scene sets at first.
        for (std::size_t i = 0; i < p.rep.size(); ++i)
            ctx.may_show(*view, p.rep[i], rt::LintContext::entry("rep", i));
        if (!p.pe.empty()) ctx.may_show(*view, p.pe[0], "pe[0]");
    }
}

// NeedTexture is not checked: on_frame only compares its entries as pointers and reads nothing
// through them.
void lint_combination(const ChangeItemJuge& c, rt::LintContext& ctx) {
    ctx.need_own<rt::Image>("the check watches the picture of its own image");
    ctx.need(c.itm, "itm", "the selected prop is the marker's parent");
    for (std::size_t i = 0; i < c.MyCondition.size(); ++i) {
        std::string field = rt::LintContext::entry("MyCondition", i);
        ctx.need_each(c.MyCondition[i].NeeditmP, field + ".NeeditmP", "its name is compared");
        ctx.need_each(c.MyCondition[i].OpenObj, field + ".OpenObj", "the condition opens it");
    }
}

void lint_indicators(const jugeitemchange& j, rt::LintContext& ctx) {
    // The table points at the fields of j itself, so one loop can check each reference under its
    // own field name.
    const std::pair<const rt::Ref<rt::Node>*, const char*> nodes[] = {
        {&j.item2active, "item2active"},
        {&j.item3change, "item3change"},
        {&j.item13change, "item13change"},
        {&j.itm, "itm"},
        {&j.item2, "item2"},
        {&j.item12, "item12"},
        {&j.item11change, "item11change"},
        {&j.item5change, "item5change"},
        {&j.item11_1change, "item11_1change"}};
    ctx.need(j.propxx, "propxx", "the indicators watch its picture");
    for (auto [ref, name] : nodes) ctx.need(*ref, name, "every frame reads it");
    ctx.need_each(j.istruelist, "istruelist", "it is shown with its picture");
    // Only a shortage is reported. Three pictures with two nodes fail, while two pictures with
    // three nodes pass.
    if (j.istruelist.size() < j.mytextures.size())
        ctx.error("istruelist", "holds " + std::to_string(j.istruelist.size()) + " nodes for " +
                                    std::to_string(j.mytextures.size()) +
                                    " pictures of mytextures: each picture shows its node");
}

void lint_assembly(const ykj& y, rt::LintContext& ctx) {
    ctx.need_own<rt::Image>("the watcher compares the picture of its own image");
    ctx.need(y.itm, "itm", "the marker shows which prop is selected");
    for (std::size_t k = 0; k < y.de.size(); ++k) {
        const Deformation& e = y.de[k];
        // An entry with Assemble set is passed over, so its button and props may be absent without
        // a report.
        if (e.Assemble) continue;
        std::string field = rt::LintContext::entry("de", k);
        if (ctx.need(e.ps, field + ".ps", "the pair's assemble button"))
            ctx.need_on<rt::Button>(e.ps.get(), field + ".ps", "its clicks are switched");
        // Both pairs deduce to the same type, which the braced list needs. The component check
        // runs only on a reference that is set, since it takes the raw pointer.
        for (auto [ref, name] : {std::pair{&e.prop1, ".prop1"}, std::pair{&e.prop2, ".prop2"}})
            if (ctx.need(*ref, field + name, "one of the pair"))
                ctx.need_on<Props_button>(ref->get(), field + name, "it is read as a prop");
    }
}

}  // namespace game
