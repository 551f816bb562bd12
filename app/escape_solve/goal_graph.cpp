/*
 * Rebuilds the level's scene apart from the running game and works out, to a fixed point, which
 * nodes can be shown, which components can act and which list entries can fire. If no entry that
 * ends the level fires, it walks back from the first such entry and writes the chain of steps up
 * to the one that is missing. The forward pass must be complete before the walk back, since the
 * walk reads its results to tell what is still hidden or unmet.
 */
#include "app/escape_solve/goal_graph.h"

#include <map>
#include <set>
#include <typeindex>
#include <vector>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/callback_list_codec.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_pieces.h"
#include "platform/values/load_context.h"
#include "platform/world.h"

namespace app {

namespace {

// Both nodes belong to the scene the graph holds, so a FieldRef is good only as long as that
// scene.
struct FieldRef {
    const rt::Node* from;
    std::string component;
    std::string field;  // "Open", without an index
    const rt::Node* to;
};

const rt::Node* node_of(const rt::Object* o) {
    if (auto* n = dynamic_cast<const rt::Node*>(o)) return n;
    if (auto* c = dynamic_cast<const rt::Component*>(o)) return c->node();
    return nullptr;
}

std::string base_field(const std::string& field) {
    // "Open[1].x" gives "Open", the form in which the field is looked up in its class entry; a
    // name without index or dot comes back whole.
    return field.substr(0, field.find_first_of("[."));
}

// load() comes first, then take_state() if there is a state, then cause(). The sets keep addresses
// of elements of calls_, so calls_ must not grow or be copied once load() is done. The registry
// and the goal are held by reference and must outlive the graph.
class Graph {
public:
    Graph(const rt::Registry& registry, const Goal& goal) : registry_(registry), goal_(goal) {}

    bool load(const PlayConfig& config) {
        rt::Log log;
        rt::Resources resources(config.data_dir / "Resources", log);
        rt::LoadObserver observer;
        observer.reference = [&](const rt::Node& to, const rt::LoadPlace& from) {
            // A reference without a source node cannot be tied to a component, so it is left out.
            if (from.node)
                refs_.push_back({from.node, from.component, base_field(from.field), &to});
        };
        observer.call = [&](const rt::BoundCall& call) { calls_.push_back(call); };
        try {
            const std::string file = "scenes/" + config.scene + ".json";
            // The tree the game loads: the scene with its pieces put in.
            auto doc = rt::read_scene_json(config.data_dir / file, file);
            auto pieces = rt::expand_pieces(doc, file, config.data_dir, registry_, resources);
            scene_ = rt::build_scene(doc, file, registry_, resources, &observer, &pieces.origins);
        } catch (const std::exception&) {
            return false;
        }
        // Ids are kept with the "#" so that messages print them as targets are written. A node
        // with several ids keeps the first one met.
        for (const auto& [id, ref] : scene_->ids)
            if (const rt::Node* n = ref.get()) ids_.emplace(n, "#" + id);
        for (const auto& root : scene_->roots) index(*root);
        return true;
    }

    // The nodes as `state` shows them and where it holds them (a prop in the bar): found by
    // id, else by path.
    void take_state(const rt::World& state) {
        std::map<const rt::Node*, const rt::Node*> of_live;
        std::vector<std::pair<const rt::Node*, const rt::Node*>> found;
        for (const rt::Node* n : nodes_) {
            auto it = ids_.find(n);
            const rt::Node* live = it != ids_.end()
                                       ? state.find_by_id(std::string_view(it->second).substr(1))
                                       : state.find_node(n->path());
            // A node the state does not have counts as hidden.
            shown_[n] = live && live->active_self();
            if (live) {
                of_live.emplace(live, n);
                found.emplace_back(n, live);
            }
        }
        // A second pass, because a node's new parent may come later in nodes_ than the node
        // itself. For a prop now under the bar, the live parent maps back to the scene's bar,
        // which differs from the prop's own parent, so the bar is noted. A live parent unknown to
        // the scene is skipped.
        for (const auto& [n, live] : found) {
            auto parent = of_live.find(live->parent());
            if (parent != of_live.end() && parent->second != n->parent())
                moved_[n].push_back(parent->second);
        }
    }

    std::string cause() {
        settle();
        const rt::BoundCall* end = nullptr;
        for (const rt::BoundCall& call : calls_) {
            if (!ends(call)) continue;
            // One ending entry that can fire is enough for an empty answer; only when none can is
            // the first in load order explained.
            if (fired_.contains(&call)) return {};
            if (!end) end = &call;
        }
        if (!end) return {};
        return end->cls + "." + end->handler + why_call(*end);
    }

private:
    void index(const rt::Node& n) {
        nodes_.push_back(&n);
        shown_[&n] = n.active_self();
        for (const auto& c : n.components()) {
            const rt::Component& component = *c;
            if (const rt::ClassEntry* e = registry_.find(std::type_index(typeid(component))))
                components_.push_back({&component, e});
        }
        for (const auto& child : n.children()) index(*child);
    }

