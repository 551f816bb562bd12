// The registry's descriptions: base-class members, overloads, execution order, defaults and
// ranges, refused duplicates, and the entry each behaviour carries.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/behaviour.h"
#include "platform/components/button.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

using Json = nlohmann::json;

// What every lock shares; the classes below describe these members as their own.
class LockBase : public Behaviour {
public:
    // The initial values here also serve as the defaults the registry reports and as what a loaded
    // component keeps for fields its file leaves out.
    bool Open = false;
    int tries = 3;
    // Not described to the registry, so it is no field of the file; the handlers note their calls
    // and arguments here for the tests to compare.
    std::vector<std::string> calls;

    void OnOpen() { calls.push_back("OnOpen"); }
    void OnTry(int n) { calls.push_back("OnTry(" + std::to_string(n) + ")"); }
    // The number is private and reachable only through this pair, which is why it is described as
    // a property and not as a field.
    int code() const { return code_; }
    void set_code(int c) { code_ = c; }

private:
    int code_ = 1234;
};

class BoxPassword : public LockBase {
public:
    float delay = 0.5f;
    std::vector<int> digits;

    void OnPicture() { calls.push_back("OnPicture()"); }
    void OnPicture(int n) { calls.push_back("OnPicture(" + std::to_string(n) + ")"); }

    // The order of the chain matters: a range bounds the field named just before it. On a list
    // such as digits it bounds each element and not the length. The base-class members are given
    // as pointers into LockBase. OnPicture has two overloads, so the argument type is spelled out
    // to choose between them: handler<> for none, handler<int> for the other.
    static void describe(ClassInfo<BoxPassword>& c) {
        c.order(-5)
            .field("Open", &LockBase::Open)
            .field("tries", &LockBase::tries)
            .range(0, 9)
            .property("code", &LockBase::code, &LockBase::set_code)
            .field("delay", &BoxPassword::delay)
            .range(0.0f, 2.5f)
            .field("digits", &BoxPassword::digits)
            .range(0, 9)
            .handler("OnOpen", &LockBase::OnOpen)
            .handler("OnTry", &LockBase::OnTry)
            .handler<>("OnPicture", &BoxPassword::OnPicture)
            .handler<int>("OnPicture", &BoxPassword::OnPicture)
            .validate([](const BoxPassword& b) -> std::optional<FieldFault> {
                // Up to as many digits as tries are accepted, so three digits pass with the
                // default three tries and four do not. The cast needs tries to be zero or more,
                // which its range ensures for a loaded component.
                if (b.digits.size() <= static_cast<std::size_t>(b.tries)) return std::nullopt;
                // The fault names only the field and the reason; the file, the node's path and the
                // class are put in front when the scene is loaded.
                return FieldFault{"digits", std::to_string(b.digits.size()) +
                                                " digits need as many tries, found " +
                                                std::to_string(b.tries)};
            });
    }
};

// Order numbers from describe alone; each notes its creation and first activation in the log.
template <int N>
class Ordered : public Behaviour {
public:
    void on_create() override { log_info(node()->name() + ".create"); }
    void on_first_activation() override { log_info(node()->name() + ".first"); }
    // The template argument is the order number, so three classes that differ only in their order
    // come from one definition.
    static void describe(ClassInfo<Ordered>& c) { c.order(N); }
};

