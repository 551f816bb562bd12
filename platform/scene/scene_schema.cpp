/*
 * Turns the class registry into one JSON Schema document describing a scene's nodes and
 * components. scene_schema fills a table of definitions: one for each class that can be created,
 * which class_schema builds from the field_schema of its fields, then the fixed ones for
 * components, plain nodes and pieces. These point at each other through "#/definitions/..."
 * references, which is how nodes can nest to any depth.
 */
#include "platform/scene/scene_schema.h"

#include "platform/registry.h"

namespace rt {

namespace {

// The bounds on every number the schema holds: a list's elements, an optional's value.
void bound(Json& schema, const Range& range) {
    // Each alternative is visited by itself; one that is not a number or a list, such as null,
    // comes through without bounds.
    if (schema.contains("anyOf"))
        for (auto& option : schema["anyOf"]) bound(option, range);
    if (!schema.contains("type")) return;
    const Json& type = schema["type"];
    if (type == "integer" || type == "number") {
        schema["minimum"] = range.min;
        schema["maximum"] = range.max;
    } else if (type == "array" && schema.contains("items")) {
        bound(schema["items"], range);
    }
}

Json field_schema(const FieldInfo& f) {
    Json schema = f.schema ? f.schema() : Json::object();
    if (f.range) bound(schema, *f.range);
    if (f.default_value) schema["default"] = *f.default_value;
    std::string about = f.type + (f.range ? ", " + f.range->text() : std::string());
    schema["description"] = schema.contains("description")
                                ? about + ": " + schema["description"].get<std::string>()
                                : about;
    return schema;
}

Json class_schema(const ClassEntry& e) {
    // "type" has to be listed among the properties because additionalProperties is false below,
    // which also makes a misspelt field name an error.
    Json properties = {{"type", {{"const", e.name}}}};
    for (const auto& f : e.fields) properties[f.name] = field_schema(f);
    return {{"type", "object"},
            {"description",
             e.name + (e.order ? ", execution order " + std::to_string(e.order) : std::string())},
            {"properties", properties},
            {"required", {"type"}},
            {"additionalProperties", false}};
}

Json node_schema() {
    Json vec = schema_of<Vec3>();
    Json rect = {{"type", "object"},
                 {"properties",
                  {{"pos", vec}, {"size", vec}, {"rotation", schema_of<float>()}, {"scale", vec}}},
                 {"additionalProperties", false}};
    // An id may not hold ':' or '/', since those separate the node path and the field in a piece's
    // override keys.
    return {{"type", "object"},
            {"properties",
             {{"name", schema_of<std::string>()},
              {"id", {{"type", "string"}, {"minLength", 1}, {"pattern", "^[^:/]+$"}}},
              {"active", {{"type", "boolean"}, {"default", true}}},
              {"rect", rect},
              {"components", {{"type", "array"}, {"items", {{"$ref", "#/definitions/component"}}}}},
              {"children", {{"type", "array"}, {"items", {{"$ref", "#/definitions/node"}}}}}}},
            {"additionalProperties", false}};
}

// A node standing for a piece file's nodes (scene_pieces.h). Whether an override's node and
// field are there depends on the piece, which the loader and escape-lint check.
Json piece_schema() {
    // The path meets two patterns: "pieces/../a.json" fits the first but the "not" refuses it, as
    // it does any ".", ".." or empty segment. The override key "/Keypad:KeyPad.answer" fits the
    // last alternative; "/Keypad:answer" fits none, having no dot.
    return {{"type", "object"},
            {"description", "the nodes of a piece file, ids prefixed, fields set"},
            {"properties",
             {{"piece",
               {{"type", "string"},
                {"pattern", "^pieces/[^\\\\:]+\\.json$"},
                {"not", {{"pattern", "(^|/)\\.{1,2}(/|$)|//"}}}}},
              {"prefix", {{"type", "string"}, {"pattern", "^[^:/]*$"}}},
              {"set",
               {{"type", "object"},
                {"propertyNames",
                 {{"pattern",
                   "^/.*:(active|name|rect\\.(pos|size|rotation|scale)|[^.:/]+\\.[^.:/]+)$"}}}}}}},
            {"required", {"piece"}},
            {"additionalProperties", false}};
}

}  // namespace

Json scene_schema(const Registry& registry) {
    Json definitions = Json::object();
    Json names = Json::array();
    Json cases = Json::array();
    for (const auto& e : registry.entries()) {
        // An entry without a create function gets no definition and no place in the enum, so the
        // schema refuses it as a component's type.
        if (!e->create) continue;
        names.push_back(e->name);
        definitions[e->name] = class_schema(*e);
        // Only the case whose const equals the component's "type" applies its class schema. With
        // "type" absent every "if" holds, because "properties" tests only keys that are present;
        // "required" below refuses such a component anyway.
        cases.push_back({{"if", {{"properties", {{"type", {{"const", e->name}}}}}}},
                         {"then", {{"$ref", "#/definitions/" + e->name}}}});
    }
    definitions["component"] = {{"type", "object"},
                                {"properties", {{"type", {{"enum", names}}}}},
                                {"required", {"type"}},
                                {"allOf", cases}};
    definitions["plainNode"] = node_schema();
    definitions["piece"] = piece_schema();
    // The "piece" key alone picks the form, so a node with both "piece" and "children" is checked
    // as a piece and refused for "children".
    definitions["node"] = {{"if", {{"required", {"piece"}}}},
                           {"then", {{"$ref", "#/definitions/piece"}}},
                           {"else", {{"$ref", "#/definitions/plainNode"}}}};
    return {{"$schema", "http://json-schema.org/draft-07/schema#"},
            {"title", "Escape room scene file"},
            {"type", "object"},
            {"properties",
             {{"nodes", {{"type", "array"}, {"items", {{"$ref", "#/definitions/node"}}}}}}},
            {"required", {"nodes"}},
            {"additionalProperties", false},
            {"definitions", definitions}};
}

}  // namespace rt
