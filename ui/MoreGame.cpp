/*
 * Fills a list of link entries from Infors and opens a web page when one is clicked. The first
 * activation checks the template with template_fault, fills it as entry 0 and clones it for the
 * rest, while CreateNewItem hooks up each click. A click reads its entry's node name back into a
 * number and OpenLink looks that index up in Infors, so names and list positions must stay in
 * step. Onprav takes its address from the game settings instead, and both routes end in open. The
 * lint uses template_fault too, to report the same faults ahead of a run.
 */
#include "ui/MoreGame.h"

#include <charconv>
#include <optional>

#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/values/record.h"
#include "platform/world.h"
#include "ui/ui_support.h"

namespace game {

namespace {

// The product setting of data/game.json that holds the privacy-policy address.
constexpr const char* kPrivacySetting = "privacyPolicyUrl";

// Says what is wrong with the template entry, or nothing.
std::optional<std::string> template_fault(const rt::Node* container) {
    // Each test clears the way for the next: the container is known before child(0) is taken, and
    // the count of two before children 0 and 1 are looked at. CreateNewItem relies on these
    // components without testing for them again.
    if (!container) return "MoreGameContainer is not set";
    if (container->child_count() == 0) return "MoreGameContainer has no template entry";
    const rt::Node& entry = *container->child(0);
    std::string name = "the template entry " + entry.path();
    if (!entry.get_component<rt::Button>()) return name + " has no Button";
    if (entry.child_count() < 2) return name + " needs an icon child and a title child";
    if (!entry.child(0)->get_component<rt::SpriteImage>())
        return name + " has no SpriteImage on its child 0";
    if (!entry.child(1)->get_component<rt::Text>()) return name + " has no Text on its child 1";
    return std::nullopt;
}

// The entry number a node name spells, exactly as the entries are named ("0", "1", ...).
std::optional<int> entry_number(const std::string& name) {
    int n = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name must be a number: "12a" stops at the a, an empty name or a number too big for
    // int sets ec, and "-1" parses but is below zero.
    if (ec != std::errc() || end != name.data() + name.size() || n < 0) return std::nullopt;
    // Rejects other spellings of a number: "07" parses as 7, which is written "7".
    if (std::to_string(n) != name) return std::nullopt;
    return n;
}

void check_link(const std::string& link, const std::string& field, const std::string& what,
                rt::LintContext& ctx) {
    if (!rt::is_openable_url(link))
        ctx.error(field, what + "\"" + link + "\", not an http or https link: it is never opened");
}

void lint_panel(const MoreGame& m, rt::LintContext& ctx) {
    // An empty list builds nothing, so its template may be incomplete.
    if (!m.Infors.empty())
        if (auto fault = template_fault(m.MoreGameContainer.get()))
            ctx.error("MoreGameContainer", *fault + ": no entry is built");
    for (std::size_t i = 0; i < m.Infors.size(); ++i)
        check_link(m.Infors[i].AndroidLink, "Infors[" + std::to_string(i) + "].AndroidLink", "is ",
                   ctx);
    // Checked only when ctx.calls has something for Onprav. The field name is empty because the
    // address is a game setting, not a member of the panel.
    if (!ctx.calls("Onprav").empty())
        check_link(ctx.game().setting(kPrivacySetting), "",
                   std::string("Onprav opens the ") + kPrivacySetting + " setting of game.json, ",
                   ctx);
}

}  // namespace

void MoreGameInfor::describe(rt::RecordInfo<MoreGameInfor>& r) {
    r.name("MoreGameInfor")
        .field("AndroidName", &MoreGameInfor::AndroidName)
        .field("AndroidLink", &MoreGameInfor::AndroidLink)
        .field("AndroidIcon", &MoreGameInfor::AndroidIcon)
        .field("IosName", &MoreGameInfor::IosName)
        .field("IosLink", &MoreGameInfor::IosLink)
        .field("IosIcon", &MoreGameInfor::IosIcon);
}

void MoreGame::describe(rt::ClassInfo<MoreGame>& c) {
    c.field("Infors", &MoreGame::Infors)
        .field("MoreGameContainer", &MoreGame::MoreGameContainer)
        .handler("Show", &MoreGame::Show)
        .handler("OnBtnCloseClick", &MoreGame::OnBtnCloseClick)
        .handler("Onprav", &MoreGame::Onprav)
        .lint(lint_panel);
}

void MoreGame::on_first_activation() {
    CreateItems();
}

void MoreGame::Show() {
    node()->set_active(true);
}

void MoreGame::OnBtnCloseClick() {
    node()->set_active(false);
}

void MoreGame::Onprav() {
    rt::SceneManager* scenes = world_ref().scenes();
    // Without a scene manager the address is empty, which open reports.
    std::string url = scenes ? scenes->config().setting(kPrivacySetting) : std::string();
    open(url, std::string("the ") + kPrivacySetting + " setting of game.json");
}

void MoreGame::CreateItems() {
    // An empty list leaves the template as it is, with its own name, icon and title.
    if (Infors.empty()) return;
    // Checked before the first change, so that a bad template leaves no half-built list.
    if (auto fault = template_fault(MoreGameContainer.get())) return report_error(*this, *fault);
    rt::Node& container = *MoreGameContainer;
    rt::Node* entry = container.child(0);
    entry->set_name("0");
    CreateNewItem(0, entry);
    // With three Infors, the template itself serves as entry 0 and two clones become 1 and 2.
    for (int i = 1; i < static_cast<int>(Infors.size()); ++i) {
        // Cloned after the template was filled as entry 0; the clone keeps no appended clicks.
        rt::Node* copy = container.add_child(entry->clone());
        copy->set_name(std::to_string(i));
        CreateNewItem(i, copy);
    }
}

void MoreGame::CreateNewItem(int index, rt::Node* obj) {
    const MoreGameInfor& info = rt::at(Infors, index);
    // The click handler holds this reference, not the bare pointer, so that it can test whether
    // the node is still there.
    rt::Ref<rt::Node> entry(obj);
    obj->component<rt::Button>().on_click().append_call(
        this,
        [this, entry] {
            if (!entry) return;
            // The name at the moment of the click decides the link.
            const std::string& name = entry->name();
            auto n = entry_number(name);
            if (!n) return report_error(*this, "entry \"" + name + "\" is not named by its number");
            OpenLink(*n);
        },
        "MoreGame.OpenLink");
    obj->child(0)->component<rt::SpriteImage>().set_sprite(info.AndroidIcon);
    obj->child(1)->component<rt::Text>().set_text(info.AndroidName);
}

void MoreGame::OpenLink(int index) {
    // The number comes from a node name, so a node renamed "9" in a list of three gets this far
    // and is refused here.
    if (index < 0 || index >= static_cast<int>(Infors.size()))
        return report_error(*this, "entry " + std::to_string(index) + " is not in a list of " +
                                       std::to_string(Infors.size()));
    open(Infors[index].AndroidLink, "the link of entry " + std::to_string(index));
}

void MoreGame::open(const std::string& link, const std::string& what) {
    if (link.empty()) return report_error(*this, what + " is empty");
    // The runtime opens http and https links only, never through a shell, and names any other.
    world_ref().open_url(link);
}

}  // namespace game
