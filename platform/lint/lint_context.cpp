/*
 * Answers a rule's questions about the scene being checked and collects what it reports.
 * begin_scene and begin_component set the current scene and component, and the queries and reports
 * read that shared state, so both must be called before a rule runs. The error, warning and check
 * functions end in report, which words the place through where and appends to findings_. Checks
 * given to after_rules wait in later_ until end_scene makes their component current again and runs
 * them.
 */
#include "platform/lint/lint_context.h"

#include "platform/components/animation_player.h"
#include "platform/components/image.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/text_escape.h"

namespace rt {

std::string Finding::line() const {
    // Names and texts come from the files; a control character in them would break the line.
    return escape_control(where + (severity == Severity::error ? ": error: " : ": warning: ") +
                          message);
}

LintContext::LintContext(const GameConfig& game, const std::vector<LintScene>& scenes,
                         Resources& resources, const Registry& registry)
    : game_(game), scenes_(scenes), resources_(resources), registry_(registry) {}

// A refused match ends the search with null, the same answer as for an unknown name, so a caller
// that must tell the two apart has to look through scenes().
const LintScene* LintContext::scene_named(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s.name == name) return s.refused ? nullptr : &s;
    return nullptr;
}

// Matches the target by address, so two components of one class on different nodes do not see each
// other's calls. The results point into the scene's own list and are good as long as it is
// unchanged.
std::vector<const BoundCall*> LintContext::calls(std::string_view handler) const {
    std::vector<const BoundCall*> out;
    for (const auto& call : scene_->calls)
        if (call.target == component_ && call.handler == handler) out.push_back(&call);
    return out;
}

// Goes by the node the entry is written on, where calls goes by the component it targets.
std::vector<const BoundCall*> LintContext::calls_from(const Node& node) const {
    std::vector<const BoundCall*> out;
    for (const auto& call : scene_->calls)
        if (call.from.node == &node) out.push_back(&call);
    return out;
}

// The JSON type decides, not the value: 2 gives 2, while 2.0 is a float and gives none.
std::optional<long long> LintContext::int_arg(const BoundCall& call) {
    if (!call.arg || !call.arg->is_number_integer()) return std::nullopt;
    return call.arg->get<long long>();
}

// A class the registry does not know falls back to the name made from its type.
std::string LintContext::name_of(std::type_index type) const {
    const ClassEntry* e = registry_.find(type);
    return e ? e->name : class_name(type);
}

std::string LintContext::where(const LoadPlace& at) const {
    // Before the first begin_scene there is no scene, and a finding can only belong to game.json.
    std::string out = scene_ ? scene_->file : std::string("game.json");
    // Climbs from the node to the nearest one put in from a piece and stops there, so with nested
    // pieces the innermost is named: "scenes/a.json: piece pieces/pad.json: /Root/Lamp:
    // Lamp.bulbs".
    if (scene_)
        for (const Node* n = at.node; n; n = n->parent())
            if (auto it = scene_->pieces.find(n); it != scene_->pieces.end()) {
                out += ": " + it->second;
                break;
            }
    if (!at.node_path.empty()) out += ": " + at.node_path;
    if (!at.component.empty())
        out += ": " + at.component + (at.field.empty() ? "" : "." + at.field);
    else if (!at.field.empty())
        out += ": " + at.field;
    return out;
}

void LintContext::report(Severity severity, const LoadPlace& at, const std::string& message) {
    findings_.push_back({severity, where(at), message});
}

// Needs a current component, since begin_scene leaves node_ null. An empty field puts the finding
// on the component as a whole.
void LintContext::error(std::string_view field, const std::string& message) {
    report(Severity::error, {node_, node_->path(), class_name_, std::string(field)}, message);
}

void LintContext::warning(std::string_view field, const std::string& message) {
    report(Severity::warning, {node_, node_->path(), class_name_, std::string(field)}, message);
}

// Reports at the list entry that makes the call, which may sit on another node than the component
// under check.
void LintContext::error(const BoundCall& at, const std::string& message) {
    report(Severity::error, at.from, message);
}

void LintContext::warning(const BoundCall& at, const std::string& message) {
    report(Severity::warning, at.from, message);
}

