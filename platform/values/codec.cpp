/*
 * Words the messages for values that do not fit, reads colours and vectors, and names the object a
 * reference points at. Each reader checks the shape before it copies; ctx.fail throws, so the code
 * after a check relies on it. write_object_ref and put_object_ref give one answer in two forms and
 * have to change together.
 */
#include "platform/values/codec.h"

namespace rt {

std::string json_kind(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a bool";
    // Comes before is_number, which is true for ints as well.
    if (j.is_number_integer()) return "an int";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "a list";
    return "an object";
}

std::string short_json(const Json& j) {
    std::string text = j.dump();
    // A dump of 41 characters comes out as 37 plus the three dots, so 40 is the longest.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return json_kind(j) + " " + text;
}

void Codec<Color>::read(Color& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.fail("expected a colour [r, g, b, a], found " + short_json(j));
    // Alpha stays 1 when three numbers are given: [0.5, 0, 0] becomes {0.5, 0, 0, 1}.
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
    // z stays 0 for [x, y].
    float v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.fail("expected [x, y] or [x, y, z], found " + short_json(j));
        v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2]};
}

std::string ref_type_name(const std::type_info& t) {
    return class_name(t);
}

// A component gives its node's path, a colon and its type name, with "?" as the path when it is on
// no node.
Json write_object_ref(const Object* o) {
    if (!o) return nullptr;
    if (auto* n = dynamic_cast<const Node*>(o)) return n->path();
    if (auto* c = dynamic_cast<const Component*>(o))
        return (c->node() ? c->node()->path() : std::string("?")) + ":" + c->type_name();
    return "?";
}

void put_object_ref(const Object* o, ValueSink& out) {
    if (!o) return out.null();
    if (auto* n = dynamic_cast<const Node*>(o)) return out.text(n->path());
    if (auto* c = dynamic_cast<const Component*>(o))
        return out.text((c->node() ? c->node()->path() : std::string("?")) + ":" + c->type_name());
    out.text("?");
}

}  // namespace rt
