/*
 * Turns JSON into typed values and back, choosing the code for each type at compile time. Lists
 * and optionals call the codec of what they hold, so nested types need no code of their own. A
 * value that does not fit ends in ctx.fail, which throws with the location kept in the context.
 * References are finished later, by fix-ups that run once the nodes exist, so the memory read into
 * has to stay where it is until then. write() and put() describe the same value and have to stay
 * in step.
 */
#pragma once
// One Codec per value type reads it from a scene file, writes it back (for escape-run and the
// tools) and names it in the schema. Records describe their own members (values/record.h).
// Nothing here knows the registry or scenes. Reads may run on a scene load's thread: a reader
// touches only its value and the LoadContext.

#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/values/load_context.h"
#include "platform/values/value_sink.h"

namespace rt {

using Json = nlohmann::json;

// Declared without a body, so using a type that has no specialisation stops at compile time.
template <class V>
struct Codec;

std::string json_kind(const Json& j);
void put_object_ref(const Object* o, ValueSink& out);
std::string short_json(const Json& j);

// The JSON Schema of what Codec<V> reads (escape-lint --schema): the codec's own schema(), or
// for a codec that has none any value, described by its type name.
template <class V>
Json schema_of() {
    if constexpr (requires { Codec<V>::schema(); })
        return Codec<V>::schema();
    else
        return Json{{"description", Codec<V>::type()}};
}

// Tells `out` what Codec<V>::write(v) would give: the codec's own put(), else the written JSON.
template <class V>
void put_value(const V& v, ValueSink& out) {
    // A record has no put() and arrives as one json() call. A list of records arrives as list(n)
    // followed by n json() calls, because the list's put() comes back here for each element.
    if constexpr (requires { Codec<V>::put(v, out); })
        Codec<V>::put(v, out);
    else
        out.json(Codec<V>::write(v));
}

template <>
struct Codec<int> {
    static std::string type() { return "int"; }
    static void read(int& out, const Json& j, LoadContext& ctx) {
        // Goes by how the number was parsed: 3 is an int, while 3.0 is a floating number and is
        // refused although it is whole.
        if (!j.is_number_integer()) ctx.fail("expected an int, found " + short_json(j));
        // Unsigned values above the signed 64-bit range would wrap when read as long long.
        bool fits = j.is_number_unsigned()
                        ? j.get<unsigned long long>() <=
                              static_cast<unsigned long long>(std::numeric_limits<int>::max())
                        : j.get<long long>() >= std::numeric_limits<int>::min() &&
                              j.get<long long>() <= std::numeric_limits<int>::max();
        // 2147483647 and -2147483648 still pass, 2147483648 does not. The check has to come before
        // get<int>(), which converts without a range check.
        if (!fits) ctx.fail("the int " + j.dump() + " is outside the 32-bit range");
        out = j.get<int>();
    }
    static Json write(const int& v) { return v; }
    static void put(const int& v, ValueSink& out) { out.integer(v); }
    static Json schema() {
        return {{"type", "integer"},
                {"minimum", std::numeric_limits<int>::min()},
                {"maximum", std::numeric_limits<int>::max()}};
    }
};

template <>
struct Codec<float> {
    static std::string type() { return "float"; }
    static void read(float& out, const Json& j, LoadContext& ctx) {
        // Ints are accepted too: 3 reads as 3.0f.
        if (!j.is_number()) ctx.fail("expected a number, found " + short_json(j));
        out = j.get<float>();
    }
    // JSON numbers are kept as doubles, so 0.1f is written as about 0.10000000149 and reads back
    // as the same float.
    static Json write(const float& v) { return v; }
    static void put(const float& v, ValueSink& out) { out.floating(v); }
    static Json schema() { return {{"type", "number"}}; }
};

template <>
struct Codec<bool> {
    static std::string type() { return "bool"; }
    static void read(bool& out, const Json& j, LoadContext& ctx) {
        // 0 and 1 are numbers and are refused; there is no conversion to bool.
        if (!j.is_boolean()) ctx.fail("expected true or false, found " + short_json(j));
        out = j.get<bool>();
    }
    static Json write(const bool& v) { return v; }
    static void put(const bool& v, ValueSink& out) { out.boolean(v); }
    static Json schema() { return {{"type", "boolean"}}; }
};

template <>
struct Codec<std::string> {
    static std::string type() { return "string"; }
    static void read(std::string& out, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.fail("expected a string, found " + short_json(j));
        out = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
    static void put(const std::string& v, ValueSink& out) { out.text(v); }
    static Json schema() { return {{"type", "string"}}; }
};

template <>
struct Codec<Color> {
    static std::string type() { return "color"; }
    static void read(Color& out, const Json& j, LoadContext& ctx);
    // Writes four numbers even when the file gave three, so [1, 0, 0] comes back as [1, 0, 0, 1].
    static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static void put(const Color& v, ValueSink& out) {
        // The size announced here has to match the number of floating() calls that follow, as a
        // sink takes the next four values for the list's elements.
        out.list(4);
        for (float x : {v.r, v.g, v.b, v.a}) out.floating(x);
    }
    static Json schema() { return numbers(3, 4, "a colour [r, g, b] or [r, g, b, a]"); }
    // Schema of a list of min to max numbers, shared with Codec<Vec3>. The bounds repeat the size
    // checks in the two read() functions and have to follow them.
    static Json numbers(int min, int max, const char* description) {
        return {{"type", "array"},
                {"items", {{"type", "number"}}},
                {"minItems", min},
                {"maxItems", max},
                {"description", description}};
    }
};

template <>
struct Codec<Vec3> {
    static std::string type() { return "vec3"; }
    static void read(Vec3& out, const Json& j, LoadContext& ctx);
    // z is written even when it was left out of the file: [1, 2] comes back as [1, 2, 0].
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void put(const Vec3& v, ValueSink& out) {
        out.list(3);
        for (float x : {v.x, v.y, v.z}) out.floating(x);
    }
    static Json schema() { return Codec<Color>::numbers(2, 3, "[x, y] or [x, y, z]"); }
};

// A pointer to a resource, stored in files as its path. The pointer comes from ctx.resources and
// the codec never deletes it.
template <class R>
requires std::derived_from<R, Resource>
struct Codec<R*> {
    // A resource class that is neither Texture nor AudioClip counts as text here, and read() makes
    // the same choice for its lookup. A new kind needs a branch in both.
    static std::string type() {
        if constexpr (std::is_same_v<R, Texture>)
            return "texture";
        else if constexpr (std::is_same_v<R, AudioClip>)
            return "audio";
        else
            return "text";
    }
    static void read(R*& out, const Json& j, LoadContext& ctx) {
        // null is the one way to ask for no resource; a path that finds nothing is a failure, not
        // a null pointer.
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) ctx.fail("expected a resource path, found " + short_json(j));
        auto path = j.get<std::string>();
        // Refused here rather than by the lookup, which would log a line of its own.
        if (!Resources::is_plain_path(path))
            ctx.fail("resource path \"" + path + "\" refused: it must be a relative path " +
                     "inside data/Resources, without \"..\"");
        if constexpr (std::is_same_v<R, Texture>)
            out = ctx.resources.texture(path);
        else if constexpr (std::is_same_v<R, AudioClip>)
            out = ctx.resources.audio(path);
        else
            out = ctx.resources.text(path);
        // When an observer lets the load go on after this failure, the value is left null.
        if (!out) ctx.fail("no " + type() + " resource \"" + path + "\" in data/Resources");
    }
    static Json write(R* const& v) { return v ? Json(v->path()) : Json(nullptr); }
    static void put(R* const& v, ValueSink& out) {
        if (v)
            out.text(v->path());
        else
            out.null();
    }
    static Json schema() {
        return {{"type", {"string", "null"}},
                {"description", "a " + type() + " resource: a path under data/Resources without " +
                                    "its extension (\"mate1/key\"), or null"}};
    }
};

// A pointer to a node or component, read in two stages: null and non-strings are settled at once,
// the lookup waits for the fix-ups.
template <class T>
requires std::derived_from<T, Object>
struct Codec<Ref<T>> {
    static std::string type();
    static void read(Ref<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) ctx.fail("expected a reference \"#id\", found " + short_json(j));
        auto ref = j.get<std::string>();
        // The node may stand later in the file than the reference to it. The text is captured by
        // copy, but out and ctx by reference: the Ref must neither move nor be destroyed before
        // run_deferred(), and until then it keeps its earlier value.
        ctx.defer([&out, ref, &ctx] {
            Node* node = ctx.resolve_node(ref);
            auto colon = ref.find(':');
            if constexpr (std::is_same_v<T, Node>) {
                // A Ref<Node> takes "#door" but not "#door:Button", even when that component
                // exists.
                if (colon != std::string::npos)
                    ctx.fail("expected a node \"#id\", found the component reference \"" + ref +
                             "\"");
                out = node;
            } else {
                T* found = nullptr;
                if (colon != std::string::npos) {
                    // The named component must also be a T. The cast gives null when it is of
                    // another class, and the check below reports that.
                    found = dynamic_cast<T*>(&ctx.named_component(*node, ref.substr(colon + 1)));
                } else {
                    // With no type in the reference, the first component in the node's order that
                    // is a T wins, derived classes included. "#id:Type" is the way to name another
                    // one.
                    for (auto& c : node->components())
                        if ((found = dynamic_cast<T*>(c.get()))) break;
                }
                // Cuts the class name out of type(): "ref<Door>" has 9 characters, so substr(4, 4)
                // gives "Door".
                if (!found)
                    ctx.fail("\"" + ref + "\" has no component of type " +
                             type().substr(4, type().size() - 5));
                out = found;
            }
        });
    }
    // Gives the path of the target, while read() takes "#id".
    static Json write(const Ref<T>& v);
    static void put(const Ref<T>& v, ValueSink& out) { put_object_ref(v.get(), out); }
    static Json schema() {
        return {
            {"type", {"string", "null"}},
            {"pattern", "^#[^:/]+(:[^:/]+)?$"},
            {"description", "a reference \"#id\" or \"#id:Type\" to a node of this file, or null"}};
    }
};

