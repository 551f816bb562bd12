// The hint table's key and its reading: what a state's key reads of the files, and the tables
// that do not fit.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "flow/hint_table.h"

namespace {

using game::hint_state_key;

TEST(HintKey, ReadsOnlyTheListedPreferences) {
    const std::string archive = R"({"activeSelf":[true]})";
    const std::vector<std::string> keys = {"prop0", "save0"};
    std::string key = hint_state_key(archive, R"({"prop0":1,"save0":2,"mute":0})", keys);
    // A setting no proven state differs in keeps the place; one the key reads does not.
    EXPECT_EQ(key, hint_state_key(archive, R"({"mute":1,"save0":2,"prop0":1})", keys));
    EXPECT_NE(key, hint_state_key(archive, R"({"prop0":0,"save0":2,"mute":0})", keys));
    // A missing archive is a state of its own; a missing key reads as 0 or "" do.
    EXPECT_NE(key, hint_state_key(archive, R"({"save0":2})", keys));
    EXPECT_EQ(hint_state_key(archive, R"({"save0":2})", keys),
              hint_state_key(archive, R"({"save0":2,"prop0":0})", keys));
    EXPECT_EQ(hint_state_key(archive, R"({"save0":2})", keys),
              hint_state_key(archive, R"({"save0":2,"prop0":""})", keys));
    EXPECT_NE(key, hint_state_key(std::nullopt, R"({"prop0":1,"save0":2})", keys));
    EXPECT_NE(key, hint_state_key(archive + " ", R"({"prop0":1,"save0":2})", keys));
    // An unreadable store reads as empty, as no store does.
    EXPECT_EQ(hint_state_key(archive, "not json", keys),
              hint_state_key(archive, std::nullopt, keys));
}

TEST(HintTable, ReadsBackWhatItWrites) {
    game::HintTable t;
    t.scene = "level1";
    t.scene_check = game::hint_scene_check(R"({"nodes": []})");
    t.keys = {"save0"};
    t.restarts["a"] = {{"#plant"}, false, "b", 2};
    t.restarts["b"] = {{"#door"}, true, "", 1};
    t.going_on["b"] = {{"#key", "#door"}, true, "", 2};
    std::string error;
    auto back = game::hint_table_from(game::hint_table_json(t), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->restarts.at("a").next, "b");
    EXPECT_TRUE(back->restarts.at("b").ends);
    EXPECT_EQ(back->going_on.at("b").taps, (std::vector<std::string>{"#key", "#door"}));
    // The same scene written without blanks still fits.
    EXPECT_EQ(t.scene_check, game::hint_scene_check(R"({"nodes":[]})"));
}

TEST(HintTable, RefusesWhatDoesNotFit) {
    struct Case {
        const char* json;
        const char* says;
    };
    const Case cases[] = {
        {R"([1])", "is not a hint table"},
        {R"({"scene": "l", "scene_check": "1"})", "is not a hint table"},
        {R"({"scene": "l", "scene_check": "1", "keys": [1]})", "is not a hint table"},
        {R"({"scene": "l", "scene_check": "1", "keys": [], "restarts": []})", "is not an object"},
        {R"({"scene": "l", "scene_check": "1", "keys": [], "restarts": {"a": {"taps": []}}})",
         "the state a of \"restarts\""},
        {R"({"scene": "l", "scene_check": "1", "keys": [],
             "restarts": {"a": {"taps": ["#x"], "taps_to_end": 1}}})",
         "the state a"},
        {R"({"scene": "l", "scene_check": "1", "keys": [],
             "going_on": {"a": {"taps": [""], "taps_to_end": 1, "ends": true}}})",
         "the state a of \"going_on\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(game::hint_table_from(nlohmann::json::parse(c.json), &error)) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << ": " << error;
    }
}

}  // namespace
