#include "platform/world.h"

#include "platform/world_detail.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ads/ads_sdk.h"
#include "platform/backends/headless/headless_audio.h"
#include "platform/backends/headless/headless_services.h"
#include "platform/behaviour.h"
#include "platform/components/animation_player.h"
#include "platform/components/button.h"
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/components/text.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"

namespace rt {

using detail::kTimeEpsilon;
using detail::where;

namespace {

thread_local World* current_world = nullptr;

// Components of the subtree that is active in hierarchy, in tree order.
void collect_active(Node& n, std::vector<Component*>& out) {
    if (!n.active_self() || n.is_destroy_pending()) return;
    for (auto& c : n.components()) out.push_back(c.get());
    for (auto& child : n.children()) collect_active(*child, out);
}

void collect_all(Node& n, std::vector<Component*>& out) {
    for (auto& c : n.components()) out.push_back(c.get());
    for (auto& child : n.children()) collect_all(*child, out);
}

}  // namespace

void World::log_error_at(const Component& c, const char* stage, const char* what) {
    log_.error(where(c, stage) + ": " + what);
}

World* World::current() {
    return current_world;
}

World::World(WorldConfig config) : config_(std::move(config)), scene_(std::make_unique<Scene>()) {
    previous_current_ = current_world;
    current_world = this;
    log_.set_echo(config_.log_echo);
    time_.fixed_step = config_.fixed_step > 0 ? config_.fixed_step : 0.02;
    files_ = std::make_unique<FileWriter>(log_);
    // What a killed run left half-written is junk; the files themselves are whole.
    if (!config_.save_dir.empty()) remove_stale_temporaries(config_.save_dir);
    if (!config_.save_dir.empty())
        prefs_ = std::make_unique<PrefStore>(*files_, config_.save_dir / "prefs.json", log_);
    resources_ = std::make_unique<Resources>(config_.resources_dir, log_);
    audio_ = config_.audio;
    if (!audio_) {
        own_audio_ = std::make_unique<HeadlessAudio>();
        own_audio_->set_clock([this] { return time_.time; });
        audio_ = own_audio_.get();
    }
    browser_ = config_.browser;
    if (!browser_) {
        own_browser_ = std::make_unique<HeadlessBrowser>();
        browser_ = own_browser_.get();
    }
    network_ = config_.network;
    if (!network_) {
        own_network_ = std::make_unique<HeadlessNetwork>();
        network_ = own_network_.get();
    }
}

World::~World() {
    flush();
    // Coroutine frames go before the nodes their locals may point at; a handle kept by game code
    // then reads a record without a frame.
    for (auto& rec : sequences_)
        if (rec->handle) rec->handle.destroy();
    for (auto& rec : sequences_) rec->handle = {};
    sequences_.clear();
    // Nodes go first, while the services they may touch on their way out still exist.
    pending_scene_.reset();
    scene_.reset();
    persistent_.clear();
    if (current_world == this) current_world = previous_current_;
}

PrefStore& World::prefs() {
    if (!prefs_) throw Error("no app data directory: the preference store is not available");
    return *prefs_;
}

void World::stamp_entry(Behaviour& b) const {
    if (!b.entry_ && config_.registry) b.set_entry(config_.registry->find(typeid(b)));
}

// ---- tree ----

Node* World::add_root(std::unique_ptr<Node> root) {
    Node* raw = root.get();
    scene_->roots.push_back(std::move(root));
    raw->set_world_recursive(this);
    on_structure_changed();
    if (raw->active_self()) activate_tree({raw});
    return raw;
}

std::unique_ptr<Node> World::take_root(Node& root) {
    for (auto* list : {&scene_->roots, &persistent_}) {
        auto it =
            std::find_if(list->begin(), list->end(), [&](auto& n) { return n.get() == &root; });
        if (it != list->end()) {
            auto out = std::move(*it);
            list->erase(it);
            root.keep_across_scenes_ = false;
            on_structure_changed();
            return out;
        }
    }
    return nullptr;
}

void World::keep_across_scenes(Node& root) {
    if (root.parent()) {
        log_.error(root.path() + ": only a root node can survive scene loads");
        return;
    }
    if (root.keep_across_scenes_) return;
    auto it = std::find_if(scene_->roots.begin(), scene_->roots.end(),
                           [&](auto& n) { return n.get() == &root; });
    if (it == scene_->roots.end()) return;
    root.keep_across_scenes_ = true;
    for (auto id = scene_->ids.begin(); id != scene_->ids.end();) {
        Node* n = id->second.get();
        if (n && (n == &root || root.is_ancestor_of(n))) {
            persistent_ids_[id->first] = id->second;
            id = scene_->ids.erase(id);
        } else {
            ++id;
        }
    }
    persistent_.push_back(std::move(*it));
    scene_->roots.erase(it);
    on_structure_changed();
}

bool World::is_kept_across_scenes(const Node& node) const {
    const Node* n = &node;
    while (n->parent()) n = n->parent();
    return n->keep_across_scenes_;
}

std::vector<Node*> World::roots() const {
    std::vector<Node*> out;
    for (auto& r : scene_->roots) out.push_back(r.get());
    for (auto& r : persistent_) out.push_back(r.get());
    return out;
}

Node* World::find_node(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    auto first = path.substr(0, slash);
    auto rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Node* r : roots()) {
        if (r->name() != first) continue;
        if (Node* n = r->find(rest)) return n;
    }
    return nullptr;
}

