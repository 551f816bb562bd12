#include <algorithm>

#include "platform/ads/ads_sdk.h"
#include "platform/behaviour.h"
#include "platform/components/animation_player.h"
#include "platform/components/button.h"
#include "platform/components/camera.h"
#include "platform/components/layout_group.h"
#include "platform/components/text.h"
#include "platform/node.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"
#include "platform/world_detail.h"

// The frame: its stages in order, pause, flush, and the scene switch at its end.

namespace rt {

using detail::kTimeEpsilon;
using detail::ScopedFlag;

void World::begin_frame(double real_dt) {
    // The tree the last switch left, a frame later: off the switch's frame, and before the scene
    // manager counts who still holds its loads.
    left_scene_.reset();
    ++time_.frame;
    press_began_ = false;
    time_.real_delta = real_dt;
    time_.real_time += real_dt;
    time_.delta = real_dt * time_.time_scale;
    time_.time += time_.delta;
    if (config_.ads)
        guarded("ads", [&] {
            config_.ads->dispatch(time_.real_time, [this](const std::string& event,
                                                          const std::function<void()>& deliver) {
                guarded("ads: " + event, deliver);
            });
        });
    if (frame_hook_) frame_hook_->on_begin_frame();
}

bool World::tap(Button& button) {
    press_began_ = true;
    // What the click starts holds its save.
    ScopedFlag held(services_.save_hold_context, true);
    return button.click();
}

void World::hold_save(Behaviour& holder, bool on) {
    std::erase_if(save_holders_, [&](const Ref<Behaviour>& h) { return !h || h.get() == &holder; });
    if (on) save_holders_.emplace_back(&holder);
}

bool World::holds_save() {
    std::erase_if(save_holders_, [](const Ref<Behaviour>& h) { return !h || !h->is_active(); });
    if (!save_holders_.empty()) return true;
    for (auto& rec : sequences_)
        if (rec->holds_save && rec->state == SequenceState::running) return true;
    for (AnimationPlayer* a : active_players())
        if (a->holds_save()) return true;
    return false;
}

void World::update_save_notice() {
    // Every frame: nothing to change while the files are kept and nothing is shown.
    if (save_notice_.empty() && !files_->failing()) return;
    std::string failure = files_->failure();
    std::string notice = failure.empty() ? "" : "Your progress can't be saved: " + failure + ".";
    if (notice != save_notice_) save_notice_ = std::move(notice);
}

void World::commit_files() {
    if (holds_save()) {
        if (hold_since_ < 0) hold_since_ = time_.real_time;
        // Work that never ends (a loop started by a tap) does not keep the files off the disk.
        if (time_.real_time - hold_since_ < kMostSaveHold) return;
    } else {
        hold_since_ = -1;
    }
    files_->commit();
    update_save_notice();
}

void World::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    auto behaviours = active_behaviours();
    for (Behaviour* b : behaviours) {
        if (!b->is_active()) continue;
        guarded_at(*b, "on_pause", [&] { b->on_pause(paused); });
    }
    if (!paused) return;
    // The app may not come back: what changed is saved now.
    run_late_frame();
    log_.end_runs();
    flush();
}

void World::end_frame() {
    run_fixed_steps();
    run_starts();
    run_per_frame();
    run_sequences();
    run_animations();
    run_late_frame();
    end_of_frame();
    // Last, so that the draw, hit tests and checks see the tree as the frame left it.
    apply_layouts();
}

void World::flush() {
    if (prefs_) prefs_->flush();
    commit_files();
    files_->flush();
    // What the flush found is told at once (a failed try, or a landing after one).
    update_save_notice();
}

void World::quit() {
    if (abandoned_) return;
    run_late_frame();
    log_.end_runs();
    flush();
}

