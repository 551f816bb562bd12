#include "flow/HintGuide.h"

#include <set>

#include "ads/admobdemo.h"
#include "flow/HintWords.h"
#include "persistence/archive_file.h"
#include "platform/components/button.h"
#include "platform/components/text.h"
#include "platform/lint/lint_context.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"
#include "platform/tap_reach.h"
#include "platform/world.h"

namespace game {

namespace {

constexpr const char* kOpenWords = "Stuck? Ask for a nudge, a direction, or the answer.";
constexpr const char* kNoHint = "No hint fits this moment: look around the room.";
constexpr const char* kWaiting = "An advert is on its way: the answer comes after it.";
constexpr const char* kNoNudge = "Look around: something here still has a use.";
constexpr const char* kNoDirection = "Try what you have on what you see: the answer shows it.";
constexpr const char* kBackToRoom =
    "The next step starts from the room as the level opens it. Everything is saved: tap Room.";

// World units between the spot the answer's tap reaches and the marker's middle (the canvases
// draw 108 of their units to one), and how high a spot may be before the marker goes below it.
constexpr float kBeside = 0.85f;
constexpr float kHigh = 3.6f;

rt::Node* resolve(rt::World& w, const std::string& target) {
    if (target.size() > 1 && target.front() == '#')
        return w.find_by_id(std::string_view(target).substr(1));
    return w.find_node(target);
}

// Where a table's step taps, in the scene as the lint loaded it; null for none.
const rt::Node* step_node(const rt::Scene& scene, const std::string& target) {
    if (target.size() > 1 && target.front() == '#') {
        auto it = scene.ids.find(std::string_view(target).substr(1));
        return it == scene.ids.end() ? nullptr : it->second.get();
    }
    for (const auto& root : scene.roots) {
        const rt::Node* n = root.get();
        std::string_view rest = target;
        if (rest.starts_with('/')) rest.remove_prefix(1);
        std::size_t cut = rest.find('/');
        if (rest.substr(0, cut) != n->name()) continue;
        while (n && cut != std::string_view::npos) {
            rest.remove_prefix(cut + 1);
            cut = rest.find('/');
            const rt::Node* next = nullptr;
            for (const auto& child : n->children())
                if (child->name() == rest.substr(0, cut)) next = child.get();
            n = next;
        }
        if (n) return n;
    }
    return nullptr;
}

// A step on a shortest way whose button has no author's words at or above it: its hints fall
// back to the game's own.
void lint_words(const HintTable& table, rt::LintContext& ctx) {
    std::set<std::string> seen;
    for (const auto* entries : {&table.restarts, &table.going_on})
        for (const auto& [key, e] : *entries)
            for (const std::string& target : e.taps) {
                if (!seen.insert(target).second) continue;
                const rt::Node* n = step_node(*ctx.scene().scene, target);
                if (!n) {
                    ctx.error("button",
                              "the hint table taps " + target + ", which the scene does not hold");
                    continue;
                }
                bool worded = false;
                for (const rt::Node* at = n; at && !worded; at = at->parent())
                    if (const auto* w = const_cast<rt::Node*>(at)->get_component<HintWords>())
                        worded = !w->nudge.empty() || !w->direction.empty();
                if (!worded)
                    ctx.warning("button", "the step " + n->path() +
                                              " on a shortest way has no author's words "
                                              "(HintWords at or above it)");
            }
}

}  // namespace

void HintGuide::describe(rt::ClassInfo<HintGuide>& c) {
    c.field("button", &HintGuide::button)
        .field("panel", &HintGuide::panel)
        .field("nudge_button", &HintGuide::nudge_button)
        .field("direction_button", &HintGuide::direction_button)
        .field("answer_button", &HintGuide::answer_button)
        .field("close_button", &HintGuide::close_button)
        .field("room_button", &HintGuide::room_button)
        .field("words", &HintGuide::words)
        .field("marker", &HintGuide::marker)
        .field("marker_text", &HintGuide::marker_text)
        .handler("Open", &HintGuide::Open)
        .handler("Close", &HintGuide::Close)
        .handler("Nudge", &HintGuide::Nudge)
        .handler("Direction", &HintGuide::Direction)
        .handler("Answer", &HintGuide::Answer)
        .handler("Room", &HintGuide::Room)
        .player_aid()
        .lint([](const HintGuide& g, rt::LintContext& ctx) {
            ctx.need(g.button, "button", "the hint button opens the panel");
            ctx.need(g.close_button, "close_button", "the panel needs its way out");
            if (g.button && !g.button->active_self())
                ctx.error("button", "is inactive: no view reaches the hint button");
            // A table that no longer fits its scene is never shipped.
            std::string error;
            auto table = read_hint_table(ctx.resources().root().parent_path(), ctx.scene().name,
                                         ctx.registry(), ctx.resources(), &error);
            if (!table) return ctx.error("button", error);
            lint_words(*table, ctx);
        });
}

void HintGuide::on_first_activation() {
    key_ = state_key();
}

void HintGuide::on_destroy() {
    unhook();
}

std::string HintGuide::state_key() {
    load_table();
    if (!table_) return {};
    rt::World& w = world_ref();
    std::optional<std::string> prefs;
    if (w.has_prefs()) prefs = w.files().read(w.prefs().file());
    return hint_state_key(w.files().read(w.save_dir() / kArchiveFileName), prefs, table_->keys);
}

void HintGuide::load_table() {
    if (table_read_) return;
    table_read_ = true;
    rt::World& w = world_ref();
    if (!w.scenes()) return;
    std::string error;
    table_ = read_hint_table(w.resources().root().parent_path(), w.scenes()->active_scene(),
                             *w.registry(), w.resources(), &error);
    // One line: the level plays on, its hints say they have nothing.
    if (!table_) w.log().error("hints: " + error);
}

const HintEntry* HintGuide::entry() {
    std::string key = state_key();
    if (!table_) return nullptr;
    if (key != key_) {
        key_ = key;
        progress_ = 0;
        covers_tapped_ = 0;
        // Files this world handed over: a world going on, where the table tells it apart.
        live_ = true;
        if (tier_ == Tier::answer) {
            tier_ = Tier::none;
            unhook();
            if (marker) marker->set_active(false);
        }
    }
    auto restart = table_->restarts.find(key_);
    // A restart's steps done that write the files it started on (a prop chosen again, which a
    // restart lets go): the world goes on from there.
    if (!live_ && restart != table_->restarts.end() && restart->second.next == key_ &&
        progress_ >= static_cast<int>(restart->second.taps.size())) {
        live_ = true;
        progress_ = 0;
        covers_tapped_ = 0;
    }
    if (live_)
        if (auto it = table_->going_on.find(key_); it != table_->going_on.end()) return &it->second;
    return restart == table_->restarts.end() ? nullptr : &restart->second;
}

int HintGuide::taps_to_end() {
    const HintEntry* e = entry();
    return e ? e->taps_to_end : -1;
}

void HintGuide::say(const std::string& text) {
    if (words) words->set_text(text);
}

void HintGuide::Open() {
    if (tier_ == Tier::waiting) return;
    if (panel) panel->set_active(true);
    say(entry() ? kOpenWords : kNoHint);
}

void HintGuide::Close() {
    stop_video();
    if (tier_ == Tier::waiting) tier_ = Tier::none;
    if (panel) panel->set_active(false);
}

std::string HintGuide::author_words(const HintEntry& e, bool nudge) const {
    // The step that saves speaks for the state; the taps that lead to it are the way there.
    for (auto it = e.taps.rbegin(); it != e.taps.rend(); ++it)
        for (rt::Node* n = resolve(world_ref(), *it); n; n = n->parent())
            if (auto* w = n->get_component<HintWords>()) {
                const std::string& text = nudge ? w->nudge : w->direction;
                if (!text.empty()) return text;
            }
    return nudge ? kNoNudge : kNoDirection;
}

void HintGuide::Nudge() {
    const HintEntry* e = entry();
    tier_ = Tier::nudge;
    say(e ? author_words(*e, true) : kNoHint);
}

void HintGuide::Direction() {
    const HintEntry* e = entry();
    tier_ = Tier::direction;
    say(e ? author_words(*e, false) : kNoHint);
}

void HintGuide::Answer() {
    const HintEntry* e = entry();
    if (!e) return say(kNoHint);
    if (tier_ == Tier::waiting) return;
    admobdemo* ads = admobdemo::instance(world_ref()).get();
    // No ad to show gives the answer all the same: a hint never leaves the player stuck.
    if (earned_ == key_ || !ads || !world_ref().ads() || !world_ref().network_reachable())
        return show_answer();
    tier_ = Tier::waiting;
    failures_at_ = ads->video_failures();
    ads->Videohint = 0;
    ads->Video_m = true;
    ads->DisplayVideo = true;
    say(kWaiting);
    ads->ShowRewardedVideo();
}

void HintGuide::stop_video() {
    if (tier_ != Tier::waiting) return;
    if (admobdemo* ads = admobdemo::instance(world_ref()).get()) {
        ads->Video_m = false;
        ads->DisplayVideo = false;
    }
}

void HintGuide::show_answer() {
    earned_ = key_;
    tier_ = Tier::answer;
    if (panel) panel->set_active(false);
    place_marker();
}

void HintGuide::on_frame() {
    if (tier_ == Tier::waiting) {
        admobdemo* ads = admobdemo::instance(world_ref()).get();
        if (!ads || ads->Videohint == 2 || ads->video_failures() > failures_at_) {
            stop_video();
            if (ads && ads->Videohint == 2) ads->Videohint = 0;
            return show_answer();
        }
        if (ads->Videohint == 3 && !ads->has_ad_in_front()) {
            // Closed before its end: no reward, and the panel says so.
            stop_video();
            tier_ = Tier::none;
            ads->Videohint = 0;
            say("The advert was closed before its end: ask again for the answer.");
        }
        return;
    }
    if (tier_ == Tier::answer) place_marker();
}

void HintGuide::place_marker() {
    const HintEntry* e = entry();
    if (tier_ != Tier::answer) return;
    if (!e) {
        tier_ = Tier::none;
        if (marker) marker->set_active(false);
        return;
    }
    rt::World& w = world_ref();
    // The first step from the player's progress that a finger reaches now: the taps made
    // since the save may already have opened the view the next ones are in. Past the last
    // step with no save (a code entered wrong), the steps start again.
    const int n = static_cast<int>(e->taps.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = pass == 0 ? progress_ : 0; i < n; ++i) {
            rt::Node* node = resolve(w, e->taps[i]);
            auto* b = node ? node->get_component<rt::Button>() : nullptr;
            if (!b || !b->is_clickable()) continue;
            std::optional<rt::Vec2> at;
            if (rt::TapReach* reach = w.tap_reach()) {
                // The marker is not what covers the button.
                if (marker) marker->set_active(false);
                at = reach->tap_point(*b);
                if (!at) continue;
            } else {
                rt::Vec3 p = node->world_position();
                at = rt::Vec2{p.x, p.y};
            }
            if (hooked_.get() != b) {
                unhook();
                b->on_click().append(this, &HintGuide::on_step_tapped, i);
                hooked_ = rt::Ref<rt::Button>(b);
            }
            mark(*node, *at, e->taps[i],
                 "Tap here: " + std::to_string(i + 1) + " of " + std::to_string(n));
            marks_end_ = e->ends && i == n - 1;
            return;
        }
    }
    // Every step's button is covered (an inspection over the room, left open by the tap that
    // saved): the way on is the cover's own button, once; a cover that stays is no way out,
    // and the level opened again on its files is.
    if (rt::TapReach* reach = w.tap_reach(); reach && covers_tapped_ == 0)
        for (int i = progress_; i < n; ++i) {
            rt::Node* node = resolve(w, e->taps[i]);
            auto* b = node ? node->get_component<rt::Button>() : nullptr;
            rt::Button* cover = b && b->is_clickable() ? reach->covering(*b) : nullptr;
            std::optional<rt::Vec2> at;
            if (cover && cover->is_clickable() && !cover->on_click().empty())
                at = reach->tap_point(*cover);
            if (!at) continue;
            if (hooked_.get() != cover) {
                unhook();
                cover->on_click().append(this, &HintGuide::on_cover_tapped);
                hooked_ = rt::Ref<rt::Button>(cover);
            }
            mark(*cover->node(), *at, cover->node()->path(), "Tap here to go on");
            marks_end_ = false;
            return;
        }
    offer_room();
}