Node* World::find_by_id(std::string_view id) const {
    if (auto it = scene_->ids.find(id); it != scene_->ids.end() && it->second)
        return it->second.get();
    if (auto it = persistent_ids_.find(id); it != persistent_ids_.end()) return it->second.get();
    return nullptr;
}

Node* World::find_active(std::string_view name) const {
    std::function<Node*(Node&)> walk = [&](Node& n) -> Node* {
        if (!n.active_self()) return nullptr;
        if (n.name() == name) return &n;
        for (auto& c : n.children())
            if (Node* hit = walk(*c)) return hit;
        return nullptr;
    };
    for (Node* r : roots())
        if (Node* hit = walk(*r)) return hit;
    return nullptr;
}

// ---- lifecycle ----

void World::on_activation_changed(Node& node, bool now_active) {
    on_structure_changed();
    if (now_active)
        activate_tree({&node});
    else
        deactivate_tree(node);
}

void World::on_component_added(Component& component) {
    on_structure_changed();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) stamp_entry(*b);
    Node* n = component.node();
    if (auto* text = n->get_component<Text>()) text->mark_mesh_dirty();
    if (n->active_in_hierarchy()) activate_component(component);
}

void World::activate_tree(const std::vector<Node*>& tops) {
    std::vector<Component*> comps;
    for (Node* top : tops)
        if (top->active_in_hierarchy()) collect_active(*top, comps);
    // Behaviours take their order number at creation; the creation stage itself needs it.
    for (Component* c : comps)
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->created_) stamp_entry(*b);
    // Runtime components first, then behaviours by execution order, each in tree order.
    std::stable_sort(comps.begin(), comps.end(), [](Component* a, Component* b) {
        auto* ba = dynamic_cast<Behaviour*>(a);
        auto* bb = dynamic_cast<Behaviour*>(b);
        int oa = ba ? ba->order_ : INT_MIN;
        int ob = bb ? bb->order_ : INT_MIN;
        return oa < ob;
    });
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs)
        if (Component* c = r.get()) activate_component(*c);
}

void World::activate_component(Component& c) {
    if (c.activated_ || c.destroy_pending_ || !c.node() ||
        c.node()->destroy_pending_in_hierarchy() || !c.node()->active_in_hierarchy())
        return;
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) {
        c.activated_ = true;
        guarded_at(c, "on_activate", [&] { c.on_activate(); });
        return;
    }
    if (!b->created_) {
        b->created_ = true;
        guarded_at(c, "on_create", [&] { b->on_create(); });
        // The creation call may have deactivated or destroyed its own node.
        if (b->activated_ || b->destroy_pending_ || b->node()->destroy_pending_in_hierarchy() ||
            !b->node()->active_in_hierarchy())
            return;
    }
    b->activated_ = true;
    guarded_at(c, "on_activate", [&] { b->on_activate(); });
    if (!b->started_ && !b->start_pending_) {
        b->start_pending_ = true;
        starts_pending_ = true;
    }
}