    bool ends(const rt::BoundCall& call) const {
        if (goal_.handlers.contains(call.cls + "." + call.handler)) return true;
        if (!goal_.leaving) return false;
        const rt::ClassEntry* e = registry_.find(call.cls);
        // The handler is looked up by its name and by whether the entry passes an argument.
        const rt::HandlerInfo* h = e ? e->handler(call.handler, call.arg.has_value()) : nullptr;
        return h && h->leaves_scene;
    }

    std::string name(const rt::Node* n) const {
        auto it = ids_.find(n);
        return it != ids_.end() ? it->second : n->path();
    }
    std::string name(const rt::Component* c, const rt::ClassEntry* e) const {
        return e->name + " " + name(c->node());
    }

    // Shown, under shown parents (or moved under one by a list).
    bool live(const rt::Node* n, int depth = 0) const {
        if (!n) return true;
        // The depth limit ends the recursion when moves form a ring, such as one entry putting A
        // under B and another B under A.
        if (depth > 256 || !shown_.at(n)) return false;
        if (!n->parent() || live(n->parent(), depth + 1)) return true;
        auto it = moved_.find(n);
        if (it != moved_.end())
            for (const rt::Node* to : it->second)
                if (live(to, depth + 1)) return true;
        return false;
    }

    // Gives the first component of the entry's class on the node that holds the list; `entry` is
    // written only when one is found.
    const rt::Component* owner(const rt::BoundCall& call, const rt::ClassEntry** entry) const {
        for (const auto& [c, e] : components_)
            if (c->node() == call.from.node && e->name == call.from.component) {
                *entry = e;
                return c;
            }
        return nullptr;
    }

    // A click list runs when its button can be tapped; another list when its component acts.
    bool owner_runs(const rt::BoundCall& call) const {
        if (call.from.component == "Button") return live(call.from.node);
        const rt::ClassEntry* e = nullptr;
        const rt::Component* c = owner(call, &e);
        return c && acting_.contains(c);
    }

    bool met(const rt::Component* c, const rt::OpenNeed& need) const {
        // A need with a `never` text cannot be met by any entry, whatever has fired.
        if (!need.never.empty()) return false;
        // Only entries that have fired count. A need without an argument takes any; a need of 3 is
        // met only by an entry that passes 3.
        for (const rt::BoundCall* call : fired_)
            if (call->target == c && call->handler == need.handler &&
                (!need.arg || (call->arg && *call->arg == *need.arg)))
                return true;
        return false;
    }

    bool opens(const rt::Component* c, const rt::ClassEntry* e) const {
        if (!acting_.contains(c)) return false;
        if (!e->opens_when) return true;
        for (const rt::OpenNeed& need : e->opens_when(*c))
            if (!met(c, need)) return false;
        return true;
    }

    // Whether `c` shows `to` once it acts (and opens, for a class that waits).
    bool may_show(const rt::Component* c, const rt::ClassEntry* e, const FieldRef& r) const {
        if (r.from != c->node() || r.component != e->name) return false;
        const rt::FieldInfo* f = e->field(r.field);
        // The targets of a list are what it calls, followed as calls.
        if (f && f->type.find("callbacks") != std::string::npos) return false;
        if (!e->shows_known) return true;
        // In a class that marks its fields, one that is unmarked or not found shows nothing.
        return f && f->shows;
    }

    void show(const rt::Node* n, bool& changed) {
        if (n && !shown_[n]) shown_[n] = changed = true;
    }

    // Repeats until a pass adds nothing. Shown nodes, acting components and fired entries only
    // grow, so it ends. Entries that hide a node are not followed: once shown here, a node stays
    // shown, whatever order the taps would need.
    void settle() {
        for (bool changed = true; changed;) {
            changed = false;
            for (const rt::BoundCall& call : calls_) {
                if (fired_.contains(&call) || !owner_runs(call)) continue;
                fired_.insert(&call);
                changed = true;
                const rt::Node* target = node_of(call.target);
                if (call.cls == "Node" && call.handler == "SetActive" && call.arg &&
                    *call.arg == true)
                    show(target, changed);
                if (call.cls == "Node" && call.handler == "SetParent" && call.arg &&
                    call.arg->is_string()) {
                    std::string to = call.arg->get<std::string>();
                    // The scene's id table is searched without the "#".
                    if (to.starts_with("#")) to.erase(0, 1);
                    // The old parent still counts too. Firing has already set `changed`, so
                    // another pass will look at the node under its new parent.
                    if (auto it = scene_->ids.find(to); it != scene_->ids.end() && it->second)
                        moved_[target].push_back(it->second.get());
                }
                // A called component acts even if it is no Behaviour or its node is hidden.
                if (auto* c = dynamic_cast<const rt::Component*>(call.target)) acting_.insert(c);
            }
            for (const auto& [c, e] : components_) {
                if (!acting_.contains(c) && dynamic_cast<const rt::Behaviour*>(c) &&
                    live(c->node())) {
                    acting_.insert(c);
                    changed = true;
                }
                // Asked after acting_ is updated, so a class that waits for nothing shows its
                // nodes in the same pass.
                if (!opens(c, e)) continue;
                for (const FieldRef& r : refs_)
                    if (may_show(c, e, r)) show(r.to, changed);
            }
        }
    }

