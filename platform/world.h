#pragma once
// One running game. It owns the scene tree, the clock, the lifecycle and the services that
// behaviours use, and it alone knows the frame order (docs/design.md, "The frame"):
//   begin_frame(dt)   the last switch's tree freed, clock, ads   \  stage 1, with the
//                     events, the frame hook's start             |
//   tap/press/pause   backend events from the front end          /  front end's events
//   end_frame()       fixed steps, first activations, per frame, sequences, animations,
//                     late frame, end of frame (the frame hook's end, destroys, scene
//                     switch, preference flush), layouts
//
// Threads: call a world only from the thread that runs its frames. (The window builds it and
// its first scene on a start thread and takes it over before the first frame.) A scene load's
// thread never reaches it (scene/scene_loader.h); the file writer's thread touches only its
// own state, the disk and the log.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/frame_hook.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene/scene.h"
#include "platform/sequence.h"
#include "platform/services.h"
#include "platform/time.h"
#include "platform/world_config.h"
#include "platform/world_slots.h"

namespace rt {

class AnimationPlayer;
class Behaviour;
class Button;
class Camera;
class Collider;
class Component;
class FileWriter;
class Node;
class PrefStore;
class Resources;
class TapReach;
class SceneManager;

struct SequenceRecord {
    Sequence::Handle handle;
    Ref<Node> owner;
    Ref<Behaviour> starter;
    std::string name;
    SequenceState state = SequenceState::running;
    bool resuming = false;
    bool holds_save = false;  // started by a tap's work: the tap's save waits for its end
    long long suspended_frame = 0;
};

class World {
public:
    // Throws rt::Error when the config leaves a backend null.
    explicit World(WorldConfig config);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    FileWriter& files() { return *files_; }
    PrefStore& prefs();
    bool has_prefs() const { return prefs_ != nullptr; }
    Resources& resources() { return *resources_; }
    const std::filesystem::path& save_dir() const { return config_.save_dir; }
    const Registry* registry() const { return config_.registry; }
    // Scene loading by name, for behaviours; null until a front end sets one up. The world
    // itself reaches the scene manager only through its frame hook.
    SceneManager* scenes() { return scenes_; }
    void set_scene_manager(SceneManager* scenes) { scenes_ = scenes; }
    // Null for none; the hook must outlive the world or be unset first.
    void set_frame_hook(FrameHook* hook) { frame_hook_ = hook; }
    FrameHook* frame_hook() const { return frame_hook_; }
    ads::AdsSdk* ads() { return config_.ads; }
    // The game's per-world state (WorldSlots): made on first use, gone with this world.
    template <class T>
    T& slot() {
        return slots_.get<T>();
    }
    // Null while nothing asked for it.
    template <class T>
    const T* find_slot() const {
        return slots_.find<T>();
    }
    const FontMetrics* font_metrics() const { return services_.fonts; }
    // The front end's hit test, for the aids that point at a button; null for none. It must
    // outlive the world or be unset first.
    TapReach* tap_reach() const { return tap_reach_; }
    void set_tap_reach(TapReach* reach) { tap_reach_ = reach; }
    // The metrics must outlive the world.
    void set_font_metrics(const FontMetrics* metrics) { services_.fonts = metrics; }

    // Platform facilities.
    bool primary_press_began() const { return press_began_; }
    Vec2 screen_size() const { return screen_size_; }
    void set_screen_size(Vec2 size) { screen_size_ = size; }
    bool network_reachable() const;
    // http and https only, never through a shell; anything else gets one error line.
    bool open_url(const std::string& url);
    Camera* main_camera();
    // The nearest collider on an active node hit by a ray from the main camera.
    Collider* raycast_from_main_camera(Vec3 direction, float max_distance);
    Collider* raycast(Vec3 origin, Vec3 direction, float max_distance);

