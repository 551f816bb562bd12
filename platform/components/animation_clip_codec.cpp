/*
 * Reads an animation clip from scene JSON into an AnimationClip and describes the accepted form as
 * a JSON schema. The reader walks the clip's keys, fills tracks and events in place, and hands
 * names, numbers, node references and callbacks to their own readers. Errors go through ctx, whose
 * field path follows the spot being read. Code after each check counts on ctx.fail not returning.
 */
#include "platform/components/animation_clip_codec.h"

#include <algorithm>

#include "platform/components/animation_player.h"
#include "platform/data_limits.h"
#include "platform/scene/callback_list_codec.h"

namespace rt {

// A key the file leaves out keeps the value that out came with, so a fresh clip gets its struct
// defaults. Pass a fresh one: keys are appended to whatever a track already holds.
void Codec<AnimationClip>::read(AnimationClip& out, const Json& j, LoadContext& ctx) {
    if (!j.is_object())
        ctx.fail("expected a clip {\"name\", \"length\", ...}, found " + short_json(j));
    // ctx.field is the path that errors name; each longer path is built from this saved base, not
    // from what the last key left there.
    std::string base = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        ctx.field = base + "." + k;
        if (k == "name")
            Codec<std::string>::read(out.name, *it, ctx);
        else if (k == "length")
            Codec<float>::read(out.length, *it, ctx);
        else if (k == "loop")
            Codec<bool>::read(out.loop, *it, ctx);
        else if (k == "tracks") {
            if (!it->is_array()) ctx.fail("expected a list of tracks, found " + short_json(*it));
            // Sized up front, so the reference to each track stays valid while its keys are added.
            out.tracks.resize(it->size());
            for (std::size_t t = 0; t < it->size(); ++t) {
                const Json& tj = (*it)[t];
                AnimationTrack& track = out.tracks[t];
                ctx.field = base + ".tracks[" + std::to_string(t) + "]";
                if (!tj.is_object()) ctx.fail("expected a track, found " + short_json(tj));
                for (auto tk = tj.begin(); tk != tj.end(); ++tk)
                    if (tk.key() != "target" && tk.key() != "property" && tk.key() != "keys")
                        ctx.fail("unknown key \"" + tk.key() + "\" in a track");
                // The target may be left out: the player skips a track whose target gives no node.
                if (tj.contains("target")) Codec<Ref<Node>>::read(track.target, tj["target"], ctx);
                std::string prop;
                if (tj.contains("property")) {
                    ctx.field += ".property";
                    Codec<std::string>::read(prop, tj["property"], ctx);
                    ctx.field = base + ".tracks[" + std::to_string(t) + "]";
                }
                // A track without "property" fails here too, since the name then matches none of
                // these.
                if (prop == "alpha")
                    track.property = AnimatedProperty::alpha;
                else if (prop == "pos")
                    track.property = AnimatedProperty::pos;
                else if (prop == "scale")
                    track.property = AnimatedProperty::scale;
                else if (prop == "rotation")
                    track.property = AnimatedProperty::rotation;
                else if (prop == "active")
                    track.property = AnimatedProperty::active;
                else
                    ctx.fail("unknown property \"" + prop +
                             "\" (alpha, pos, scale, rotation, active)");
                // An empty list is accepted; the player then passes over the track.
                if (!tj.contains("keys") || !tj["keys"].is_array())
                    ctx.fail("a track needs \"keys\"");
                for (auto& key : tj["keys"]) {
                    // [time, value] or [time, [x, y(, z)]]; active takes true/false too.
                    if (!key.is_array() || key.size() != 2 || !key[0].is_number())
                        ctx.fail("expected a key [time, value], found " + short_json(key));
                    AnimationKey k2;
                    k2.time = key[0].get<float>();
                    const Json& v = key[1];
                    if (v.is_boolean()) {
                        // Booleans become 1 and 0 and are blended like numbers: with false at 1 s
                        // and true at 2 s, the player reaches its 0.5 threshold, and turns the
                        // node on, at 1.5 s.
                        k2.value[0] = v.get<bool>() ? 1.f : 0.f;
                    } else if (v.is_number()) {
                        k2.value[0] = v.get<float>();
                    } else if (v.is_array() && v.size() >= 1 && v.size() <= 3) {
                        for (std::size_t n = 0; n < v.size(); ++n) {
                            if (!v[n].is_number())
                                ctx.fail("expected numbers in key " + short_json(key));
                            k2.value[n] = v[n].get<float>();
                        }
                        // [10, 20] gives width 2, so the player leaves the node's z alone; [10,
                        // 20, 5] gives 3 and sets it. The last array key read decides for the
                        // whole track.
                        track.width = static_cast<int>(v.size());
                    } else {
                        ctx.fail("expected a key [time, value], found " + short_json(key));
                    }
                    track.keys.push_back(k2);
                }
                // Keys may stand in any order in the file, but sample takes the first and last as
                // the ends and does a binary search between them, so they must ascend by time.
                std::sort(track.keys.begin(), track.keys.end(),
                          [](auto& a, auto& b) { return a.time < b.time; });
            }
        } else if (k == "events") {
            if (!it->is_array()) ctx.fail("expected a list of events, found " + short_json(*it));
            out.events.resize(it->size());
            for (std::size_t n = 0; n < it->size(); ++n) {
                const Json& ej = (*it)[n];
                ctx.field = base + ".events[" + std::to_string(n) + "]";
                if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number())
                    ctx.fail("an event needs \"time\", \"target\" and \"method\"");
                out.events[n].time = ej["time"].get<float>();
                // Bound as the entry itself, so that errors name "events[n]" once.
                read_callback(out.events[n].call, ej, ctx, true);
            }
        } else {
            ctx.fail("unknown key \"" + k + "\" in a clip");
        }
    }
    // A lap shorter than this never moves a frame's time on: the clip would loop for good.
    if (out.loop && !(out.length >= static_cast<float>(limits::kLeastLoopLength))) {
        // Checked after the loop because length and loop can come in either order. The negated
        // comparison also sends a NaN length here. The path still points at the last key read, so
        // it is set to the length first.
        ctx.field = base + ".length";
        auto given = j.find("length");
        ctx.fail("a looping clip lasts at least " + Json(limits::kLeastLoopLength).dump() +
                 " s, not " + (given == j.end() ? Json(out.length).dump() : given->dump()));
    }
    ctx.field = base;
}