class RegistryTest : public WorldTest {
protected:
    // The classes are registered before the world is made from a config that points to the
    // registry. The base set-up goes first and its world is then replaced.
    void SetUp() override {
        WorldTest::SetUp();
        registry_.add<BoxPassword>("BoxPassword");
        WorldConfig c;
        c.resources_dir = dir() / "Resources";
        c.registry = &registry_;
        make_world(c);
    }
    std::unique_ptr<Scene> build(const std::string& text) {
        // The text is parsed straight from the string. The file name is only what errors are to
        // show; no such file is read.
        return build_scene(Json::parse(text), "scenes/box.json", registry_, world().resources());
    }
    // Gives the message of a refused scene, or an empty string when it loads. Only LoadError is
    // caught, so any other exception still fails the test. The scene itself is thrown away and
    // never enters the world.
    std::string load_error(const std::string& text) {
        try {
            build(text);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
    BoxPassword& box(const std::string& id) {
        // Looks in the live scene, so the scene has to be switched in first, and the id must exist
        // because the result is used unchecked.
        return world().find_by_id(id)->component<BoxPassword>();
    }

    Registry registry_;
};

TEST_F(RegistryTest, BaseClassMembersAndOverloadsLoadFromTheFileAndAnswerClicks) {
    // The button's four calls cover both handlers of the base class and both overloads. The two
    // OnPicture entries name the same method, and the presence of "arg" decides which overload
    // runs. A target may also name the component after the id.
    world().switch_scene_now(build(R"({"nodes": [
      {"name": "Box", "id": "box", "components": [
        {"type": "BoxPassword", "Open": true, "tries": 2, "code": 42, "digits": [1, 9]}]},
      {"name": "Key", "id": "key", "components": [{"type": "Button", "onClick": [
        {"target": "#box", "method": "BoxPassword.OnOpen"},
        {"target": "#box", "method": "BoxPassword.OnTry", "arg": 7},
        {"target": "#box", "method": "BoxPassword.OnPicture"},
        {"target": "#box:BoxPassword", "method": "BoxPassword.OnPicture", "arg": 3}]}]}]})"));
    BoxPassword& b = box("box");
    EXPECT_TRUE(b.Open);
    EXPECT_EQ(b.tries, 2);
    EXPECT_EQ(b.code(), 42);
    EXPECT_EQ(b.digits, (std::vector<int>{1, 9}));

    world().begin_frame(0.02);
    EXPECT_TRUE(world().tap(world().find_by_id("key")->component<Button>()));
    world().end_frame();
    // The handlers ran within the frame of the tap, in the order in which the file lists them.
    EXPECT_EQ(b.calls,
              (std::vector<std::string>{"OnOpen", "OnTry(7)", "OnPicture()", "OnPicture(3)"}));
    EXPECT_TRUE(errors().empty());

    const ClassEntry* e = registry_.find("BoxPassword");
    ASSERT_NE(e, nullptr);
    std::vector<std::pair<std::string, std::string>> handlers;
    // The entry keeps handlers in the order of the description, with an empty argument type for
    // those that take none.
    for (auto& h : e->handlers) handlers.emplace_back(h.name, h.arg);
    EXPECT_EQ(handlers,
              (std::vector<std::pair<std::string, std::string>>{
                  {"OnOpen", ""}, {"OnTry", "int"}, {"OnPicture", ""}, {"OnPicture", "int"}}));
}

TEST_F(RegistryTest, EachFieldCarriesItsDefaultAndItsStatedRange) {
    struct Case {
        std::string field;
        Json default_value;
        std::optional<std::pair<Json, Json>> range;
    };
    const Case cases[] = {
        {"Open", false, std::nullopt},
        {"tries", 3, std::pair<Json, Json>{0, 9}},
        {"code", 1234, std::nullopt},
        {"delay", 0.5f, std::pair<Json, Json>{0.0f, 2.5f}},
        {"digits", Json::array(), std::pair<Json, Json>{0, 9}},
    };
    const ClassEntry* e = registry_.find("BoxPassword");
    ASSERT_NE(e, nullptr);
    // Checked with an assertion that stops the test, because the loop below reads both lists by
    // the same index.
    ASSERT_EQ(e->fields.size(), std::size(cases));
    for (std::size_t i = 0; i < e->fields.size(); ++i) {
        const FieldInfo& f = e->fields[i];
        const Case& c = cases[i];
        SCOPED_TRACE(c.field);
        EXPECT_EQ(f.name, c.field);
        ASSERT_TRUE(f.default_value.has_value());
        EXPECT_EQ(*f.default_value, c.default_value);
        // Both must have a range or both must lack one; a mismatch stops here, before either is
        // read.
        ASSERT_EQ(f.range.has_value(), c.range.has_value());
        if (c.range) {
            EXPECT_EQ(f.range->min, c.range->first);
            EXPECT_EQ(f.range->max, c.range->second);
        }
    }
    // A class that cannot be made without arguments has no defaults to show.
    Registry r;
    // Its only constructor takes an argument, so the registry cannot make one to read the initial
    // values from. Registering it still works, with the description passed in as a function.
    struct Needs : Behaviour {
        explicit Needs(int v) : v(v) {}
        int v;
    };
    r.add<Needs>("Needs", [](ClassInfo<Needs>& c) { c.field("v", &Needs::v); });
    EXPECT_FALSE(r.find("Needs")->fields[0].default_value.has_value());
}

TEST_F(RegistryTest, AValueOutsideItsRangeIsRefusedAtLoadWithItsLocation) {
    struct Case {
        std::string fields;
        std::string error;  // "" when it loads
    };
    const std::string where = "scenes/box.json: /Room/Box: BoxPassword.";
    // Both ends belong to the range: 0 and 9 load, 10 and -1 do not. 2.5 and 2.75 are exact in
    // binary, so their messages show no rounding. The list of three digits also satisfies the
    // check on the whole component, as it meets the default of three tries.
    const Case cases[] = {
        {R"("tries": 0)", ""},
        {R"("tries": 9)", ""},
        {R"("tries": 10)", where + "tries: 10 is outside the range 0..9"},
        {R"("tries": -1)", where + "tries: -1 is outside the range 0..9"},
        {R"("delay": 2.5)", ""},
        {R"("delay": 2.75)", where + "delay: 2.75 is outside the range 0.0..2.5"},
        {R"("digits": [0, 9, 4])", ""},
        {R"("digits": [3, 12])", where + "digits[1]: 12 is outside the range 0..9"},
        // The type is still checked first by the value's own reader.
        {R"("tries": "many")", where + "tries: expected an int, found a string \"many\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The case's fields are pasted into the middle of a complete scene, so each text must be a
        // valid piece of a JSON object. The nodes Room and Box give the path that the messages
        // show.
        EXPECT_EQ(load_error(R"({"nodes": [{"name": "Room", "children": [{"name": "Box",
            "components": [{"type": "BoxPassword", )" +
                             c.fields + "}]}]}]}"),
                  c.error);
    }
}

TEST_F(RegistryTest, ACheckOfTheWholeComponentRefusesTheFileWithTheFieldAtFault) {
    struct Case {
        std::string fields;
        std::string error;  // "" when it loads
    };
    const std::string where = "scenes/box.json: /Room/Box: BoxPassword.";
    // All values here lie within their own ranges, so only the check of the component as a whole
    // can refuse them.
    const Case cases[] = {
        {R"("digits": [1, 2, 3])", ""},
        // The check sees the class's default for what the file leaves out (three tries).
        {R"("digits": [1, 2, 3, 4])", where + "digits: 4 digits need as many tries, found 3"},
        // It runs once every field is read, whatever their order in the file.
        {R"("digits": [1, 2, 3, 4], "tries": 4)", ""},
        {R"("digits": [1, 2], "tries": 1)", where + "digits: 2 digits need as many tries, found 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(load_error(R"({"nodes": [{"name": "Room", "children": [{"name": "Box",
            "components": [{"type": "BoxPassword", )" +
                             c.fields + "}]}]}]}"),
                  c.error);
    }
}

TEST_F(RegistryTest, OrderFromDescribeIsTheRunOrder) {
    Registry r;
    // Neither the order of registering nor the order of the nodes in the scene matches the order
    // numbers, so the expected order can come from the numbers alone.
    r.add<Ordered<10>>("Late");
    r.add<Ordered<-10>>("Early");
    r.add<Ordered<0>>("Middle");
    WorldConfig c;
    c.registry = &r;
    make_world(c);
    // Built with the local registry, not the fixture's, because only this one knows the three type
    // names.
    auto scene = build_scene(Json::parse(R"({"nodes": [
      {"name": "L", "components": [{"type": "Late"}]},
      {"name": "M", "components": [{"type": "Middle"}]},
      {"name": "E", "components": [{"type": "Early"}]}]})"),
                             "scenes/order.json", r, world().resources());
    world().switch_scene_now(std::move(scene));
    // The creation calls were already made by the switch; this frame adds the first activations.
    world().frame(0.02);
    std::vector<std::string> journal;
    for (auto& line : world().log().lines())
        if (line.level == LogLevel::info) journal.push_back(line.text);
    EXPECT_EQ(journal, (std::vector<std::string>{"E.create", "M.create", "L.create", "E.first",
                                                 "M.first", "L.first"}));
    EXPECT_EQ(r.find("Early")->order, -10);
}

TEST_F(RegistryTest, ABehaviourKnowsItsEntryFromTheRegistryOrFromTheWorld) {
    // Registered under a name of its own: the class's C++ name would be the fallback.
    Registry r;
    // The name differs from the class's own, so the checks below can tell a name taken from the
    // entry from the fallback.
    r.add<BoxPassword>("Lockbox");
    const ClassEntry& entry = *r.find("Lockbox");

    // Made by the registry, in no world yet.
    auto made = entry.create();
    auto* made_box = dynamic_cast<BoxPassword*>(made.get());
    ASSERT_NE(made_box, nullptr);
    EXPECT_EQ(made->type_name(), "Lockbox");
    EXPECT_EQ(made_box->execution_order(), -5);
    // The copy is made without any world, so the name and the order must travel with the behaviour
    // itself.
    auto copy = made->clone();
    EXPECT_EQ(copy->type_name(), "Lockbox");
    EXPECT_EQ(dynamic_cast<BoxPassword&>(*copy).execution_order(), -5);

    // Added by code to a node of a world that knows the class.
    WorldConfig c;
    c.registry = &r;
    make_world(c);
    Node* n = add_root("Box");
    // Only the C++ type is given here; the name and the order are found through the registry in
    // the world's config.
    auto* added = n->add_component<BoxPassword>();
    EXPECT_EQ(added->type_name(), "Lockbox");
    EXPECT_EQ(added->execution_order(), -5);
    EXPECT_NE(added->clone(), nullptr);

    // Without a registry: the C++ name, order 0, and no copy.
    make_world();
    auto* plain = add_root("Plain")->add_component<BoxPassword>();
    EXPECT_EQ(plain->type_name(), "BoxPassword");
    // The class's describe says -5, but with no registry in the world nothing applies it. Making a
    // copy needs the entry as well, so it throws.
    EXPECT_EQ(plain->execution_order(), 0);
    EXPECT_THROW(plain->clone(), Error);
}

struct Lamp : Behaviour {
    int bulb = 0;
    std::string label;
    void Switch() {}
    void Dim(int) {}
    void Dim(std::string) {}
};
// A second C++ type with the same members, so that one name can be claimed by two classes.
struct Lamp2 : Lamp {};

TEST(RegistryRefuses, ADescriptionThatCannotBeToldApartNamingBothSides) {
    struct Case {
        std::string what;
        std::function<void(Registry&)> add;
        std::string error;
    };
    const Case cases[] = {
        {"a class name twice",
         [](Registry& r) {
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>&) {});
             r.add<Lamp2>("Lamp", [](ClassInfo<Lamp2>&) {});
         },
         "class \"Lamp\" is registered twice (Lamp and Lamp2)"},
        {"a runtime class's name",
         [](Registry& r) { r.add<Lamp>("Button", [](ClassInfo<Lamp>&) {}); },
         "class \"Button\" is registered twice (Button and Lamp)"},
        {"one class under two names",
         [](Registry& r) {
             // The registry tells classes apart by their C++ type as well as by name, so a new
             // name does not let the same type in again.
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>&) {});
             r.add<Lamp>("Light", [](ClassInfo<Lamp>&) {});
         },
         "Lamp is registered twice (as \"Lamp\" and \"Light\")"},
        {"a field twice",
         [](Registry& r) {
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>& c) {
                 // The two point to different members of different types; the shared name alone is
                 // enough for the refusal.
                 c.field("bulb", &Lamp::bulb).field("bulb", &Lamp::label);
             });
         },
         "Lamp: field \"bulb\" is described twice"},
        {"a handler without an argument twice",
         [](Registry& r) {
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>& c) {
                 c.handler("Switch", &Lamp::Switch).handler("Switch", &Lamp::Switch);
             });
         },
         "Lamp: handler \"Switch\" without an argument is described twice"},
        {"two handlers with an argument under one name",
         [](Registry& r) {
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>& c) {
                 // The argument types differ, yet both are refused: a call can be told apart by
                 // whether it has an argument, not by the type of that argument.
                 c.handler<int>("Dim", &Lamp::Dim).handler<std::string>("Dim", &Lamp::Dim);
             });
         },
         "Lamp: handler \"Dim\" with an argument is described twice (int and string)"},
        {"a range on a field that holds no numbers",
         [](Registry& r) {
             r.add<Lamp>("Lamp",
                         [](ClassInfo<Lamp>& c) { c.field("label", &Lamp::label).range(0, 1); });
         },
         "Lamp: field \"label\" of type string cannot take a range; numbers can"},
        {"a range after a handler",
         [](Registry& r) {
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>& c) {
                 // The handler comes between the field and its range, so the range no longer has a
                 // field directly before it and is refused instead of being applied to bulb.
                 c.field("bulb", &Lamp::bulb).handler("Switch", &Lamp::Switch).range(0, 1);
             });
         },
         "Lamp: a range must follow the field it bounds"},
        {"an empty range",
         [](Registry& r) {
             r.add<Lamp>("Lamp",
                         [](ClassInfo<Lamp>& c) { c.field("bulb", &Lamp::bulb).range(5, 1); });
         },
         "Lamp: field \"bulb\" has the empty range 5..1"},
        {"an entry that is no string",
         [](Registry& r) {
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>& c) {
                 // The mark belongs to bulb, the field just before it, while the name in the
                 // braces is the field it is compared with. The first has to be a string, and the
                 // next case asks the same of the second.
                 c.field("label", &Lamp::label).field("bulb", &Lamp::bulb).entry_for({"label"});
             });
         },
         "Lamp: entry \"bulb\" is of type int; an entry is a string"},
        {"an entry compared with no string field",
         [](Registry& r) {
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>& c) {
                 c.field("bulb", &Lamp::bulb).field("label", &Lamp::label).entry_for({"bulb"});
             });
         },
         "Lamp: entry \"label\" is compared with \"bulb\", which is no string field"},
        {"an entry shown in no field",
         [](Registry& r) {
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>& c) {
                 // The answer names a valid string field here, so the refusal can only come from
                 // "sign", which was never described.
                 c.field("label", &Lamp::label).entry_for({.answer = "label", .shown_in = "sign"});
             });
         },
         "Lamp: entry \"label\" is shown in \"sign\", which is no field"},
        {"an entry mark after a handler",
         [](Registry& r) {
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>& c) {
                 c.field("label", &Lamp::label).handler("Switch", &Lamp::Switch).entry_for({});
             });
         },
         "Lamp: entry_for() must follow the field it marks"},
        {"a shows mark after a handler",
         [](Registry& r) {
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>& c) {
                 c.field("bulb", &Lamp::bulb).handler("Switch", &Lamp::Switch).shows();
             });
         },
         "Lamp: shows() must follow the field it marks"},
        {"a leaves_scene mark after a field",
         [](Registry& r) {
             r.add<Lamp>("Lamp", [](ClassInfo<Lamp>& c) {
                 // The counterpart of the cases above: this mark belongs to a handler, so a field
                 // in between separates the two.
                 c.handler("Switch", &Lamp::Switch).field("bulb", &Lamp::bulb).leaves_scene();
             });
         },
         "Lamp: leaves_scene() must follow the handler it marks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new registry already holds the runtime's own classes, which is why "Button" is refused
        // in a case that adds nothing else. Starting afresh also keeps one case's Lamp from
        // clashing with the next one's.
        Registry r;
        try {
            c.add(r);
            // Reached only if the description was accepted. It notes the failure without throwing,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }

    // What may coexist: one name with and without an argument.
    Registry r;
    r.add<Lamp>("Lamp", [](ClassInfo<Lamp>& c) {
        // The name of a handler need not be that of the method: Switch takes no argument and
        // stands in as the plain "Dim" beside the one with an int. The flag in the lookups below
        // picks between the two.
        c.handler("Dim", &Lamp::Switch).handler<int>("Dim", &Lamp::Dim);
    });
    EXPECT_NE(r.find("Lamp")->handler("Dim", false), nullptr);
    EXPECT_NE(r.find("Lamp")->handler("Dim", true), nullptr);
}

}  // namespace
}  // namespace rt::test