    // The tree.
    Scene& scene() { return *scene_; }
    Node* add_root(std::unique_ptr<Node> root);
    void keep_across_scenes(Node& root);
    bool is_kept_across_scenes(const Node& node) const;
    const std::vector<std::unique_ptr<Node>>& persistent_roots() const { return persistent_; }
    // The ids of nodes kept across scenes, moved out of their scene's ids.
    const std::map<std::string, Ref<Node>, std::less<>>& persistent_ids() const {
        return persistent_ids_;
    }
    // Scene roots first, then the survive-loads roots.
    std::vector<Node*> roots() const;
    // "/Root/Child" or "Root/Child".
    Node* find_node(std::string_view path) const;
    // A node by the id its scene file gave it: the active scene's, then the survive-loads ones.
    Node* find_by_id(std::string_view id) const;
    // The first node active in hierarchy with that name, in tree order.
    Node* find_active(std::string_view name) const;
    // Installs a scene at the end of the frame; every node not kept across scenes goes.
    void switch_scene(std::unique_ptr<Scene> next);
    // The same at once; for loaders and tests outside a frame.
    void switch_scene_now(std::unique_ptr<Scene> next);
    bool has_pending_scene() const { return pending_scene_ != nullptr; }
    // Runs a pending switch now, with the destroys it causes.
    void end_frame_scene_switch();

    // The frame.
    void begin_frame(double real_dt);
    void press_primary() { press_began_ = true; }
    // A player's tap on a button: the primary press begins and the click list runs, unless the
    // button is disabled or inactive in hierarchy. False when nothing was clicked.
    bool tap(Button& button);
    // Going to the background (true) also runs the late-frame calls and flushes every file.
    void set_paused(bool paused);
    bool is_paused() const { return paused_; }
    void end_frame();
    void frame(double real_dt) {
        begin_frame(real_dt);
        end_frame();
    }
    // Writes what is waiting: the preference store, then every file. What a tap's timed work still
    // holds back stays in memory (see holds_save).
    void flush();
    // A tap's save is one with the timed work it started (sequences, clips that end by
    // themselves, and what those start): the frame's files are committed only once none of it
    // runs, so a kill never leaves a state that waits for a step still due. At most
    // kMostSaveHold of real time; then they are committed all the same.
    bool holds_save();
    static constexpr double kMostSaveHold = 10.0;
    // The player's words when the files cannot be saved; empty while they are.
    const std::string& save_notice() const { return save_notice_; }
    // The late-frame calls once more (a change since the last frame is saved), the log's runs
    // of repeats end, then flush().
    void quit();
    // From now on the world is left as a kill leaves a game: quit() and the destructor save
    // nothing more and close no run of the log, and nothing more is echoed. For a tool that
    // starts the game again in the same process on what reached the disk.
    void abandon();
    // See Services::state_revision: behaviours that save compare it with the one they saved at.
    std::uint64_t state_revision() const { return services_.state_revision; }
    // Lays out the layout groups whose children changed, for a reader that cannot wait for the
    // end of the frame (a hit test between two presses, say).
    void apply_layouts();

    // See Services::view_revision and view_changes.
    std::uint64_t view_revision() const { return services_.view_revision; }
    const std::vector<const Object*>& view_changes() const { return services_.view_changes; }

    // For tests and tools.
    std::size_t running_sequences() const;
    // Tells `observer` what happens from now on (platform/world_observer.h), until it is
    // removed: it must outlive the world or be removed first. Removing one during a call is safe.
    void add_observer(WorldObserver& observer) { services_.observers.add(observer); }
    void remove_observer(WorldObserver& observer) { services_.observers.remove(observer); }
    // The same for one the world keeps until it goes.
    WorldObserver& add_observer(std::unique_ptr<WorldObserver> observer);
    const WorldObservers& observers() const { return services_.observers; }

    // Runs f; an exception becomes one error line "where: what".
    template <class F>
    void guarded(const std::string& where, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            log_.error(where + ": " + e.what());
        }
    }

private:
    // Called by the runtime's own objects: the tree's nodes and the behaviours' sequences.
    friend class Node;
    friend class Behaviour;
    void on_activation_changed(Node& node, bool now_active);
    void on_component_added(Component& component);
    void on_structure_changed() {
        cache_valid_ = false;
        ++services_.view_revision;
        services_.view_changes.clear();
    }
    // A change of the tree's shape, and one of a node's own saved state.
    void note_state_change() { services_.note_tree_changed(); }
    void note_state_change(const Node& changed) { services_.note_saved_field_changed(changed); }
    void defer_destroy(Node& node);
    // Hands over a root of the scene or of the survive-loads set, e.g. to re-parent it.
    std::unique_ptr<Node> take_root(Node& root);
    SequenceHandle start_sequence(Behaviour& starter, Sequence sequence, std::string name);
    void hold_save(Behaviour& holder, bool on);
    void stop_sequence(const SequenceHandle& handle);
    void stop_sequences(Behaviour& starter, std::string_view name);
    // Gives a behaviour its registry entry (and so its execution order) when it has none yet.
    void stamp_entry(Behaviour& b) const;
    Services& services() { return services_; }
    // Commits the frame's files unless a tap's work holds them; shows or clears the notice.
    void commit_files();
    void update_save_notice();