void World::deactivate_tree(Node& top) {
    std::vector<Component*> comps;
    collect_all(top, comps);
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c || !c->activated_ || c->node()->active_in_hierarchy()) continue;
        c->activated_ = false;
        guarded_at(*c, "on_deactivate", [&] { c->on_deactivate(); });
    }
    cancel_sequences_below(top, true);
}

void World::run_starts() {
    // Starts may activate further behaviours; those start in the same stage.
    for (int pass = 0; starts_pending_ && pass < 64; ++pass) {
        starts_pending_ = false;
        std::vector<Component*> all;
        for (Node* r : roots()) collect_all(*r, all);
        std::vector<Behaviour*> due;
        for (Component* c : all)
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->start_pending_) due.push_back(b);
        std::stable_sort(due.begin(), due.end(),
                         [](Behaviour* a, Behaviour* b) { return a->order_ < b->order_; });
        std::vector<Ref<Behaviour>> refs(due.begin(), due.end());
        for (auto& r : refs) {
            Behaviour* b = r.get();
            if (!b) continue;
            b->start_pending_ = false;
            // Deactivated meanwhile: it starts when it is next activated.
            if (!b->is_active() || b->started_) continue;
            b->started_ = true;
            on_structure_changed();
            guarded_at(*b, "on_first_activation", [&] { b->on_first_activation(); });
        }
    }
}

void World::refresh_active_cache() {
    if (cache_valid_) return;
    std::vector<Component*> all;
    for (Node* r : roots()) collect_active(*r, all);
    active_behaviours_.clear();
    active_runtime_.clear();
    for (Component* c : all) {
        if (auto* b = dynamic_cast<Behaviour*>(c))
            active_behaviours_.push_back(b);
        else
            active_runtime_.push_back(c);
    }
    std::stable_sort(active_behaviours_.begin(), active_behaviours_.end(),
                     [](Behaviour* a, Behaviour* b) { return a->order_ < b->order_; });
    cache_valid_ = true;
}

const std::vector<Behaviour*>& World::active_behaviours() {
    refresh_active_cache();
    return active_behaviours_;
}

const std::vector<Component*>& World::active_runtime_components() {
    refresh_active_cache();
    return active_runtime_;
}

void World::run_per_frame() {
    // A copy: handlers may change the tree. Destroys wait for the end of the frame, so the
    // pointers stay valid through the stage.
    auto behaviours = active_behaviours();
    for (Behaviour* b : behaviours) {
        if (!b->started_ || !b->is_active()) continue;
        guarded_at(*b, "on_frame", [&] { b->on_frame(); });
    }
}

void World::run_fixed_steps() {
    while (time_.fixed_time + time_.fixed_step <= time_.time + kTimeEpsilon) {
        time_.fixed_time += time_.fixed_step;
        auto behaviours = active_behaviours();
        for (Behaviour* b : behaviours) {
            if (!b->started_ || !b->is_active()) continue;
            guarded_at(*b, "on_fixed_step", [&] { b->on_fixed_step(); });
        }
    }
}

void World::run_animations() {
    auto comps = active_runtime_components();
    for (Component* c : comps) {
        if (!c->activated_ || c->is_destroy_pending() || c->node()->destroy_pending_in_hierarchy())
            continue;
        if (c->class_tag() == AnimationPlayer::tag()) {
            auto* a = static_cast<AnimationPlayer*>(c);
            guarded_at(*a, "advance", [&] { a->advance(static_cast<float>(time_.delta)); });
        } else if (c->class_tag() == Text::tag()) {
            auto* t = static_cast<Text*>(c);
            if (t->is_mesh_dirty()) t->rebuild_mesh();
        }
    }
}

