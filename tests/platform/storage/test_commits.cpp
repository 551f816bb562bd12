// The file writer's commits: what a frame hands over lands as one, a kill between the files of a
// commit is finished by the next start, and a full disk keeps the newest bytes until they land.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/commit_journal.h"
#include "platform/storage/file_writer.h"
#include "tests/support/test_dir.h"

namespace {

namespace fs = std::filesystem;

class Commits : public ::testing::Test {
protected:
    std::string on_disk(const char* name) const {
        return rt::read_whole_file(dir_ / name).value_or("-");
    }
    void put(const fs::path& path, const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(rt::replace_file_atomically(path, bytes, &error)) << error;
    }
    int errors(const rt::Log& log) const { return log.error_count(); }

    rt::test::TestDir tmp_{"commits"};
    const fs::path dir_ = tmp_.path();
    const fs::path journal_ = dir_ / "save.commit";
};

TEST(CommitJournal, CarriesAnyBytesAndRefusesWhatIsNotWhole) {
    std::string binary("a\nb\0c\nend 0\n", 13);
    std::vector<rt::JournalEntry> entries = {
        {"ArchiveFile.Json", std::make_shared<const std::string>(binary)},
        {"prefs.json", std::make_shared<const std::string>("")},
        {"old.json", nullptr},
    };
    const std::string text = rt::write_journal(entries);
    auto back = rt::read_journal(text, nullptr);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ(*(*back)[0].bytes, binary);
    EXPECT_EQ(*(*back)[1].bytes, "");
    EXPECT_EQ((*back)[2].bytes, nullptr);
    EXPECT_EQ((*back)[2].name, "old.json");

    struct Case {
        const char* name;
        std::string text;
    };
    std::string outside = rt::write_journal({{"x", std::make_shared<const std::string>("1")}});
    outside.replace(outside.find("write x"), 7, "write /x");
    const std::vector<Case> refused = {
        {"empty", ""},
        {"cut short", text.substr(0, text.size() / 2)},
        {"without its check line", text.substr(0, text.rfind("end "))},
        {"a byte changed", std::string(text).replace(text.find('a'), 1, "A")},
        {"more after its end", text + "write x 1\n1\n"},
        {"a name with a folder (and a check that no longer fits)", outside},
        {"not a journal", "{\"save0\": 1}"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_FALSE(rt::read_journal(c.text, &reason));
        EXPECT_FALSE(reason.empty());
    }
    for (const char* bad : {"", ".", "..", "a/b", "a b", "a\nb"})
        EXPECT_FALSE(rt::is_journal_name(bad)) << bad;
}

TEST_F(Commits, NothingLandsBeforeTheCommitAndACommitLandsWhole) {
    rt::Log log;
    rt::FileWriter writer(log);
    writer.set_journal(journal_);
    writer.write(dir_ / "a", "a1");
    writer.write(dir_ / "b", "b1");
    writer.flush();
    EXPECT_EQ(on_disk("a"), "-");
    EXPECT_EQ(writer.read(dir_ / "a"), "a1");
    EXPECT_TRUE(writer.has_uncommitted());
    writer.commit();
    writer.flush();
    EXPECT_EQ(on_disk("a"), "a1");
    EXPECT_EQ(on_disk("b"), "b1");
    EXPECT_FALSE(fs::exists(journal_));
    // A commit of one file needs no journal: the file is replaced on its own.
    std::uint64_t before = writer.replacements();
    writer.write(dir_ / "a", "a2");
    writer.commit();
    writer.flush();
    EXPECT_EQ(writer.replacements(), before + 1);
    EXPECT_EQ(errors(log), 0);
}

// What the next start finds after a kill at any moment of a commit: the files of one commit, both.
TEST_F(Commits, AKillBetweenTheFilesOfACommitLeavesBothOrNeither) {
    std::mt19937 random(20270103);  // fixed seed: the same kill instants on every run
    std::uniform_int_distribution<int> delay_us(0, 20000);
    int advanced = 0;
    std::string last = "-";
    for (int round = 0; round < 30; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            rt::Log log;
            rt::FileWriter writer(log);
            writer.set_journal(journal_);
            char byte = 'r';
            (void)!::write(fds[1], &byte, 1);
            for (int i = 0; i < 1000000; ++i) {
                std::string v = std::to_string(round) + "." + std::to_string(i);
                writer.write(dir_ / "archive", "archive " + v);
                writer.write(dir_ / "prefs", "prefs " + v);
                writer.commit();
                if (i % 3 == 2) writer.flush();
                if (log.error_count() > 0) ::_exit(4);
                // The kill comes after a commit has landed, however slow the machine.
                if (i == 2) (void)!::write(fds[1], &byte, 1);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        char byte;
        for (int told = 0; told < 2;) {
            ssize_t n = ::read(fds[0], &byte, 1);
            if (n == 1) ++told;
            if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
        ::close(fds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0);

        // The next start: the journal, if a kill left one, is finished before anything reads.
        rt::Log log;
        rt::FileWriter writer(log);
        writer.set_journal(journal_);
        EXPECT_EQ(errors(log), 0);
        EXPECT_FALSE(fs::exists(journal_));
        std::string archive = on_disk("archive"), prefs = on_disk("prefs");
        if (archive == "-") {
            EXPECT_EQ(prefs, "-");
            continue;
        }
        ASSERT_EQ(archive.rfind("archive ", 0), 0u);
        EXPECT_EQ(prefs, "prefs " + archive.substr(8)) << "round " << round;
        if (archive != last) ++advanced;
        last = archive;
    }
    EXPECT_GT(advanced, 5);
}

TEST_F(Commits, AJournalAKillLeftIsFinishedAndADamagedOneSetAside) {
    put(dir_ / "a", "a0");
    put(dir_ / "b", "b0");
    const std::string whole =
        rt::write_journal({{"a", std::make_shared<const std::string>("a1")}, {"b", nullptr}});
    {
        put(journal_, whole);
        rt::Log log;
        rt::FileWriter writer(log);
        writer.set_journal(journal_);
        EXPECT_EQ(on_disk("a"), "a1");
        EXPECT_EQ(on_disk("b"), "-");
        EXPECT_FALSE(fs::exists(journal_));
        EXPECT_EQ(errors(log), 0);
    }
    // Damaged: the files beside it are the last commit that landed; it is kept, aside.
    put(dir_ / "b", "b0");
    const std::string damaged = whole.substr(0, whole.size() - 3);
    put(journal_, damaged);
    rt::Log log;
    rt::FileWriter writer(log);
    writer.set_journal(journal_);
    EXPECT_EQ(on_disk("a"), "a1");
    EXPECT_EQ(on_disk("b"), "b0");
    EXPECT_FALSE(fs::exists(journal_));
    EXPECT_EQ(rt::read_whole_file(dir_ / "save.commit.unreadable"), damaged);
    EXPECT_EQ(errors(log), 1);
}

// A full device: one error line, the player's words, the newest bytes kept and written once there
// is room, by the next flush or commit, or by the writer's own retry.
TEST_F(Commits, AFullDiskKeepsTheNewestBytesAndWritesThemOnceThereIsRoom) {
    for (const char* way : {"flush", "commit", "retry"}) {
        SCOPED_TRACE(way);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        rt::Log log;
        rt::FileWriter writer(log);
        writer.set_journal(journal_);
        writer.set_disk_full(true);
        for (int i = 1; i <= 3; ++i) {
            writer.write(dir_ / "a", "a" + std::to_string(i));
            writer.write(dir_ / "b", "b" + std::to_string(i));
            writer.commit();
            writer.flush();
            EXPECT_EQ(writer.failure(), "the device is full");
        }
        EXPECT_EQ(errors(log), 1);
        EXPECT_EQ(on_disk("a"), "-");
        EXPECT_EQ(writer.read(dir_ / "a"), "a3");
        writer.set_disk_full(false);
        if (way == std::string("flush")) {
            writer.flush();
        } else if (way == std::string("commit")) {
            writer.write(dir_ / "c", "c1");
            writer.commit();
            writer.flush();
            EXPECT_EQ(on_disk("c"), "c1");
        } else {
            auto until = std::chrono::steady_clock::now() + 3 * rt::FileWriter::kRetryEvery;
            // The files land a moment before the writer notes that they did.
            while ((on_disk("b") == "-" || !writer.failure().empty()) &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(on_disk("a"), "a3");
        EXPECT_EQ(on_disk("b"), "b3");
        EXPECT_EQ(writer.failure(), "");
        EXPECT_TRUE(log.contains("file writer: the files are saved again"));
    }
}

}  // namespace