    // The same as guarded() for a lifecycle call; the location is only spelled out when
    // something failed. A call that fails again with the same message is counted, not logged,
    // until it succeeds once (rt::Log, "Repeats"): a success costs one flag test.
    template <class F>
    void guarded_at(Component& c, const char* stage, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            log_error_at(c, stage, e.what());
            return;
        }
        if (c.failing_) end_failure(c, stage);
    }
    void log_error_at(Component& c, const char* stage, const char* what);
    void end_failure(Component& c, const char* stage);

    void activate_tree(const std::vector<Node*>& tops);
    void deactivate_tree(Node& top);
    void activate_component(Component& c);
    void run_starts();
    void run_per_frame();
    void run_fixed_steps();
    void run_sequences();
    void run_animations();
    void run_late_frame();
    void end_of_frame();
    void run_destroys();
    void destroy_now(Node& node);
    void destroy_tree_calls(Node& node);
    void cancel_sequences_below(Node& node, bool only_inactive);
    void resume(const std::shared_ptr<SequenceRecord>& rec);
    void finish(SequenceRecord& rec, SequenceState state);
    void install_scene(std::unique_ptr<Scene> next);
    void refresh_active_cache();
    // Behaviours on nodes active in hierarchy, by execution order then tree order.
    const std::vector<Behaviour*>& active_behaviours();
    // The other components on such nodes, in tree order.
    const std::vector<Component*>& active_runtime_components();
    // The animation players among them, and the cameras.
    const std::vector<AnimationPlayer*>& active_players();
    const std::vector<Camera*>& active_cameras();
    // The behaviours among them that asked for late-frame calls, in the same order.
    const std::vector<Behaviour*>& active_late_behaviours();

    WorldConfig config_;
    Log log_;
    Time time_;
    std::unique_ptr<FileWriter> files_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<Resources> resources_;
    Services services_;
    // Before the tree: a behaviour's last calls still find what it kept here.
    WorldSlots slots_;
    // Subscribers the world was given to keep; they go with it.
    std::vector<std::unique_ptr<WorldObserver>> kept_observers_;

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> pending_scene_;
    // The scene the last switch left, freed as the next frame begins.
    std::unique_ptr<Scene> left_scene_;
    std::vector<std::unique_ptr<Node>> persistent_;
    std::map<std::string, Ref<Node>, std::less<>> persistent_ids_;
    SceneManager* scenes_ = nullptr;
    FrameHook* frame_hook_ = nullptr;
    TapReach* tap_reach_ = nullptr;
    std::vector<Ref<Node>> pending_destroy_;
    std::vector<std::shared_ptr<SequenceRecord>> sequences_;

    std::vector<Behaviour*> active_behaviours_;
    std::vector<Component*> active_runtime_;
    std::vector<AnimationPlayer*> active_players_;
    std::vector<Camera*> active_cameras_;
    // The animation stage's copy of the players, kept for its room.
    std::vector<AnimationPlayer*> players_;
    std::vector<Behaviour*> active_late_;
    bool cache_valid_ = false;
    // In the per-frame, fixed-step or late-frame stage (Behaviour::log_info).
    bool repeating_stage_ = false;
    bool starts_pending_ = false;
    bool press_began_ = false;
    bool paused_ = false;
    bool abandoned_ = false;
    double hold_since_ = -1;  // real time the current save hold began; -1 for none
    std::vector<Ref<Behaviour>> save_holders_;
    std::string save_notice_;
    Vec2 screen_size_{1920, 1080};
};

}  // namespace rt
