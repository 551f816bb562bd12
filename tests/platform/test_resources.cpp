// Game data found by path without extension, one object per path, and refused paths.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/resources.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Lays out a small data folder and builds a world on top of it. The files hold a few plain
// characters instead of real pictures or sound, so these tests depend on how paths are looked up
// and not on decoding.
class ResourcesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        fs::path data = dir() / "Resources";
        write(data / "a" / "b.png", "png");
        write(data / "a" / "c.wav", "wav");
        write(data / "t.json", "{\"a\": 1}");
        write(data / "t.txt", "text");
        WorldConfig config;
        config.resources_dir = data;
        make_world(config);
    }
    // Makes the parent folders first, since opening a file for writing does not create them. The
    // stream is a temporary, so the content is flushed and the file closed by the end of the
    // statement.
    static void write(const fs::path& file, const std::string& content) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    Resources& res() { return world().resources(); }
};

TEST_F(ResourcesTest, ThePathGivesTheSameObjectEveryTime) {
    Texture* b = res().texture("a/b");
    ASSERT_NE(b, nullptr);
    // Compares pointers, not contents: a second request must return the object already made.
    EXPECT_EQ(res().texture("a/b"), b);
    EXPECT_EQ(b->name(), "b");
    EXPECT_EQ(b->path(), "a/b");

    AudioClip* c = res().audio("a/c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "c");
    // Kinds do not mix.
    EXPECT_EQ(res().texture("a/c"), nullptr);
    EXPECT_EQ(res().audio("a/b"), nullptr);

    // Two files that differ only by extension: the first in name order.
    TextAsset* t = res().text("t");
    // "t.json" sorts before "t.txt", so the text must be the JSON one.
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->text().has_value());
    EXPECT_EQ(*t->text(), "{\"a\": 1}");

    EXPECT_EQ(res().paths(ResourceKind::texture), std::vector<std::string>{"a/b"});
    EXPECT_TRUE(errors().empty());
}

TEST_F(ResourcesTest, ThreadsAskingAtOnceGetTheSameObject) {
    // As a background scene load and the main thread may.
    std::vector<Texture*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes to its own slot of a vector that no longer grows, so the slots need no
    // lock. What is under test is the shared lookup.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = res().texture("a/b"); });
    // The slots may be read only after the threads are joined.
    for (auto& t : threads) t.join();
    ASSERT_NE(seen[0], nullptr);
    for (Texture* t : seen) EXPECT_EQ(t, seen[0]);
    EXPECT_EQ(res().texture("a/b"), seen[0]);
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheFolderAreRefusedWithOneErrorLine) {
    // "a/../a/b" and "./a/b" would lead to a file that exists, so they must be refused for their
    // form and not for finding nothing.
    for (const char* path : {"../x", "/abs", "a/../a/b", "a\\b", "./a/b"}) {
        SCOPED_TRACE(path);
        // Emptied for each path, so the single error line counted below belongs to this one.
        world().log().clear();
        EXPECT_EQ(res().texture(path), nullptr);
        auto lines = errors();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    }
}

TEST_F(ResourcesTest, AMissingPathFindsNothing) {
    EXPECT_EQ(res().texture("a/missing"), nullptr);
    // The file's name without its folder is not a path to it, and on the next line a folder is not
    // a text.
    EXPECT_EQ(res().texture("b"), nullptr);
    EXPECT_EQ(res().text("a"), nullptr);
    EXPECT_FALSE(res().contains("a/missing", ResourceKind::texture));
    EXPECT_TRUE(res().contains("a/b", ResourceKind::texture));
}

}  // namespace
}  // namespace rt::test