void World::refresh_active_cache() {
    if (cache_valid_) return;
    std::vector<Component*> all;
    for (Node* r : roots()) detail::collect_active(*r, all);
    active_behaviours_.clear();
    active_runtime_.clear();
    active_players_.clear();
    active_cameras_.clear();
    active_late_.clear();
    for (Component* c : all) {
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            active_behaviours_.push_back(b);
        } else {
            active_runtime_.push_back(c);
            if (c->class_tag() == AnimationPlayer::tag())
                active_players_.push_back(static_cast<AnimationPlayer*>(c));
            else if (c->class_tag() == Camera::tag())
                active_cameras_.push_back(static_cast<Camera*>(c));
        }
    }
    std::stable_sort(active_behaviours_.begin(), active_behaviours_.end(),
                     [](Behaviour* a, Behaviour* b) { return a->order_ < b->order_; });
    for (Behaviour* b : active_behaviours_)
        if (b->late_frame_) active_late_.push_back(b);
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

const std::vector<AnimationPlayer*>& World::active_players() {
    refresh_active_cache();
    return active_players_;
}

const std::vector<Camera*>& World::active_cameras() {
    refresh_active_cache();
    return active_cameras_;
}

const std::vector<Behaviour*>& World::active_late_behaviours() {
    refresh_active_cache();
    return active_late_;
}

void World::run_per_frame() {
    // A copy: handlers may change the tree. Destroys wait for the end of the frame, so the
    // pointers stay valid through the stage.
    auto behaviours = active_behaviours();
    ScopedFlag repeating(repeating_stage_, true);
    for (Behaviour* b : behaviours) {
        if (!b->started_ || !b->is_active()) continue;
        guarded_at(*b, "on_frame", [&] { b->on_frame(); });
    }
}

void World::run_fixed_steps() {
    while (time_.fixed_time + time_.fixed_step <= time_.time + kTimeEpsilon) {
        time_.fixed_time += time_.fixed_step;
        auto behaviours = active_behaviours();
        ScopedFlag repeating(repeating_stage_, true);
        for (Behaviour* b : behaviours) {
            if (!b->started_ || !b->is_active()) continue;
            guarded_at(*b, "on_fixed_step", [&] { b->on_fixed_step(); });
        }
    }
}

void World::run_animations() {
    auto live = [](const Component& c) {
        return c.activated_ && !c.is_destroy_pending() && !c.node()->destroy_pending_in_hierarchy();
    };
    // A copy, since an event may change the tree, kept for its room; a player's parents are
    // walked only when it has a clip running.
    players_ = active_players();
    for (AnimationPlayer* a : players_) {
        if (!a->is_playing() || !live(*a)) continue;
        // What a held clip's events start holds the save too.
        ScopedFlag held(services_.save_hold_context, a->holds_save());
        guarded_at(*a, "advance", [&] { a->advance(static_cast<float>(time_.delta)); });
    }
    // Labels changed this frame, by the players' events too. One that went inactive is queued
    // again when it comes back.
    auto labels = std::move(services_.dirty_labels);
    services_.dirty_labels.clear();
    for (auto& ref : labels) {
        Text* t = ref.get();
        if (t && live(*t) && t->is_mesh_dirty()) t->rebuild_mesh();
    }
}

void World::run_late_frame() {
    if (active_late_behaviours().empty()) return;
    auto behaviours = active_late_behaviours();
    ScopedFlag repeating(repeating_stage_, true);
    for (Behaviour* b : behaviours) {
        if (!b->started_ || !b->is_active() || !b->late_frame_) continue;
        guarded_at(*b, "on_late_frame", [&] { b->on_late_frame(); });
    }
}

void World::apply_layouts() {
    // Laying a group out moves its children without telling it: no new entries come of it.
    auto groups = std::move(services_.dirty_layouts);
    services_.dirty_layouts.clear();
    for (auto& ref : groups)
        if (LayoutGroup* g = ref.get()) g->layout();
}

void World::end_of_frame() {
    if (frame_hook_) frame_hook_->on_end_frame();
    end_frame_scene_switch();
    if (prefs_ && prefs_->is_dirty()) prefs_->flush();
    commit_files();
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
    scene_->pieces = std::move(next->pieces);
    for (auto& r : old->roots) {
        destroy_tree_calls(*r);
    }
    // Gone for everyone at once, once every way-out call saw it whole; its memory goes as the
    // next frame begins.
    for (auto& r : old->roots) detail::forget(*r);
    left_scene_ = std::move(old);
    on_structure_changed();
    note_state_change();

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
