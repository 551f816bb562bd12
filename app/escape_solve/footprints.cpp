#include "app/escape_solve/footprints.h"

#include "app/escape_solve/play.h"
#include "app/escape_solve/reach.h"
#include "app/pool/wire.h"
#include "platform/component.h"
#include "platform/node.h"
#include "platform/scene/callback_list_codec.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/values/load_context.h"
#include "platform/world.h"
#include "platform/world_observer.h"

namespace app {

namespace {

const rt::Node* node_of(const rt::Object* o) {
    if (auto* n = dynamic_cast<const rt::Node*>(o)) return n;
    if (auto* c = dynamic_cast<const rt::Component*>(o)) return c->node();
    return nullptr;
}

class Watch : public rt::WorldObserver {
public:
    explicit Watch(TapTrace& trace) : trace_(trace) {}
    void on_saved_field_changed(const rt::Node& node) override {
        trace_.changed.insert(node.path());
    }
    void on_tree_changed() override { trace_.shape = true; }

private:
    TapTrace& trace_;
};

}  // namespace

std::string path_of(rt::World& world, const std::string& target) {
    const rt::Node* n = target.size() > 1 && target.front() == '#'
                            ? world.find_by_id(std::string_view(target).substr(1))
                            : world.find_node(target);
    return n ? n->path() : std::string();
}

TapTrace watch_tap(rt::World& world, bool reach, const std::function<void()>& tap) {
    TapTrace trace;
    Watch watch(trace);
    world.add_observer(watch);
    try {
        tap();
    } catch (...) {
        world.remove_observer(watch);
        throw;
    }
    world.remove_observer(watch);
    if (reach) {
        trace.reach_known = true;
        for (std::string& target : reachable_buttons(world).targets)
            trace.reach_after.insert(std::move(target));
    }
    return trace;
}

void write_trace(pool::WireOut& out, const TapTrace& trace) {
    out.number(trace.shape ? 1 : 0);
    out.number(static_cast<std::int64_t>(trace.changed.size()));
    for (const std::string& path : trace.changed) out.text(path);
    out.number(trace.reach_known ? 1 : 0);
    out.number(static_cast<std::int64_t>(trace.reach_after.size()));
    for (const std::string& target : trace.reach_after) out.text(target);
}

TapTrace read_trace(pool::WireIn& in) {
    TapTrace trace;
    trace.shape = in.number() != 0;
    for (auto n = in.number(); n > 0; --n) trace.changed.insert(in.text());
    trace.reach_known = in.number() != 0;
    for (auto n = in.number(); n > 0; --n) trace.reach_after.insert(in.text());
    return trace;
}

bool under(const std::string& path, const std::string& top) {
    return path == top ||
           (path.size() > top.size() && path.starts_with(top) && path[top.size()] == '/');
}

SceneReferences SceneReferences::of_level(const PlayConfig& config) {
    SceneReferences out;
    try {
        // The game's classes and resources, as the level starts with them.
        Play play(config, {}, false);
        rt::World& world = play.world();
        const std::string file = "scenes/" + config.scene + ".json";
        nlohmann::json doc = rt::read_scene_json(config.data_dir / file, file);
        rt::LoadObserver observer;
        observer.reference = [&](const rt::Node& to, const rt::LoadPlace& from) {
            out.refs_.push_back({from.node_path, from.component, from.field, to.path()});
        };
        observer.call = [&](const rt::BoundCall& call) {
            if (const rt::Node* to = node_of(call.target))
                out.calls_.push_back({call.from.node_path, call.from.field, call.cls, to->path()});
        };
        rt::build_scene(doc, file, *world.registry(), world.resources(), &observer);
    } catch (const std::exception&) {
        return {};
    }
    return out;
}

std::set<std::string> SceneReferences::of_button(const std::string& button) const {
    std::set<std::string> out{button};
    std::set<std::string> components;
    for (const Call& c : calls_) {
        if (c.from != button) continue;
        out.insert(c.to);
        if (c.cls != "Node") components.insert(c.to + ":" + c.cls);
    }
    for (const Ref& r : refs_)
        if ((r.from == button && r.component == "Button") ||
            components.contains(r.from + ":" + r.component))
            out.insert(r.to);
    return out;
}

SceneReferences::Inbound SceneReferences::into(const std::string& top) const {
    Inbound in;
    // The entries that change a node inside, by their place: their targets are not read.
    std::set<std::string> changing;
    for (const Call& c : calls_) {
        if (under(c.from, top) || !under(c.to, top)) continue;
        if (c.cls != "Node") {
            in.opaque = true;
            continue;
        }
        in.changed[c.from].insert(c.to);
        changing.insert(c.from + "|" + c.field + "|" + c.to);
    }
    for (const Ref& r : refs_) {
        if (under(r.from, top) || !under(r.to, top)) continue;
        if (changing.contains(r.from + "|" + r.field + "|" + r.to)) continue;
        // A node argument of a list entry: a handler does with it what it does.
        if (r.component == "Button") in.opaque = true;
        in.read.insert(r.to);
    }
    return in;
}

bool independent(const std::set<std::string>& names_a, const TapTrace& a,
                 const std::string& target_a, const std::set<std::string>& names_b,
                 const TapTrace& b, const std::string& target_b) {
    if (a.shape || b.shape || !a.reach_known || !b.reach_known) return false;
    if (!a.reach_after.contains(target_b) || !b.reach_after.contains(target_a)) return false;
    auto meets = [](const std::set<std::string>& x, const std::set<std::string>& y) {
        for (const std::string& path : x)
            if (y.contains(path)) return true;
        return false;
    };
    return !meets(names_a, names_b) && !meets(a.changed, names_b) && !meets(b.changed, names_a) &&
           !meets(a.changed, b.changed);
}

bool SceneReferences::reaches_out(const std::string& top) const {
    for (const Ref& r : refs_)
        if (under(r.from, top) && !under(r.to, top)) return true;
    return false;
}

}  // namespace app
