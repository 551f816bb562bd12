/*
 * Turns scene JSON into colours, vectors, callback lists and animation clips, and writes callback
 * lists, clips and object references as JSON. The readers check the shape first and report a
 * misfit through ctx.fail, with ctx.field naming the place; they count on fail not returning,
 * since the lines after a check use what it checked. Callbacks are bound in two stages: the
 * entry's keys and handler are checked at once, while its target is looked up in a deferred step,
 * once the nodes exist. A list being filled must therefore stay at the same address until the
 * deferred steps have run.
 */
#include "platform/scene/codec.h"

#include <cstdlib>

#include "platform/components/animation_player.h"
#include "platform/registry.h"

namespace rt {

// Names the kind of a value for error lines. The integer test has to come before the general
// number test, which is true for integers as well: 3 gives "an int", 3.5 "a number".
std::string json_kind(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a bool";
    if (j.is_number_integer()) return "an int";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "a list";
    return "an object";
}

// Kind and text of a value for an error line. Text over 40 characters is cut to 37 plus "...", so
// the shortened form is 40 long again.
std::string short_json(const Json& j) {
    std::string text = j.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return json_kind(j) + " " + text;
}

void Codec<Color>::read(Color& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.fail("expected a colour [r, g, b, a], found " + short_json(j));
    // A list of three leaves the fourth number at 1, so [1, 0, 0] reads as an opaque red. The
    // numbers gather here and reach `out` after the last one has passed, so a bad element leaves
    // `out` as it was.
    float v[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.fail("expected a colour [r, g, b, a], found " + short_json(j));
        v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
}

void Codec<Vec3>::read(Vec3& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        ctx.fail("expected [x, y] or [x, y, z], found " + short_json(j));
    // Two numbers leave z at 0: [4, 5] becomes (4, 5, 0). A caller that needs another default for
    // z has to look at the list's size itself, as the reader of a rect's scale does.
    float v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.fail("expected [x, y] or [x, y, z], found " + short_json(j));
        v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2]};
}

// Finds a component by its registered type name and fails with the node's path when there is none,
// so the caller gets a non-null pointer.
Object* find_named_component(LoadContext& ctx, Node& node, const std::string& type_name) {
    const ClassEntry* e = ctx.registry.find(type_name);
    if (!e) ctx.fail("unknown type \"" + type_name + "\"");
    Object* o = e->find_on(node);
    if (!o) ctx.fail("node " + node.path() + " has no " + type_name);
    return o;
}

std::string ref_type_name(const std::type_info& t) {
    return class_name(t);
}

// A null reference becomes JSON null, a node its path, and a component "path:Type". A component
// that is on no node has "?" in place of the path.
Json write_object_ref(const Object* o) {
    if (!o) return nullptr;
    if (auto* n = dynamic_cast<const Node*>(o)) return n->path();
    if (auto* c = dynamic_cast<const Component*>(o))
        return (c->node() ? c->node()->path() : std::string("?")) + ":" + c->type_name();
    return "?";
}

namespace {

// Binds one {target, method, arg} entry; runs once every node exists. An animation event's
// entry carries its "time" too.
void bind_entry(CallbackList& out, const Json& e, LoadContext& ctx, bool event = false) {
    if (!e.is_object())
        ctx.fail("expected {\"target\", \"method\", \"arg\"}, found " + short_json(e));
    // Unknown keys are refused so that a misspelt "arg" is not taken for a call without one.
    // "time" passes for an animation event alone.
    for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg" &&
            (it.key() != "time" || !event))
            ctx.fail("unknown key \"" + it.key() + "\" in a callback");
    if (!e.contains("method") || !e["method"].is_string())
        ctx.fail("a callback needs \"method\": \"Class.Handler\"");
    std::string method = e["method"].get<std::string>();
    auto dot = method.find('.');
    // Both sides of the first dot must hold something: "Arrow_password.On_Num" splits into
    // "Arrow_password" and "On_Num", while ".On_Num", "Arrow_password." and a name with no dot
    // fail.
    if (dot == std::string::npos || dot == 0 || dot + 1 == method.size())
        ctx.fail("method \"" + method + "\" is not of the form Class.Handler");
    std::string cls = method.substr(0, dot), name = method.substr(dot + 1);
    const ClassEntry* entry = ctx.registry.find(cls);
    if (!entry) ctx.fail("unknown type \"" + cls + "\" in method \"" + method + "\"");
    // The key's presence decides, not its value: "arg": null still asks for the handler that takes
    // an argument.
    bool with_arg = e.contains("arg");
    const HandlerInfo* h = entry->handler(name, with_arg);
    if (!h) {
        // Looks for the same name with the opposite argument choice, so that the error can tell a
        // wrong use of "arg" from a handler that does not exist.
        bool other = entry->handler(name, !with_arg) != nullptr;
        ctx.fail(other ? std::string("handler ") + method +
                             (with_arg ? " takes no argument" : " needs an argument")
                       : "unknown handler " + method);
    }
    Json arg = with_arg ? e["arg"] : Json();
    // A target that is missing or not a string becomes empty here and is refused in the deferred
    // step.
    std::string target =
        e.contains("target") && e["target"].is_string() ? e["target"].get<std::string>() : "";
    // The target may be a node further down the file, so the lookup has to wait. The strings and
    // the argument are captured by value, but `out` and `ctx` by reference: both must still be
    // alive, and `out` must not have moved, when this runs.
    ctx.defer([&out, &ctx, entry, h, target, arg, method] {
        Object* obj = nullptr;
        if (!target.empty()) {
            Node* node = ctx.resolve_node(target);
            auto colon = target.find(':');
            // A type written after the colon has to be the method's own class.
            // "#pad:Arrow_password" goes with "Arrow_password.On_Num" and fails with a method of
            // another class; plain "#pad" leaves the class to the method.
            if (colon != std::string::npos && target.substr(colon + 1) != entry->name)
                ctx.fail("target \"" + target + "\" does not match method " + method);
            obj = entry->find_on(*node);
            if (!obj)
                ctx.fail("node " + node->path() + " has no " + entry->name + " for " + method);
        } else {
            ctx.fail("a callback needs \"target\": \"#id\" for " + method);
        }
        out.add_wired(obj, method, h->bind(*obj, arg, ctx));
    });
}

}  // namespace

