// The finished levels' preference: names joined by ':', each once, read back in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/levels_done.h"
#include "persistence/pref_keys.h"
#include "platform/log.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"

namespace {

struct Case {
    const char* stored;  // nullptr: the key is missing
    const char* marked;
    const char* after;
    std::vector<std::string> levels;
};

TEST(LevelsDone, MarksEachLevelOnceAndReadsThemBack) {
    const std::vector<Case> cases = {
        {nullptr, "level1", "level1", {"level1"}},
        {"level1", "level3", "level1:level3", {"level1", "level3"}},
        {"level1:level3", "level1", "level1:level3", {"level1", "level3"}},
        // A name that cannot be told apart from two, and no name, mark nothing.
        {"level1", "a:b", "level1", {"level1"}},
        {"level1", "", "level1", {"level1"}},
        // Empty places in a stored value read as nothing.
        {":level2::", "level4", ":level2:::level4", {"level2", "level4"}},
    };
    for (const Case& c : cases) {
        rt::Log log;
        // Kept in memory: nothing reaches a disk.
        rt::FileWriter writer(log, rt::FileWriter::InMemory{});
        rt::PrefStore store(writer, "levels-done-test/prefs.json", log);
        if (c.stored) store.set_string(game::keys::levels_done, c.stored);
        game::mark_level_done(store, c.marked);
        EXPECT_EQ(store.get_string(game::keys::levels_done), c.after) << c.marked;
        EXPECT_EQ(game::levels_done(store), c.levels) << c.marked;
        for (const std::string& level : c.levels) EXPECT_TRUE(game::is_level_done(store, level));
        EXPECT_FALSE(game::is_level_done(store, "level9"));
        game::forget_levels_done(store);
        EXPECT_FALSE(store.has(game::keys::levels_done));
        EXPECT_TRUE(game::levels_done(store).empty());
    }
}

}  // namespace
