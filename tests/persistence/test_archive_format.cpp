/*
 * Pins down the archive's text format from both sides: what serialise writes for a GameInfo, byte
 * for byte, and what read_archive makes of text it is given. The writer tests fix member order,
 * the absence of spaces and the difference between an absent list and an empty one. The round-trip
 * tests feed the writer's output back to the reader and compare whole records. The reader tests
 * sort input into three outcomes, record, no_record and unreadable, and info is looked at only
 * once the status is known to be record.
 */
#include <gtest/gtest.h>

#include "persistence/GameInfo.h"

using game::ArchiveRead;
using game::GameInfo;
using game::read_archive;
using game::serialise;

TEST(ArchiveFormat, ExampleRecordByteForByte) {
    GameInfo g;
    g.activeSelf = std::vector<bool>{true, true, false};
    // Nodes without a picture keep an empty string in the list, so positions still match
    // activeSelf: entry 1 of both belongs to the same node.
    g.textureName = std::vector<std::string>{"", "item10", ""};
    g.buttonEnabled = std::vector<std::string>{"Props1_1"};
    // An engaged but empty list is written as [], while an optional never set is written as null;
    // the next test checks both for every list.
    g.buttonabled = std::vector<std::string>{};
    EXPECT_EQ(
        serialise(g),
        "{\"sound\":false,\"activeSelf\":[true,true,false],\"textureName\":[\"\",\"item10\",\"\"],"
        "\"buttonEnabled\":[\"Props1_1\"],\"buttonabled\":[],\"LevelClear\":false,"
        "\"SaveVersion\":null,\"BundleVersion\":0,\"OpenNum\":0}");
}

TEST(ArchiveFormat, EmptyAbsentAndScalars) {
    GameInfo g;
    EXPECT_EQ(serialise(g),
              "{\"sound\":false,\"activeSelf\":null,\"textureName\":null,\"buttonEnabled\":null,"
              "\"buttonabled\":null,\"LevelClear\":false,\"SaveVersion\":null,\"BundleVersion\":0,"
              "\"OpenNum\":0}");
    g.activeSelf.emplace();
    g.textureName.emplace();
    g.buttonEnabled.emplace();
    g.buttonabled.emplace();
    g.sound = true;
    g.LevelClear = true;
    g.SaveVersion = "1.2";
    g.BundleVersion = -7;
    // The largest 32-bit int; one more is refused by the reader, as the case 4294967296 below is.
    g.OpenNum = 2147483647;
    std::string text = serialise(g);
    EXPECT_EQ(text,
              "{\"sound\":true,\"activeSelf\":[],\"textureName\":[],\"buttonEnabled\":[],"
              "\"buttonabled\":[],\"LevelClear\":true,\"SaveVersion\":\"1.2\",\"BundleVersion\":-7,"
              "\"OpenNum\":2147483647}");
    EXPECT_NE(text.back(), '\n');
}

TEST(ArchiveFormat, EscapesOnlyWhatJsonRequires) {
    GameInfo g;
    g.textureName = std::vector<std::string>{"a\"b\\c", std::string("t\n\x01\x1f", 4), "é/ü"};
    EXPECT_EQ(
        serialise(g),
        R"({"sound":false,"activeSelf":null,"textureName":["a\"b\\c","t\n\u0001\u001f","é/ü"],)"
        R"("buttonEnabled":null,"buttonabled":null,"LevelClear":false,"SaveVersion":null,)"
        R"("BundleVersion":0,"OpenNum":0})");
    auto back = read_archive(serialise(g));
    ASSERT_EQ(back.status, ArchiveRead::Status::record);
    EXPECT_EQ(back.info, g);
}

TEST(ArchiveFormat, RoundTripKeepsEveryField) {
    GameInfo g;
    g.sound = true;
    g.activeSelf = std::vector<bool>{false, true};
    g.textureName = std::vector<std::string>{"x", ""};
    // Two buttons may share a name, so the repeated entry has to survive the trip rather than be
    // merged.
    g.buttonEnabled = std::vector<std::string>{"a", "a"};
    g.buttonabled = std::vector<std::string>{"b"};
    g.SaveVersion = "v3";
    g.BundleVersion = 12;
    g.OpenNum = -3;
    auto back = read_archive(serialise(g));
    ASSERT_EQ(back.status, ArchiveRead::Status::record);
    EXPECT_EQ(back.info, g);
}

TEST(ArchiveFormat, ReaderTakesAnyLayoutAndIgnoresUnknownMembers) {
    auto r = read_archive(R"({
        "OpenNum": 4,
        "extra": {"deep": [1, 2]},
        "SaveVersion": "2",
        "activeSelf": [ true ,
                        false ]
    })");
    ASSERT_EQ(r.status, ArchiveRead::Status::record);
    EXPECT_EQ(r.info.OpenNum, 4);
    EXPECT_EQ(r.info.SaveVersion, "2");
    EXPECT_EQ(r.info.activeSelf, (std::vector<bool>{true, false}));
    // Missing members stay at their defaults; a later save writes them as null.
    EXPECT_FALSE(r.info.textureName.has_value());
    EXPECT_NE(serialise(r.info).find("\"textureName\":null"), std::string::npos);
}

TEST(ArchiveFormat, UnknownMembersOfAnyShapeAreSkippedWhole) {
    // Nested members reuse known names on purpose: the OpenNum of 7 inside "a" must not replace
    // the outer 2, and the activeSelf of 5 inside "c" must not count as a wrong type.
    auto r = read_archive(
        R"({"a": [[1, {"OpenNum": 7}], {"b": null}], "OpenNum": 2, "c": {"activeSelf": 5}, "d": 1.5,)"
        R"( "e": "s", "f": true, "g": null, "buttonabled": ["x"]})");
    ASSERT_EQ(r.status, ArchiveRead::Status::record) << r.error;
    EXPECT_EQ(r.info.OpenNum, 2);
    EXPECT_EQ(r.info.buttonabled, std::vector<std::string>{"x"});
    EXPECT_FALSE(r.info.activeSelf);
}

TEST(ArchiveFormat, NullAndEmptyTextHoldNoRecord) {
    for (const char* text : {"null", "  null \n", "", "  \n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(read_archive(text).status, ArchiveRead::Status::no_record);
    }
    // Null inside an object is different from null as the whole text: the object is still a
    // record, and its optional members stay unset.
    auto r = read_archive(R"({"textureName": null, "SaveVersion": null})");
    ASSERT_EQ(r.status, ArchiveRead::Status::record);
    EXPECT_FALSE(r.info.textureName);
    EXPECT_FALSE(r.info.SaveVersion);
}

TEST(ArchiveFormat, WrongTypesMakeTheTextUnreadable) {
    // One wrong element spoils a whole list, and LevelClear, which is not optional, refuses null.
    // 4294967296 is 2 to the 32nd, which would become 0 if it were cut to 32 bits. The last two
    // cases are a list cut short and text after a complete object.
    const char* cases[] = {
        R"({"sound": 1})",
        R"({"activeSelf": [true, 1]})",
        R"({"activeSelf": "true"})",
        R"({"textureName": ["a", 3]})",
        R"({"buttonEnabled": {}})",
        R"({"SaveVersion": 2})",
        R"({"BundleVersion": 1.5})",
        R"({"OpenNum": 4294967296})",
        R"({"LevelClear": null})",
        R"([1, 2])",
        R"("text")",
        R"({"activeSelf": [true,)",
        "{\"sound\":false}garbage",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        auto r = read_archive(text);
        EXPECT_EQ(r.status, ArchiveRead::Status::unreadable);
        EXPECT_FALSE(r.error.empty());
    }
}