    // --- Why: each step the first thing that would bring it about, followed back.

    std::string why_call(const rt::BoundCall& call) {
        // An entry is known by its address, so callers must pass the element of calls_ and not a
        // copy. Meeting it again means the chain has come round to itself, and stopping here ends
        // the recursion.
        if (!seen_.insert(&call).second) return ", which comes only after it";
        if (call.from.component == "Button")
            return " <- tap " + name(call.from.node) + why_live(call.from.node);
        const rt::ClassEntry* e = nullptr;
        const rt::Component* c = owner(call, &e);
        if (!c) return ", which nothing runs";
        return " <- " + name(c, e) + why_acts(c);
    }

    std::string why_live(const rt::Node* n) {
        // Blames the nearest hidden node, starting with `n` itself and going up its parents in the
        // scene.
        for (const rt::Node* at = n; at; at = at->parent())
            if (!shown_.at(at)) return " <- " + name(at) + why_shown(at);
        return ", which is shown but never runs";
    }

    std::string why_acts(const rt::Component* c) {
        // A call into the component is followed before its own start is considered, and only the
        // first such call.
        for (const rt::BoundCall& call : calls_)
            if (call.target == c) return why_call(call);
        if (dynamic_cast<const rt::Behaviour*>(c)) return why_live(c->node());
        return ", which nothing calls";
    }

    std::string why_shown(const rt::Node* n) {
        if (!seen_nodes_.insert(n).second) return ", which comes only after it";
        // An entry that shows the node is preferred to a class that may show it through a field.
        for (const rt::BoundCall& call : calls_)
            if (node_of(call.target) == n && call.cls == "Node" && call.handler == "SetActive" &&
                call.arg && *call.arg == true)
                return why_call(call);
        for (const auto& [c, e] : components_)
            for (const FieldRef& r : refs_)
                if (r.to == n && may_show(c, e, r)) {
                    // A component that does not act yet is explained by what would start it; one
                    // that acts is held back by its needs.
                    if (!acting_.contains(c)) return " <- " + name(c, e) + why_acts(c);
                    return " <- " + name(c, e) + " open" + why_needs(c, e);
                }
        return ", which nothing shows";
    }

    std::string why_needs(const rt::Component* c, const rt::ClassEntry* e) {
        if (!e->opens_when) return ", which it does once it acts";
        for (const rt::OpenNeed& need : e->opens_when(*c)) {
            if (met(c, need)) continue;
            std::string out = " <- " + need.what;
            // For a need whose `what` is "Disk[1] at 3" and whose `never` is "which it never
            // shows", the chain ends in " <- Disk[1] at 3, which it never shows".
            if (!need.never.empty()) return out + ", " + need.never;
            std::string call_text =
                need.handler + "(" + (need.arg ? need.arg->dump() : std::string()) + ")";
            for (const rt::BoundCall& call : calls_)
                if (call.target == c && call.handler == need.handler &&
                    (!need.arg || (call.arg && *call.arg == *need.arg)))
                    return out + why_call(call);
            // Names the missing call: handler "Set" with argument 3 prints as "Set(3)", and
            // without an argument as "Set()".
            return out + ", which nothing brings about: no entry calls " + call_text;
        }
        return ", which it does once it acts";
    }

    const rt::Registry& registry_;
    const Goal& goal_;
    // Owns the nodes and components that the tables below point to.
    std::unique_ptr<rt::Scene> scene_;
    std::vector<rt::BoundCall> calls_;
    std::vector<FieldRef> refs_;
    std::map<const rt::Node*, std::string> ids_;
    std::vector<const rt::Node*> nodes_;
    std::vector<std::pair<const rt::Component*, const rt::ClassEntry*>> components_;
    std::map<const rt::Node*, bool> shown_;
    // Further parents a node may stand under, besides its own in the scene.
    std::map<const rt::Node*, std::vector<const rt::Node*>> moved_;
    std::set<const rt::BoundCall*> fired_;
    std::set<const rt::Component*> acting_;
    // The entries and nodes the walk back has already explained; they are apart from the results
    // of settle().
    std::set<const rt::BoundCall*> seen_;
    std::set<const rt::Node*> seen_nodes_;
};

}  // namespace

std::string goal_cause(const PlayConfig& config, const rt::Registry& registry,
                       const rt::World* state) {
    Graph graph(registry, config.goal);
    if (!graph.load(config)) return {};
    // Must follow load(): it replaces the shown flags that load() took from the scene.
    if (state) graph.take_state(*state);
    return graph.cause();
}

}  // namespace app
