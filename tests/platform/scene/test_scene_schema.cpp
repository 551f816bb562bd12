// The schema of scene files: each field of a class with its JSON type, its default and, where the
// class states one, its range; a class admits no other field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/behaviour.h"
#include "platform/components/image.h"
#include "platform/registry.h"
#include "platform/scene/scene_schema.h"

namespace rt::test {
namespace {

using Json = nlohmann::json;

// Gives the tests a class with integer, number, array, string, boolean and reference fields. Its
// initialisers are the defaults the schema must report, so changing one means changing the table
// below too.
class Lamp : public Behaviour {
public:
    int level = 3;
    float glow = 0.5f;
    std::vector<int> steps{1, 2};
    std::string label = "on";
    bool lit = false;
    Ref<Image> bulb;

    static void describe(ClassInfo<Lamp>& c) {
        // A range belongs to the field named just before it. On steps the limits 1 and 4 apply to
        // the elements, which is why the table expects them under items and not beside the array's
        // type.
        c.field("level", &Lamp::level)
            .range(0, 9)
            .field("glow", &Lamp::glow)
            .range(0.0f, 2.5f)
            .field("steps", &Lamp::steps)
            .range(1, 4)
            .field("label", &Lamp::label)
            .field("lit", &Lamp::lit)
            .field("bulb", &Lamp::bulb);
    }
};

// Returns the definition by value, so it outlives the local registry it was built from.
Json lamp_schema() {
    Registry registry;
    registry.add<Lamp>("Lamp");
    return scene_schema(registry)["definitions"]["Lamp"];
}

// The keys the table checks; descriptions and patterns are the editor's help, not checked here.
Json checked(const Json& field) {
    Json out = Json::object();
    // A key the schema lacks stays out of the copy, so a missing default or a stray minimum makes
    // the comparison fail.
    for (const char* key : {"type", "default", "minimum", "maximum"})
        if (field.contains(key)) out[key] = field[key];
    // Recurses once for steps, whose element schema holds the type and limits.
    if (field.contains("items")) out["items"] = checked(field["items"]);
    return out;
}

TEST(SceneSchema, EachFieldCarriesItsTypeDefaultAndRange) {
    const Json lamp = lamp_schema();
    const struct {
        const char* field;
        Json expected;
    } cases[] = {
        {"level", {{"type", "integer"}, {"default", 3}, {"minimum", 0}, {"maximum", 9}}},
        {"glow", {{"type", "number"}, {"default", 0.5}, {"minimum", 0.0}, {"maximum", 2.5}}},
        {"steps",
         {{"type", "array"},
          {"default", {1, 2}},
          {"items", {{"type", "integer"}, {"minimum", 1}, {"maximum", 4}}}}},
        {"label", {{"type", "string"}, {"default", "on"}}},
        {"lit", {{"type", "boolean"}, {"default", false}}},
        {"bulb", {{"type", {"string", "null"}}, {"default", nullptr}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Must stop the test here: lamp is const, and reading an absent key of a const JSON object
        // with [] is undefined.
        ASSERT_TRUE(lamp["properties"].contains(c.field));
        EXPECT_EQ(checked(lamp["properties"][c.field]), c.expected);
    }
    EXPECT_EQ(lamp["properties"]["level"]["description"], "int, 0..9");
}

TEST(SceneSchema, AClassAdmitsOnlyItsFieldsAndNamesItsType) {
    const Json lamp = lamp_schema();
    EXPECT_EQ(lamp["additionalProperties"], false);
    // Only the type is required, so a scene may leave out any other field.
    EXPECT_EQ(lamp["required"], Json::array({"type"}));
    EXPECT_EQ(lamp["properties"]["type"], Json({{"const", "Lamp"}}));
    // Lamp's six fields plus type make seven, so an extra property is caught here.
    EXPECT_EQ(lamp["properties"].size(), 7u);
}

}  // namespace
}  // namespace rt::test
