#pragma once
// Plays named clips of keyframed tracks and timed events. A clip starts from its beginning when
// asked and moves on with the scaled game time, in the frame's animation stage.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/callback_list.h"
#include "platform/class_info.h"
#include "platform/components/runtime_component.h"
#include "platform/object.h"

namespace rt {

class Node;
struct Services;

struct AnimationKey {
    float time = 0;  // seconds into the clip
    std::array<float, 3> value{};
};

// alpha: the opacity of the target's pictures and label, 0 to 1. pos: its local position, in its
// parent's units. scale: factors. rotation: degrees. active: on from 0.5 up.
enum class AnimatedProperty { alpha, pos, scale, rotation, active };

struct AnimationTrack {
    Ref<Node> target;
    AnimatedProperty property = AnimatedProperty::alpha;
    // How many numbers a key of `pos` or `scale` gives (2 keeps the node's z).
    int width = 1;
    std::vector<AnimationKey> keys;  // sorted by time

    // The value at time t, linear between keys, held before the first and after the last.
    std::array<float, 3> sample(float t) const;
};

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    CallbackList call;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

class AnimationPlayer final : public RuntimeComponent<AnimationPlayer, "AnimationPlayer"> {
public:
    std::vector<AnimationClip> clips;

    // Starts the clip from its beginning; an unknown name is the runtime's error.
    void play(std::string_view name);
    void stop();
    bool is_playing() const { return current_ >= 0; }
    // A clip that ends by itself, played by a tap or by what a tap started: the tap's save waits
    // for its end.
    bool holds_save() const { return current_ >= 0 && holds_save_; }
    // Name of the clip playing, or of the last one played.
    const std::string& last_played() const { return last_played_; }
    // Seconds into the clip playing.
    float clip_time() const { return time_; }
    const AnimationClip* find(std::string_view name) const;

    // Moves the playing clip on by dt seconds: tracks applied, events fired in time order.
    void advance(float dt);

    static void describe(ClassInfo<AnimationPlayer>& c);

private:
    void apply(const AnimationClip& clip, float t);
    void fire_events(const AnimationClip& clip, float from, float to);
    // False, with the clip stopped, where starting it would nest clip starts too deep.
    bool may_start(Services& s, const AnimationClip& clip);

    int current_ = -1;
    float time_ = 0;
    bool holds_save_ = false;
    std::string last_played_;
};

}  // namespace rt