void HintGuide::on_step_tapped(int step) {
    progress_ = step + 1;
    covers_tapped_ = 0;
    unhook();
}

void HintGuide::on_cover_tapped() {
    ++covers_tapped_;
    unhook();
}

void HintGuide::Room() {
    rt::World& w = world_ref();
    if (room_button) room_button->set_active(false);
    if (panel) panel->set_active(false);
    if (w.scenes()) w.scenes()->load(w.scenes()->active_scene());
}

void HintGuide::mark(rt::Node& node, rt::Vec2 at, const std::string& name,
                     const std::string& words) {
    marked_ = name;
    if (marker) {
        // Beside the tap's spot, above it (below near the top), never over it.
        float dy = at.y > kHigh ? -kBeside : kBeside;
        marker->set_active(true);
        marker->set_world_position({at.x, at.y + dy, marker->world_position().z});
    }
    if (marker_text) marker_text->set_text(words);
    (void)node;
}

void HintGuide::offer_room() {
    unhook();
    tier_ = Tier::answer;
    if (panel) panel->set_active(true);
    say(kBackToRoom);
    if (!room_button) return;
    room_button->set_active(true);
    auto* b = room_button->get_component<rt::Button>();
    rt::TapReach* reach = world_ref().tap_reach();
    if (marker) marker->set_active(false);
    std::optional<rt::Vec2> at;
    if (b && reach) at = reach->tap_point(*b);
    if (at) mark(*room_button, *at, room_button->path(), "Tap here to go on");
}

void HintGuide::unhook() {
    if (rt::Button* b = hooked_.get()) {
        b->on_click().remove(this, &HintGuide::on_step_tapped);
        b->on_click().remove(this, &HintGuide::on_cover_tapped);
    }
    hooked_ = {};
    marked_.clear();
    marks_end_ = false;
}

}  // namespace game