void read_callback_list(CallbackList& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list of callbacks, found " + short_json(j));
    // The index is added to the field for the length of one entry, so an error in the third reads
    // "field[2]". The old name is put back for the caller.
    std::string base = ctx.field;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.field = base + "[" + std::to_string(i) + "]";
        bind_entry(out, j[i], ctx);
    }
    ctx.field = base;
}

// Writes the labels in the order wired, appended, last. These are labels and not {target, method,
// arg} objects, so read_callback_list does not accept the result.
Json write_callback_list(const CallbackList& list) {
    Json a = Json::array();
    for (auto* part : {&list.wired(), &list.appended(), &list.last()})
        for (auto& e : *part) a.push_back(e.label);
    return a;
}

void Codec<AnimationClip>::read(AnimationClip& out, const Json& j, LoadContext& ctx) {
    if (!j.is_object())
        ctx.fail("expected a clip {\"name\", \"length\", ...}, found " + short_json(j));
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
            // Sized once before the loop, so the reference to a track taken below stays valid
            // while it is filled.
            out.tracks.resize(it->size());
            for (std::size_t t = 0; t < it->size(); ++t) {
                const Json& tj = (*it)[t];
                AnimationTrack& track = out.tracks[t];
                ctx.field = base + ".tracks[" + std::to_string(t) + "]";
                if (!tj.is_object()) ctx.fail("expected a track, found " + short_json(tj));
                for (auto tk = tj.begin(); tk != tj.end(); ++tk)
                    if (tk.key() != "target" && tk.key() != "property" && tk.key() != "keys")
                        ctx.fail("unknown key \"" + tk.key() + "\" in a track");
                if (tj.contains("target")) Codec<Ref<Node>>::read(track.target, tj["target"], ctx);
                // A track with no "property" leaves this empty, which matches none of the names
                // below and fails as an unknown property.
                std::string prop;
                if (tj.contains("property")) {
                    ctx.field += ".property";
                    Codec<std::string>::read(prop, tj["property"], ctx);
                    // Back to the track's own place, so that errors about its keys do not name
                    // ".property".
                    ctx.field = base + ".tracks[" + std::to_string(t) + "]";
                }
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
                // "keys" must be present, but an empty list is accepted and gives a track with no
                // keys.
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
                        // A bool is stored as 1 or 0 in the first slot, the same slot a plain
                        // number takes, so [0.5, true] and [0.5, 1] give the same key.
                        k2.value[0] = v.get<bool>() ? 1.f : 0.f;
                    } else if (v.is_number()) {
                        k2.value[0] = v.get<float>();
                    } else if (v.is_array() && v.size() >= 1 && v.size() <= 3) {
                        for (std::size_t n = 0; n < v.size(); ++n) {
                            if (!v[n].is_number())
                                ctx.fail("expected numbers in key " + short_json(key));
                            k2.value[n] = v[n].get<float>();
                        }
                        // The width belongs to the track, not the key: the last list value in file
                        // order sets it, and bools and plain numbers leave it alone. [0, [1, 2]]
                        // makes it 2.
                        track.width = static_cast<int>(v.size());
                    } else {
                        ctx.fail("expected a key [time, value], found " + short_json(key));
                    }
                    track.keys.push_back(k2);
                }
                // Keys may stand in any order in the file; after this they rise by time. The sort
                // is not stable, so two keys with equal times may end up in either order.
                std::sort(track.keys.begin(), track.keys.end(),
                          [](auto& a, auto& b) { return a.time < b.time; });
            }
        } else if (k == "events") {
            if (!it->is_array()) ctx.fail("expected a list of events, found " + short_json(*it));
            // The deferred step of bind_entry holds a reference to each event's call. The vector
            // gets its full size first, because growing it later would move the events and leave
            // those references dangling.
            out.events.resize(it->size());
            for (std::size_t n = 0; n < it->size(); ++n) {
                const Json& ej = (*it)[n];
                ctx.field = base + ".events[" + std::to_string(n) + "]";
                if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number())
                    ctx.fail("an event needs \"time\", \"target\" and \"method\"");
                out.events[n].time = ej["time"].get<float>();
                // Bound as the entry itself, so that errors name "events[n]" once.
                bind_entry(out.events[n].call, ej, ctx, true);
            }
        } else {
            ctx.fail("unknown key \"" + k + "\" in a clip");
        }
    }
    ctx.field = base;
}

// The result holds the name, length and loop flag; tracks and events are not part of it.
Json Codec<AnimationClip>::write(const AnimationClip& v) {
    return Json{{"name", v.name}, {"length", v.length}, {"loop", v.loop}};
}

}  // namespace rt