void LintContext::check_indices(
    std::string_view handler, std::initializer_list<std::pair<std::string_view, std::size_t>> lists,
    Severity severity) {
    for (const BoundCall* call : calls(handler)) {
        auto index = int_arg(*call);
        // An entry without an int argument is passed over here, not reported.
        if (!index) continue;
        for (const auto& [list, size] : lists) {
            // For a list of 3, indices 0 to 2 pass and 3 is outside; an empty list has no index
            // that passes. The sign is tested before the cast, which would wrap a negative number.
            if (*index >= 0 && static_cast<std::size_t>(*index) < size) continue;
            report(severity, call->from,
                   class_name_ + "." + std::string(handler) + "(" + std::to_string(*index) +
                       ") on " + node_->path() + " is outside " + std::string(list) +
                       ", which holds " + std::to_string(size));
            break;
        }
    }
}

// An empty field means the player was looked for on the component's own node, which changes the
// wording for a null player. Null is tested first because find needs a player.
void LintContext::check_clip(const AnimationPlayer* player, std::string_view clip,
                             std::string_view field, Severity severity) {
    std::string what;
    if (!player)
        what = field.empty()
                   ? "its node has no AnimationPlayer to play \"" + std::string(clip) + "\""
                   : "is not set: it plays \"" + std::string(clip) + "\"";
    else if (!player->find(clip))
        what = "the animation player on " + player->node()->path() + " has no clip \"" +
               std::string(clip) + "\"";
    if (!what.empty())
        report(severity, {node_, node_->path(), class_name_, std::string(field)}, what);
}

void LintContext::check_kept_root() {
    const Node* top = node_;
    while (top->parent()) top = top->parent();
    const Node& root = *top;
    if (&root != node_) {
        error("", "keeps its node across scene loads, and only a scene root can be kept: " +
                      node_->path() + " is under " + root.path());
        return;
    }
    // emplace keeps the first entry, so when two classes share a root, the second gets the error
    // and it->second names the first.
    auto [it, fresh] = kept_.emplace(&root, class_name_);
    if (!fresh) {
        error("", "shares the root " + root.path() + " with " + it->second +
                      ": a later copy of either destroys the other with its node");
        return;
    }
    auto inside = [&](const Node* n) { return n == &root || root.is_ancestor_of(n); };
    for (const auto& ref : scene_->references) {
        bool from_inside = inside(ref.from.node), to_inside = inside(ref.to);
        // A reference with both ends on one side of the tree's edge is passed over. One that
        // crosses it breaks when one side is destroyed: the rest of the scene at the next load, or
        // this tree when an earlier copy already lives.
        if (from_inside == to_inside) continue;
        report(Severity::error, ref.from,
               from_inside ? "refers to " + ref.to->path() + ", outside the tree of " +
                                 root.path() + " that " + class_name_ +
                                 " keeps across scene loads: it is gone after the next load"
                           : "refers to " + ref.to->path() + ", in the tree of " + root.path() +
                                 " that " + class_name_ +
                                 " keeps across scene loads: when another copy already lives, "
                                 "this one is destroyed with its node");
    }
}

void LintContext::may_show(const Node& image, const Texture* texture, std::string_view field) {
    may_show(image, texture, {node_, node_->path(), class_name_, std::string(field)});
}

// Null is dropped here, so readers of shown() can use the texture without a test.
void LintContext::may_show(const Node& image, const Texture* texture, const LoadPlace& by) {
    if (texture) shown_.push_back({&image, texture, by});
}

// Stores the current component with the check, because other components will have become current
// by the time it runs.
void LintContext::after_rules(std::function<void(LintContext&)> check) {
    later_.push_back({node_, component_, class_name_, std::move(check)});
}

// The cleared lists hold addresses of nodes in the scene before. findings_ is kept, as it gathers
// over all scenes until take_findings.
void LintContext::begin_scene(const LintScene& scene) {
    scene_ = &scene;
    shown_.clear();
    later_.clear();
    kept_.clear();
    node_ = nullptr;
    component_ = nullptr;
}

void LintContext::begin_component(const Node& node, const Component& component,
                                  std::string class_name) {
    node_ = &node;
    component_ = &component;
    class_name_ = std::move(class_name);
}

void LintContext::end_scene() {
    // A check may add checks of its own.
    for (std::size_t i = 0; i < later_.size(); ++i) {
        // A copy, because a check that calls after_rules can make later_ move its storage, and a
        // reference to the running function would then dangle.
        Later later = later_[i];
        begin_component(*later.node, *later.component, later.class_name);
        try {
            later.check(*this);
        } catch (const std::exception& e) {
            error("", std::string("a lint rule stopped: ") + e.what());
        }
    }
    later_.clear();
}

}  // namespace rt