void World::note_animation_played(AnimationPlayer& player, const std::string& clip) {
    animations_played_.emplace_back(player.node() ? player.node()->path() : "?", clip);
}

// ---- frame ----

void World::begin_frame(double real_dt) {
    ++time_.frame;
    press_began_ = false;
    time_.real_delta = real_dt;
    time_.real_time += real_dt;
    time_.delta = real_dt * time_.time_scale;
    time_.time += time_.delta;
    if (config_.ads) guarded("ads", [&] { config_.ads->dispatch(time_.real_time); });
    if (scenes_) guarded("scene loading", [&] { scenes_->poll(); });
}

bool World::tap(Button& button) {
    press_began_ = true;
    return button.click();
}

void World::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    auto behaviours = active_behaviours();
    for (Behaviour* b : behaviours) {
        if (!b->is_active()) continue;
        guarded_at(*b, "on_pause", [&] { b->on_pause(paused); });
    }
    if (paused) flush();
}

void World::end_frame() {
    run_fixed_steps();
    run_starts();
    run_per_frame();
    run_sequences();
    run_animations();
    end_of_frame();
}

void World::flush() {
    if (prefs_) prefs_->flush();
    files_->flush();
}

void World::defer_destroy(Node& node) {
    if (node.destroy_pending_) return;
    node.destroy_pending_ = true;
    pending_destroy_.emplace_back(&node);
    // Cached component lists must drop the subtree at once.
    on_structure_changed();
}

void World::destroy_tree_calls(Node& node) {
    std::vector<Component*> comps;
    collect_all(node, comps);
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c || !c->activated_) continue;
        c->activated_ = false;
        guarded_at(*c, "on_deactivate", [&] { c->on_deactivate(); });
    }
    for (auto& r : refs) {
        auto* b = dynamic_cast<Behaviour*>(r.get());
        if (!b || !b->created_) continue;
        b->destroy_pending_ = true;
        guarded_at(*b, "on_destroy", [&] { b->on_destroy(); });
    }
    cancel_sequences_below(node, false);
}

void World::destroy_now(Node& node) {
    destroy_tree_calls(node);
    std::unique_ptr<Node> owned = node.parent() ? node.detach() : take_root(node);
    on_structure_changed();
    owned.reset();
}

void World::run_destroys() {
    for (int pass = 0; !pending_destroy_.empty() && pass < 64; ++pass) {
        auto batch = std::move(pending_destroy_);
        pending_destroy_.clear();
        for (auto& r : batch)
            if (Node* n = r.get()) destroy_now(*n);
    }
}

void World::end_frame_scene_switch() {
    run_destroys();
    if (pending_scene_) {
        install_scene(std::move(pending_scene_));
        // First activations of the new scene come before the next frame's taps, so that a tap
        // in its first frame already finds every click list set up (the save hooks included).
        run_starts();
        run_destroys();
    }
}

void World::end_of_frame() {
    if (scenes_) guarded("scene loading", [&] { scenes_->switch_released(); });
    end_frame_scene_switch();
    if (prefs_ && prefs_->is_dirty()) prefs_->flush();
}

void World::switch_scene(std::unique_ptr<Scene> next) {
    pending_scene_ = std::move(next);
}

void World::switch_scene_now(std::unique_ptr<Scene> next) {
    install_scene(std::move(next));
}

void World::install_scene(std::unique_ptr<Scene> next) {
    auto old = std::move(scene_);
    scene_ = std::make_unique<Scene>();
    scene_->name = next->name;
    scene_->build_index = next->build_index;
    scene_->ids = std::move(next->ids);
    for (auto& r : old->roots) {
        destroy_tree_calls(*r);
    }
    old.reset();
    on_structure_changed();

    std::vector<Node*> tops;
    for (auto& r : next->roots) {
        Node* raw = r.get();
        raw->parent_ = nullptr;
        raw->set_world_recursive(this);
        scene_->roots.push_back(std::move(r));
        if (raw->active_self()) tops.push_back(raw);
    }
    on_structure_changed();
    activate_tree(tops);
}

}  // namespace rt