// Not templates: one body in codec.cpp serves every Ref<T>. They are declared ahead of the two
// definitions below, which call them.
std::string ref_type_name(const std::type_info& t);
Json write_object_ref(const Object* o);

template <class T>
requires std::derived_from<T, Object> std::string Codec<Ref<T>>::type() {
    return "ref<" + ref_type_name(typeid(T)) + ">";
}

template <class T>
requires std::derived_from<T, Object> Json Codec<Ref<T>>::write(const Ref<T>& v) {
    return write_object_ref(v.get());
}

// A list, each element handled by the codec of E, so E must be default-constructible.
template <class E>
struct Codec<std::vector<E>> {
    static std::string type() { return "list<" + Codec<E>::type() + ">"; }
    static void read(std::vector<E>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("expected a list, found " + short_json(j));
        // Clearing first makes resize() build each element anew, so a record that leaves members
        // out gets its defaults, not values from an earlier read.
        out.clear();
        // Sized once, before any element is read: a Ref in the list defers a fix-up holding its
        // address, and growing the vector step by step would move it.
        out.resize(j.size());
        std::string base = ctx.field;
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Names the element for error lines: element 2 of "items" is "items[2]", and a list
            // inside it adds its own index, "items[2][0]".
            ctx.field = base + "[" + std::to_string(i) + "]";
            // std::vector<bool> packs its elements, so out[i] is no bool& to hand to the codec; a
            // local takes the value first.
            if constexpr (std::is_same_v<E, bool>) {
                bool b = false;
                Codec<bool>::read(b, j[i], ctx);
                out[i] = b;
            } else {
                Codec<E>::read(out[i], j[i], ctx);
            }
        }
        // Reached only when every element was read. After a failure the field still names the
        // element at fault, which LoadContext::attempt() reports.
        ctx.field = base;
    }
    static Json schema() { return {{"type", "array"}, {"items", schema_of<E>()}}; }
    static Json write(const std::vector<E>& v) {
        Json a = Json::array();
        for (std::size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<E, bool>)
                a.push_back(static_cast<bool>(v[i]));
            else
                a.push_back(Codec<E>::write(v[i]));
        }
        return a;
    }
    static void put(const std::vector<E>& v, ValueSink& out) {
        // The size goes first so that a sink can tell where the list ends; [[1], [2]] is told as
        // list(2), list(1), 1, list(1), 2.
        out.list(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<E, bool>)
                out.boolean(static_cast<bool>(v[i]));
            else
                put_value<E>(v[i], out);
        }
    }
};

// A value that may be absent, with null standing for absence.
template <class V>
struct Codec<std::optional<V>> {
    static std::string type() { return Codec<V>::type() + "?"; }
    static void read(std::optional<V>& out, const Json& j, LoadContext& ctx) {
        // Null is used up here and never reaches the codec of V, even one that accepts null
        // itself, such as a resource.
        if (j.is_null()) {
            out.reset();
            return;
        }
        // Builds the default value first, because the codec of V reads into an existing object. If
        // that read fails, the optional is left holding a value.
        out.emplace();
        Codec<V>::read(*out, j, ctx);
    }
    static Json write(const std::optional<V>& v) { return v ? Codec<V>::write(*v) : Json(nullptr); }
    static void put(const std::optional<V>& v, ValueSink& out) {
        if (v)
            put_value<V>(*v, out);
        else
            out.null();
    }
    // Either what V accepts or null, matching the two branches of read().
    static Json schema() { return {{"anyOf", {schema_of<V>(), {{"type", "null"}}}}}; }
};

}  // namespace rt
