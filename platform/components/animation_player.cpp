/*
 * Plays keyframed clips: play picks one by name and shows its first frame, and advance then moves
 * it on by a time step. Both use apply, which samples the tracks and writes the values to their
 * target nodes, and fire_events, which runs the callbacks whose time the step reached. Those
 * callbacks may play or stop clips on this same player, so advance checks current_ before it goes
 * on. Starts are counted in Services, across players, to bound how deep they nest.
 */
#include "platform/components/animation_player.h"

#include <algorithm>

#include "platform/components/animation_clip_codec.h"
#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/data_limits.h"
#include "platform/lint/runtime_lint.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/services.h"

namespace rt {

std::array<float, 3> AnimationTrack::sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The returns above leave t strictly between the first and last key, so upper_bound gives
    // neither begin() nor end() and next - 1 exists. With 0 at 1 s and 10 at 3 s, t = 1.5 gives f
    // = 0.25 and the value 2.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const AnimationKey& k) { return v < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float f = span > 0 ? (t - prev->time) / span : 1.f;
    std::array<float, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = prev->value[i] + (next->value[i] - prev->value[i]) * f;
    return out;
}

void AnimationPlayer::describe(ClassInfo<AnimationPlayer>& c) {
    // play() takes a string_view: the bound call keeps a copy of the name.
    c.field("clips", &AnimationPlayer::clips)
        .custom_handler("Play", "string",
                        [](Object& t, const Json& arg, LoadContext& ctx) {
                            std::string clip;
                            Codec<std::string>::read(clip, arg, ctx);
                            auto* a = static_cast<AnimationPlayer*>(&t);
                            return std::function<void()>([a, clip] { a->play(clip); });
                        })
        .lint(lint_clip_starts);
}

const AnimationClip* AnimationPlayer::find(std::string_view name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void AnimationPlayer::play(std::string_view name) {
    auto it = std::find_if(clips.begin(), clips.end(), [&](auto& c) { return c.name == name; });
    if (it == clips.end())
        throw Error("AnimationPlayer has no clip named \"" + std::string(name) + "\"");
    Services* s = services();
    if (s && !may_start(*s, *it)) return;
    // Set before the events fire, so that a start event that plays another clip or stops this one
    // has the last word.
    current_ = static_cast<int>(it - clips.begin());
    time_ = 0;
    last_played_ = it->name;
    // Only a clip that ends by itself can hold the save; a looping one would hold it until
    // something stopped it.
    holds_save_ = !it->loop && s && s->save_hold_context;
    if (s) s->observers.clip_played(*node(), it->name);
    apply(*it, 0);
    // Counts this start for as long as its events run, and counts down even if one throws. When
    // the outermost start finishes, the cut is lifted and later plays work again.
    struct Nested {
        Services* s;
        explicit Nested(Services* s) : s(s) {
            if (s) ++s->clip_starts;
        }
        ~Nested() {
            if (s && --s->clip_starts == 0) s->clip_starts_cut = false;
        }
    } nested(s);
    // Events at the very start fire with the first frame.
    fire_events(*it, -1.f, 0.f);
}

bool AnimationPlayer::may_start(Services& s, const AnimationClip& clip) {
    // Clips whose start events start each other (or themselves) would recurse for good: past
    // the limit the chain is cut, once, and every clip it asks for stops.
    if (s.clip_starts < limits::kClipStartNesting && !s.clip_starts_cut) return true;
    current_ = -1;
    if (!s.clip_starts_cut && s.log)
        s.log->error_from(*this, "Play",
                          node()->path() + ": AnimationPlayer \"" + clip.name +
                              "\": clips start each other from their start events more than " +
                              std::to_string(limits::kClipStartNesting) + " deep; the clip stops");
    // As the chain unwinds, clip_starts drops below the limit again; the flag keeps refusing
    // starts, without further log lines, until the outermost one is done.
    s.clip_starts_cut = true;
    return false;
}

void AnimationPlayer::stop() {
    current_ = -1;
}

void AnimationPlayer::advance(float dt) {
    if (current_ < 0) return;
    // A handler may play another clip or stop this one; work on the clip as it was.
    int clip_index = current_;
    const AnimationClip& clip = clips[clip_index];
    float from = time_;
    float to = time_ + dt;
    if (clip.loop && clip.length > 0) {
        // With length 2, time 1.5 and dt 1, to is 2.5: events in (1.5, 2] fire, then to becomes
        // 0.5 and the new lap covers (-1, 0.5]. Tracks are applied once, at the final time,
        // however many laps passed.
        while (to > clip.length) {
            fire_events(clip, from, clip.length);
            if (current_ != clip_index) return;
            to -= clip.length;
            from = -1.f;
        }
        time_ = to;
        apply(clip, to);
        fire_events(clip, from, to);
        return;
    }
    bool ended = to >= clip.length;
    // Held at the end, so the last frame is shown exactly and events at the full length still
    // fire.
    if (ended) to = clip.length;
    time_ = to;
    apply(clip, to);
    fire_events(clip, from, to);
    // A handler may have restarted this same clip; time_ is then back at 0, below the length, and
    // the new run goes on.
    if (ended && current_ == clip_index && time_ >= clip.length) current_ = -1;
}

void AnimationPlayer::apply(const AnimationClip& clip, float t) {
    for (auto& track : clip.tracks) {
        Node* target = track.target.get();
        if (!target || track.keys.empty()) continue;
        auto v = track.sample(t);
        auto& r = target->rect();
        switch (track.property) {
            case AnimatedProperty::alpha:
                if (auto* i = target->get_component<Image>()) {
                    Color c = i->color();
                    c.a = v[0];
                    i->set_color(c);
                }
                if (auto* s = target->get_component<SpriteImage>()) {
                    Color c = s->color();
                    c.a = v[0];
                    s->set_color(c);
                }
                if (auto* x = target->get_component<Text>()) {
                    Color c = x->color();
                    c.a = v[0];
                    x->set_color(c);
                }
                break;
            case AnimatedProperty::pos:
                r.pos = {v[0], v[1], track.width >= 3 ? v[2] : r.pos.z};
                break;
            case AnimatedProperty::scale:
                r.scale = {v[0], v[1], track.width >= 3 ? v[2] : r.scale.z};
                break;
            case AnimatedProperty::rotation:
                r.rotation = v[0];
                break;
            case AnimatedProperty::active:
                target->set_active(v[0] >= 0.5f);
                break;
        }
    }
}

void AnimationPlayer::fire_events(const AnimationClip& clip, float from, float to) {
    // The range leaves out from and includes to, so steps that meet at a time run its event once.
    // An event at 0 therefore needs a from below 0, which is why play and each new lap pass -1.
    for (auto& e : clip.events) {
        if (e.time > from && e.time <= to) {
            std::string where = (node() ? node()->path() : std::string("?")) +
                                ": AnimationPlayer \"" + clip.name + "\" event";
            run_callbacks(e.call, where);
        }
    }
}

}  // namespace rt