Json Codec<AnimationClip>::write(const AnimationClip& v) {
    return Json{{"name", v.name}, {"length", v.length}, {"loop", v.loop}};
}

// Mirrors the checks in read: unknown keys are refused, and a track needs property and keys but
// not target. The least length of a looping clip is checked in read alone.
Json Codec<AnimationClip>::schema() {
    Json number = Codec<float>::schema();
    Json key = {{"type", "array"},
                {"minItems", 2},
                {"maxItems", 2},
                {"items", {number, {{"type", {"number", "boolean", "array"}}}}},
                {"description", "[time, value]: a number, [x, y(, z)] or, for active, a bool"}};
    Json track = {{"type", "object"},
                  {"properties",
                   {{"target", Codec<Ref<Node>>::schema()},
                    {"property", {{"enum", {"alpha", "pos", "scale", "rotation", "active"}}}},
                    {"keys", {{"type", "array"}, {"items", key}}}}},
                  {"required", {"property", "keys"}},
                  {"additionalProperties", false}};
    return {{"type", "object"},
            {"properties",
             {{"name", Codec<std::string>::schema()},
              {"length", number},
              {"loop", Codec<bool>::schema()},
              {"tracks", {{"type", "array"}, {"items", track}}},
              {"events", {{"type", "array"}, {"items", callback_schema(true)}}}}},
            {"additionalProperties", false}};
}

}  // namespace rt
