// Kills a process many times in the middle of a click-and-save loop; after every kill the
// archive parses and holds a state the level had.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "game_fixture.h"
#include "persistence/GameInfo.h"
#include "platform/storage/file_writer.h"

namespace {

constexpr int kBits = 20;

// Each step shows the step number in 20 bits and its complement in 20 more, so a file mixing
// two states would not decode.
class Counter : public rt::Behaviour {
public:
    std::vector<rt::Ref<rt::Node>> bits;
    int n = 0;
    // Carries on from the restored bits, so the step number only grows across restarts.
    void on_first_activation() override {
        n = 0;
        for (int i = 0; i < kBits; ++i) n |= bits[i]->active_self() << i;
    }
    void Step() {
        ++n;
        for (int i = 0; i < kBits; ++i) {
            bool on = (n >> i) & 1;
            bits[i]->set_active(on);
            bits[kBits + i]->set_active(!on);
        }
    }
    static void describe(rt::ClassInfo<Counter>& c) {
        c.field("bits", &Counter::bits).handler("Step", &Counter::Step);
    }
};

std::string level_json() {
    std::string bits, refs;
    for (int i = 0; i < 2 * kBits; ++i) {
        bits += std::string(i ? "," : "") + R"({"name": "bit)" + std::to_string(i) +
                R"(", "id": "b)" + std::to_string(i) + R"(", "active": )" +
                (i < kBits ? "false" : "true") + "}";
        refs += std::string(i ? "," : "") + "\"#b" + std::to_string(i) + "\"";
    }
    return R"({"nodes": [
      {"name": "Level", "components": [{"type": "LevelControl", "Root": "#root"},
                                       {"type": "JsonArchiveControl"}]},
      {"name": "LevelRoot", "id": "root", "components": [
         {"type": "Button", "onClick": [{"target": "#root", "method": "Counter.Step"}]},
         {"type": "Counter", "bits": [)" +
           refs + R"(]}],
       "children": [)" +
           bits + "]}]}";
}

// The step number an archive shows, or -1 when it is not a state the level could have.
int decode(const game::GameInfo& g) {
    if (!g.activeSelf || g.activeSelf->size() != 2 * kBits + 1) return -1;
    int n = 0;
    for (int i = 0; i < kBits; ++i) {
        bool on = (*g.activeSelf)[1 + i];
        if (on == (*g.activeSelf)[1 + kBits + i]) return -1;
        n |= on << i;
    }
    return n;
}

class ArchiveCrash : public testing_game::GameWorld {};

TEST_F(ArchiveCrash, KilledMidSaveAlwaysLeavesAWholeArchive) {
    registry_.add<Counter>("Counter");
    std::mt19937 rng(1234);
    int last = 0, kills = 0;
    for (int round = 0; round < 40; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            start();
            load(level_json());
            // Clicks without pause until killed; the level resumes from the archive each time.
            for (;;) tap("root");
        }
        usleep(2000 + rng() % 20000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++kills;
        {
            // What the next start reads: a commit the kill cut short is finished first.
            rt::Log log;
            rt::FileWriter writer(log);
            writer.set_journal(save_ / "save.commit");
        }
        auto path = save_ / "ArchiveFile.Json";
        if (!std::filesystem::exists(path)) continue;
        auto r = game::read_archive(testing_game::read_file(path));
        ASSERT_EQ(r.status, game::ArchiveRead::Status::record) << "round " << round;
        int n = decode(r.info);
        ASSERT_GE(n, 0) << "round " << round << " holds a state the level never had";
        // A save that reached the disk is never lost: the count never goes back.
        ASSERT_GE(n, last) << "round " << round;
        last = n;
    }
    // The next start restores the last state.
    start();
    load(level_json());
    auto r = game::read_archive(archive());
    ASSERT_EQ(r.status, game::ArchiveRead::Status::record);
    int n = decode(r.info);
    EXPECT_EQ(n, last);
    EXPECT_EQ(node("b0").active_self(), static_cast<bool>(n & 1));
    EXPECT_GT(kills, 0);
}

}  // namespace
