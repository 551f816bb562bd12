/*
 * Reports scene setups that the level's save could not restore correctly. The checks for the
 * archive, the level and the repick list share the helpers in the unnamed namespace, and their
 * findings go to the LintContext. Most checks go on after a finding, so one run can show several.
 * The check of pictures is put off with after_rules(), as it reads the list that shown() gives
 * then.
 */
#include "persistence/level_lint.h"

#include <algorithm>

#include "inventory/Props_button.h"
#include "persistence/AutomaticSave.h"
#include "persistence/JsonArchiveControl.h"
#include "persistence/LevelControl.h"
#include "platform/lint/lint_context.h"
#include "platform/resources.h"

namespace game {

namespace {

// A new game resets slots 0 to 15.
constexpr std::size_t kSlots = 16;

// Slot i is the prop at position i, and the prop writes keys of its own savenu.
void check_slots(const std::vector<rt::Ref<rt::Node>>& props, const char* list,
                 rt::LintContext& ctx) {
    // Only reported: the loop below still checks the positions past 15.
    if (props.size() > kSlots)
        ctx.error(list, "holds " + std::to_string(props.size()) +
                            " props; a new game resets slots 0 to 15 only");
    for (std::size_t i = 0; i < props.size(); ++i) {
        std::string field = rt::LintContext::entry(list, i);
        // Both must hold before savenu is read, since the lines below dereference the prop and its
        // Props_button.
        if (!ctx.need(props[i], field, "every slot is saved and restored") ||
            !ctx.need_on<Props_button>(props[i].get(), field, "a slot holds a prop"))
            continue;
        int savenu = props[i]->get_component<Props_button>()->savenu;
        // For example, a prop with savenu 0 at position 1 is an error, because it would write the
        // keys of slot 0.
        if (savenu != static_cast<int>(i))
            ctx.error(field, "the prop " + props[i]->path() + " has savenu " +
                                 std::to_string(savenu) + "; in slot " + std::to_string(i) +
                                 " it needs savenu " + std::to_string(i) +
                                 ", since it writes the keys of its savenu");
        // Looks at earlier positions only, so a prop in slots 2 and 5 is reported once, at 5.
        for (std::size_t k = 0; k < i; ++k)
            if (props[k] == props[i])
                ctx.error(field, "the prop " + props[i]->path() + " is in slot " +
                                     std::to_string(k) + " already");
    }
}

// The root counts as inside itself. A null node counts as outside, so an unset reference gives no
// error.
bool inside(const rt::Node& root, const rt::Node* n) {
    return n && (n == &root || root.is_ancestor_of(n));
}

// Nodes that move in and out of the walk would shift every saved entry after them.
void check_outside(const rt::Node& root, const rt::Node* n, const std::string& field,
                   const char* what, rt::LintContext& ctx) {
    if (inside(root, n))
        ctx.error(field, n->path() + ", " + what + ", is under the level root " + root.path() +
                             ": the saved entries after it would not match their nodes");
}

// A pick-up that fills the bar to 16 reads the tint of its first fifteen children.
void check_bar(const rt::Node& bar, const std::vector<rt::Ref<rt::Node>>& props,
               rt::LintContext& ctx) {
    // The most children the bar can come to hold: those it has now and the listed props that are
    // elsewhere. With 10 children and 6 such props it reaches 16 and the images are checked; with
    // 5 it stays at 15 and the check ends.
    std::size_t most = bar.child_count();
    for (const auto& prop : props)
        if (prop && prop->parent() != &bar) ++most;
    if (most < kSlots) return;
    for (const auto& child : bar.children())
        if (!child->get_component<rt::Image>())
            ctx.error("prpo", "the bar's child " + child->path() + " has no Image, and the bar " +
                                  "can fill up: a full bar reads the tint of each child");
}

}  // namespace

void lint_archive(const JsonArchiveControl& a, rt::LintContext& ctx) {
    auto archives = ctx.find_all<JsonArchiveControl>();
    // back() needs a list that is not empty, which holds as long as the search finds the linted
    // component itself.
    if (archives.back() != &a)
        ctx.error("", "another JsonArchiveControl follows in this scene, on " +
                          archives.back()->node()->path() + ": the last one made is the level's");
    // With no props there is nothing to restore into the bar, so prpo may stay unset.
    if (!a.props.empty() && ctx.need(a.prpo, "prpo", "the props' slots restore them into the bar"))
        check_bar(*a.prpo, a.props, ctx);
    check_slots(a.props, "props", ctx);

    auto levels = ctx.find_all<LevelControl>();
    // Ends the whole check, including the prop checks below that do not need a root.
    if (levels.empty())
        return ctx.error("", "no LevelControl in this scene: the capture has no level root");
    // May be null, which lint_level() reports; here only the checks against the root are then left
    // out.
    const rt::Node* root = levels.back()->Root.get();
    for (std::size_t i = 0; i < a.props.size(); ++i) {
        const rt::Node* prop = a.props[i].get();
        const Props_button* p = prop ? prop->get_component<Props_button>() : nullptr;
        // check_slots() has already reported these entries.
        if (!p) continue;
        std::string field = rt::LintContext::entry("props", i);
        if (p->Props && p->Props != a.prpo)
            ctx.error(field, "the prop " + prop->path() + " picks up into " + p->Props->path() +
                                 ", and its slot restores it into prpo " +
                                 (a.prpo ? a.prpo->path() : std::string("(not set)")));
        if (root) check_outside(*root, p->itm.get(), field + ".itm", "the selection marker", ctx);
        if (root && p->PropsXX)
            check_outside(*root, p->PropsXX->node(), field + ".PropsXX", "the inspection view",
                          ctx);
    }
    if (root) check_outside(*root, a.prpo.get(), "prpo", "the inventory bar", ctx);
    // The opposite direction: props found in the scene that the list does not name.
    for (const Props_button* p : ctx.find_all<Props_button>())
        if (std::find(a.props.begin(), a.props.end(), p->node()) == a.props.end())
            ctx.report(rt::Severity::warning,
                       {p->node(), p->node()->path(), "Props_button", "savenu"},
                       "the prop is not in JsonArchiveControl.props of " + a.node()->path() +
                           ": where it is and its pictures are not saved");
}

void lint_level(const LevelControl& l, rt::LintContext& ctx) {
    auto levels = ctx.find_all<LevelControl>();
    if (levels.back() != &l)
        ctx.error("", "another LevelControl follows in this scene, on " +
                          levels.back()->node()->path() + ": the last one made is the level's");
    if (ctx.find_all<JsonArchiveControl>().empty())
        ctx.error("", "no JsonArchiveControl in this scene: the restore reads its record");
    // The deferred rule dereferences the root, so an unset one must stop here.
    if (!ctx.need(l.Root, "Root", "it is the level root that is saved and restored")) return;
    // The rule keeps a plain pointer to the root, so that node must still exist when the rule
    // runs.
    ctx.after_rules([root = l.Root.get()](rt::LintContext& c) {
        for (const auto& shown : c.shown()) {
            if (!inside(*root, shown.image)) continue;
            const std::string& name = shown.texture->name();
            // mate1/ wins over UI/. A texture in UI/ is therefore an error when mate1/ has another
            // of the same name, because the comparison below is of the textures themselves.
            rt::Texture* found = c.resources().texture("mate1/" + name);
            if (!found) found = c.resources().texture("UI/" + name);
            if (found == shown.texture) continue;
            c.report(rt::Severity::error, shown.by,
                     "the image " + shown.image->path() + " under the level root can show " +
                         shown.texture->path() + ", and the restore looks saved names up under " +
                         "mate1/ and UI/: it finds " +
                         (found ? found->path() : std::string("nothing")) + " for \"" + name +
                         "\"");
        }
    });
}

// This list has to meet the same slot rules as the archive's; the bar and the level root are left
// to lint_archive().
void lint_repick(const AutomaticSave& save, rt::LintContext& ctx) {
    check_slots(save.props, "props", ctx);
}

}  // namespace game
