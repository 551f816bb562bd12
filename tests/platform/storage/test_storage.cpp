// Durable files: atomic replacement, the background file writer, and the preference store.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"
#include "tests/support/test_dir.h"

namespace fs = std::filesystem;

namespace {

// Names of leftover temporaries in `dir`.
std::vector<std::string> leftover_temporaries(const fs::path& dir) {
    std::vector<std::string> out;
    // With an error code, a folder that cannot be opened gives an empty iteration instead of an
    // exception, so the result is then an empty list.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        // The marker may stand anywhere in the name, because a temporary carries the target's name
        // before it and numbers after it, as in ".prefs.json.tmp-12-1".
        if (name.find(".tmp-") != std::string::npos) out.push_back(name);
    }
    return out;
}

// A fresh folder per test.
class Storage : public ::testing::Test {
protected:
    // Forwards to the free function, which kill_while_writing also needs although it is not a
    // member of the fixture.
    static std::vector<std::string> temporaries(const fs::path& dir) {
        return leftover_temporaries(dir);
    }

    // Sets up a file through the same atomic replacement that is under test. A failed ASSERT
    // returns from this helper only: the test is marked as failed, but its body goes on.
    static void put(const fs::path& path, const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(rt::replace_file_atomically(path, bytes, &error)) << error;
    }

    // Must stay above dir_: members are initialised in the order they are declared, and dir_ takes
    // its value from tmp_.path().
    rt::test::TestDir tmp_{"storage"};
    const fs::path dir_ = tmp_.path();
};

// An empty text does not pass, so checking an error with this also proves that a message was set.
bool one_line(const std::string& text) {
    return !text.empty() && text.find('\n') == std::string::npos;
}

// The texts of the error-level lines, in the order the log holds them; lines of other levels are
// left out.
std::vector<std::string> error_lines(const rt::Log& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines())
        if (line.level == rt::LogLevel::error) out.push_back(line.text);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Atomic replacement

using StorageAtomicFile = Storage;

TEST_F(StorageAtomicFile, CreatesANewFile) {
    fs::path path = dir_ / "new.txt";
    // The starting text is a marker: a successful call must leave the caller's error string as it
    // was.
    std::string error = "untouched";
    EXPECT_TRUE(rt::replace_file_atomically(path, "hello", &error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(rt::read_whole_file(path), "hello");
    EXPECT_TRUE(temporaries(dir_).empty());
}

// Goes through three replacements of one file: shorter text, no bytes, and bytes that are not
// text. The null error pointer is part of the check.
TEST_F(StorageAtomicFile, ReplacesAnExistingFile) {
    fs::path path = dir_ / "file.txt";
    put(path, "old contents");
    EXPECT_TRUE(rt::replace_file_atomically(path, "new", nullptr));
    EXPECT_EQ(rt::read_whole_file(path), "new");
    EXPECT_TRUE(rt::replace_file_atomically(path, "", nullptr));
    EXPECT_EQ(rt::read_whole_file(path), std::string());  // empty, not missing
    // The length is given because the bytes hold a zero, at which the constructor for plain C
    // strings would stop: a, zero, b, 0xff and newline make 5.
    std::string binary("a\0b\xff\n", 5);
    EXPECT_TRUE(rt::replace_file_atomically(path, binary, nullptr));
    EXPECT_EQ(rt::read_whole_file(path), binary);
    EXPECT_TRUE(temporaries(dir_).empty());
}

// The replacement is a new file put in the old one's place, so the old mode has to be carried
// over. Otherwise a file its owner had closed to others could become readable again after the next
// save.
TEST_F(StorageAtomicFile, KeepsThePermissionsOfTheReplacedFile) {
    fs::path path = dir_ / "mode.txt";
    put(path, "x");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    put(path, "y");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Replacing a file does not create its folder; that is left to create_directories_durably or to
// the file writer. The error has to contain the path, here recognised by "missing".
TEST_F(StorageAtomicFile, FailsIntoAMissingFolder) {
    fs::path path = dir_ / "missing" / "file.txt";
    std::string error;
    EXPECT_FALSE(rt::replace_file_atomically(path, "bytes", &error));
    EXPECT_TRUE(one_line(error)) << error;
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    EXPECT_TRUE(temporaries(dir_).empty());
    EXPECT_FALSE(rt::replace_file_atomically(path, "bytes", nullptr));  // no error pointer: fine
}

// The parent exists but is a regular file, so no temporary can be created in it. The file standing
// in the way must keep its bytes.
TEST_F(StorageAtomicFile, FailsWhenTheFolderIsAFile) {
    put(dir_ / "plain", "i am a file");
    std::string error;
    EXPECT_FALSE(rt::replace_file_atomically(dir_ / "plain" / "file.txt", "bytes", &error));
    EXPECT_TRUE(one_line(error)) << error;
    EXPECT_EQ(rt::read_whole_file(dir_ / "plain"), "i am a file");
    EXPECT_TRUE(temporaries(dir_).empty());
}

TEST_F(StorageAtomicFile, FailsIntoAnUnwritableFolderAndKeepsTheOldFile) {
    fs::path ro = dir_ / "readonly";
    fs::create_directories(ro);
    put(ro / "file.txt", "old");
    // Creating a temporary and renaming it both need write permission on the folder, so taking
    // that away stops the replacement whatever the mode of file.txt is.
    ASSERT_EQ(::chmod(ro.c_str(), 0555), 0);
    // access tells whether the mode really binds this process, which decides whether success or
    // failure is the right outcome.
    if (::access(ro.c_str(), W_OK) == 0) {
        // Running as root: permissions do not stop us. The rlimit test below covers this case.
        EXPECT_TRUE(rt::replace_file_atomically(ro / "file.txt", "new", nullptr));
    } else {
        std::string error;
        EXPECT_FALSE(rt::replace_file_atomically(ro / "file.txt", "new", &error));
        EXPECT_TRUE(one_line(error)) << error;
        EXPECT_EQ(rt::read_whole_file(ro / "file.txt"), "old");
    }
    EXPECT_TRUE(temporaries(ro).empty());
}

TEST_F(StorageAtomicFile, OldFileSurvivesAFailedWrite) {
    // A file-size limit makes the write of the temporary fail halfway (a short write, then
    // EFBIG), even for root.
    fs::path path = dir_ / "file.txt";
    // Written before the limit is set, so the old contents are whole when the failing replacement
    // begins.
    put(path, "old contents");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary process may raise the
    // soft one back afterwards. 4096 bytes is far below the 262144 that the test tries to write.
    small.rlim_cur = 4096;
    // Going over the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
    // the write returns an error that the code under test can handle.
    auto saved_handler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The result is kept and checked only after the limit and the handler are back. Both apply to
    // the whole process, so a failing assertion in between would leave them in force for later
    // tests.
    bool ok = rt::replace_file_atomically(path, std::string(256 * 1024, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, saved_handler);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(one_line(error)) << error;
    EXPECT_NE(error.find("file.txt"), std::string::npos) << error;
    // The bytes went to a temporary, so a write that breaks off halfway does not touch the old
    // file, and the temporary is gone as well.
    EXPECT_EQ(rt::read_whole_file(path), "old contents");
    EXPECT_TRUE(temporaries(dir_).empty());
}

// The target itself is a folder with something in it. A file cannot be renamed over it, so the
// call has to fail, clean up its temporary and leave the content alone.
TEST_F(StorageAtomicFile, FailsOverAFolderAndKeepsIt) {
    fs::create_directories(dir_ / "sub");
    put(dir_ / "sub" / "inner", "x");
    std::string error;
    EXPECT_FALSE(rt::replace_file_atomically(dir_ / "sub", "bytes", &error));
    EXPECT_TRUE(one_line(error)) << error;
    EXPECT_EQ(rt::read_whole_file(dir_ / "sub" / "inner"), "x");
    EXPECT_TRUE(temporaries(dir_).empty());
}

TEST_F(StorageAtomicFile, ReadWholeFile) {
    // nullopt stands for "no file to read", which keeps a missing file apart from an empty one; a
    // folder gives the same answer.
    EXPECT_EQ(rt::read_whole_file(dir_ / "missing"), std::nullopt);
    EXPECT_EQ(rt::read_whole_file(dir_), std::nullopt);  // a folder
    // 3145745 bytes: large enough to need several reads with a modest buffer, and the extra 17
    // keep the end off a round block boundary.
    std::string big(3 * 1024 * 1024 + 17, '\0');
    // The pattern repeats every 251 bytes, which does not divide a power of two, so a block that
    // was dropped, doubled or swapped would show as a difference. For example, byte 2 is 262 % 251
    // = 11.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
    put(dir_ / "big", big);
    EXPECT_EQ(rt::read_whole_file(dir_ / "big"), big);
}

// Removal is about the end state: a file that is already gone, or whose folder does not exist,
// counts as removed. A folder is refused and kept.
TEST_F(StorageAtomicFile, RemoveFileDurably) {
    fs::path path = dir_ / "file.txt";
    put(path, "x");
    std::string error;
    EXPECT_TRUE(rt::remove_file_durably(path, &error)) << error;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(rt::remove_file_durably(path, &error));                  // never existed
    EXPECT_TRUE(rt::remove_file_durably(dir_ / "no" / "such", &error));  // no folder either
    fs::create_directories(dir_ / "folder");
    EXPECT_FALSE(rt::remove_file_durably(dir_ / "folder", &error));  // not a file
    EXPECT_TRUE(one_line(error)) << error;
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
}

TEST_F(StorageAtomicFile, ConcurrentWritersNeverCollide) {
    // A second process and several threads replace the same file and neighbours in one folder.
    fs::path shared = dir_ / "shared.txt";
    // The fork comes before the threads are started. A child gets only the calling thread, and a
    // lock held by another thread at that moment would stay locked in the child for good.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child leaves through _exit, which skips the exit handlers and buffered output it
        // inherited from the test program. Code 1 reports a failed replacement to the parent.
        for (int i = 0; i < 100; ++i)
            if (!rt::replace_file_atomically(shared, "child " + std::to_string(i), nullptr))
                ::_exit(1);
        ::_exit(0);
    }
    // Counted atomically, since six threads may report at once and gtest assertions are kept out
    // of the workers.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // t is copied into the lambda because the loop changes it while the threads run; the other
        // names are shared and outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 60; ++i) {
                std::string bytes = "thread " + std::to_string(t) + " " + std::to_string(i);
                if (!rt::replace_file_atomically(shared, bytes, nullptr)) ++failures;
                // Each thread also has a file of its own in the same folder, so temporaries for
                // different targets are made side by side with those for the shared one.
                fs::path own = dir_ / ("own" + std::to_string(t));
                if (!rt::replace_file_atomically(own, bytes, nullptr)) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failures.load(), 0);
    auto final_bytes = rt::read_whole_file(shared);
    ASSERT_TRUE(final_bytes);
    // Which writer comes last is left to chance, so only the start of the bytes is checked: they
    // must come from one of the writers.
    EXPECT_TRUE(final_bytes->rfind("thread ", 0) == 0 || final_bytes->rfind("child ", 0) == 0);
    // A file with a single writer has a certain end: the bytes of that thread's last round, i =
    // 59.
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(rt::read_whole_file(dir_ / ("own" + std::to_string(t))),
                  "thread " + std::to_string(t) + " 59");
    EXPECT_TRUE(temporaries(dir_).empty());
}

// Calling it again on folders that exist succeeds, so callers need not check first. A regular file
// in the middle of the path is an error.
TEST_F(StorageAtomicFile, CreateDirectoriesDurably) {
    std::string error;
    EXPECT_TRUE(rt::create_directories_durably(dir_ / "a" / "b" / "c", &error)) << error;
    EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b" / "c"));
    EXPECT_TRUE(rt::create_directories_durably(dir_ / "a" / "b" / "c", &error));  // again
    put(dir_ / "file", "x");
    EXPECT_FALSE(rt::create_directories_durably(dir_ / "file" / "sub", &error));
    EXPECT_TRUE(one_line(error)) << error;
}

TEST_F(StorageAtomicFile, StaleTemporariesOfDeadProcessesAreRemoved) {
    // The child exits at once and is waited for, which frees its process number. Without the wait
    // it would remain as a zombie, and a probe of that number would still find a process.
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    // Three owners to tell apart: a process that has ended, another one that is running (the
    // parent), and this one.
    std::string d = std::to_string(dead), alive = std::to_string(getppid()),
                me = std::to_string(getpid());
    for (const std::string& name :
         {".ArchiveFile.Json.tmp-" + d + "-3", ".prefs.json.tmp-" + alive + "-1",
          ".prefs.json.tmp-" + me + "-2", std::string("ArchiveFile.Json"), std::string(".tmp-x"),
          "notes.tmp-" + d + "-1"})
        put(dir_ / name, "x");
    // Just one of the six goes: the well-formed name whose process has ended. Removing a running
    // process's temporary could break a replacement it is in the middle of.
    EXPECT_EQ(rt::remove_stale_temporaries(dir_), 1);
    EXPECT_FALSE(fs::exists(dir_ / (".ArchiveFile.Json.tmp-" + d + "-3")));
    for (const std::string& name :
         {".prefs.json.tmp-" + alive + "-1", ".prefs.json.tmp-" + me + "-2",
          std::string("ArchiveFile.Json"), std::string(".tmp-x"), "notes.tmp-" + d + "-1"})
        EXPECT_TRUE(fs::exists(dir_ / name)) << name;
}

// Three outcomes are kept apart: a taken target leaves both files untouched, a free one moves the
// file, and a missing source is a failure with an error text.
TEST_F(StorageAtomicFile, RenameWithoutReplacing) {
    put(dir_ / "from", "from");
    put(dir_ / "to", "to");
    std::string error;
    EXPECT_EQ(rt::rename_without_replacing(dir_ / "from", dir_ / "to", &error),
              rt::RenameResult::target_exists);
    EXPECT_EQ(rt::read_whole_file(dir_ / "from"), "from");
    EXPECT_EQ(rt::read_whole_file(dir_ / "to"), "to");
    EXPECT_EQ(rt::rename_without_replacing(dir_ / "from", dir_ / "free", &error),
              rt::RenameResult::ok);
    EXPECT_FALSE(fs::exists(dir_ / "from"));
    EXPECT_EQ(rt::read_whole_file(dir_ / "free"), "from");
    EXPECT_EQ(rt::rename_without_replacing(dir_ / "gone", dir_ / "other", &error),
              rt::RenameResult::failed);
    EXPECT_TRUE(one_line(error)) << error;
}

// ---------------------------------------------------------------------------------------------
// Crashes: a child process replaces one file in a loop and is SIGKILLed at random instants.

constexpr int kCopies = 40000;  // "[v,v,...]" with 7-digit v: about 320 KB

// Repeating one number through the whole file means that a mix of two versions, or a cut, shows
// wherever it falls.
std::string version_bytes(std::uint64_t value) {
    std::string number = std::to_string(value);
    std::string out;
    // Room for every number with a comma plus the two brackets. For 7 digits that is 8 * 40000 + 2
    // = 320002, one more than is used because the last number has no comma.
    out.reserve((number.size() + 1) * kCopies + 2);
    out += '[';
    for (int i = 0; i < kCopies; ++i) {
        if (i) out += ',';
        out += number;
    }
    out += ']';
    return out;
}

// True when `bytes` is exactly one whole version "[v,v,...,v]" (kCopies times the same decimal
// number); sets *value to it. A strict hand-written parse: fast even in sanitizer builds.
bool whole_version(const std::string& bytes, std::uint64_t* value) {
    // The shortest possible version is a bracket, one digit and a bracket. The check of the last
    // byte also guarantees that the search below finds an end for the first number.
    if (bytes.size() < 3 || bytes.front() != '[' || bytes.back() != ']') return false;
    const std::size_t end = bytes.find_first_of(",]", 1);
    const std::string_view number(bytes.data() + 1, end - 1);
    // 18 digits always fit in 64 bits, so the conversion at the end cannot overflow.
    if (number.empty() || number.size() > 18) return false;
    for (char c : number)
        if (c < '0' || c > '9') return false;
    // One number with the comma or bracket after it; every copy starts this far behind the one
    // before.
    const std::size_t stride = number.size() + 1;
    // The opening bracket plus kCopies strides: for 1000000 that is 1 + 8 * 40000 = 320001. With
    // the size settled here, the reads in the loop below stay inside the bytes.
    if (bytes.size() != stride * kCopies + 1) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kCopies); ++i) {
        const std::size_t at = 1 + i * stride;
        if (std::string_view(bytes.data() + at, number.size()) != number) return false;
        // A comma follows each copy except the last, which is followed by the closing bracket.
        if (bytes[at + number.size()] != (i + 1 < static_cast<std::size_t>(kCopies) ? ',' : ']'))
            return false;
    }
    *value = std::stoull(std::string(number));
    return true;
}

// Picks what the child process is killed in: a direct replacement, or one done by the writer's
// background thread.
enum class ChildMode { atomic_replace, file_writer };

// The child tells the parent through `ready` that it is about to loop, then replaces `path` with
// versions base, base+1, ... until it is killed.
[[noreturn]] void crash_child(ChildMode mode, const fs::path& path, std::uint64_t base, int ready) {
    char byte = 'r';
    if (mode == ChildMode::atomic_replace) {
        (void)!::write(ready, &byte, 1);
        // Fewer than a million versions past the base keeps a round below the next one's base:
        // round 0 covers 1000000 to 1999999 and round 1 starts at 2000000. Exit code 3 means a
        // replacement failed.
        for (std::uint64_t i = 0; i < 1000000; ++i)
            if (!rt::replace_file_atomically(path, version_bytes(base + i), nullptr)) ::_exit(3);
    } else {
        // Built in the child, after the fork, because the writer's thread would not exist in a
        // copy of the parent. The ready byte is sent once the writer stands, so the parent's delay
        // is spent in the loop.
        rt::Log log;
        rt::FileWriter writer(log);
        (void)!::write(ready, &byte, 1);
        for (std::uint64_t i = 0; i < 1000000; ++i) {
            writer.write(path, version_bytes(base + i));
            // Waits on every fourth version (i = 3, 7, 11 and so on), so that versions do land:
            // without a flush, newer bytes may replace waiting ones again and again. Exit code 4
            // means the writer logged an error.
            if (i % 4 == 3) writer.flush();
            if (log.error_count() > 0) ::_exit(4);
        }
    }
    ::_exit(0);
}

// Each round starts a child, kills it after a random delay and checks the file it leaves. The file
// is carried from round to round, so a round also starts from whatever the last kill left behind.
void kill_while_writing(ChildMode mode, const fs::path& dir) {
    const fs::path path = dir / "state.json";
    {
        // Version 0 is in place before the first child starts, so a kill that comes before any
        // replacement still has to leave a whole file.
        std::string error;
        ASSERT_TRUE(rt::replace_file_atomically(path, version_bytes(0), &error)) << error;
    }
    std::mt19937 random(20240611);  // fixed seed: the same kill instants on every run
    // Between 0 and 25 milliseconds after the child reports ready, so kills fall at different
    // points of a write.
    std::uniform_int_distribution<int> delay_us(0, 25000);
    std::uint64_t last = 0;
    int advanced = 0;
    for (int round = 0; round < 30; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Each round starts above every number an earlier round could have reached, so a larger
        // value means newer bytes. Round 4, for example, starts at 5000000.
        const std::uint64_t base = static_cast<std::uint64_t>(round + 1) * 1000000;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // Does not return, so the child never runs the parent's half of the loop or the rest
            // of the test.
            crash_child(mode, path, base, fds[1]);
        }
        ::close(fds[1]);
        char byte;
        // Waits for the ready byte and tries again if a signal interrupts the read. The parent has
        // closed its own write end, so a child that dies early ends the wait with end-of-file
        // instead of blocking it.
        while (::read(fds[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::close(fds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        // Works even if the child has already ended: it stays known to the system until waitpid
        // collects it.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Death by the signal is the expected end. A child that left by itself with a nonzero code
        // could not write, and the kill would then have tested nothing.
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0)
            << "the child failed to write, exit code " << WEXITSTATUS(status);

        auto bytes = rt::read_whole_file(path);
        ASSERT_TRUE(bytes) << "round " << round << ": the file is missing";
        std::uint64_t value = 0;
        ASSERT_TRUE(whole_version(*bytes, &value))
            << "round " << round << ": torn file of " << bytes->size() << " bytes";
        // Equal is allowed: the kill may have come before anything new landed. Smaller would mean
        // that a finished replacement was undone.
        ASSERT_GE(value, last) << "round " << round << ": went back to an older version";
        // Only reported at the end, not asserted, as how many rounds get a version written depends
        // on the speed of the machine.
        if (value > last) ++advanced;
        last = value;
    }
    // The format really is JSON (checked once: a full JSON parse is slow in sanitizer builds).
    auto final_bytes = rt::read_whole_file(path);
    ASSERT_TRUE(final_bytes);
    // With exceptions off, bad input gives a discarded value, which is not an array, so the check
    // that follows fails instead of the parser throwing.
    auto json = nlohmann::json::parse(*final_bytes, nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(json.is_array());
    EXPECT_EQ(json.size(), static_cast<std::size_t>(kCopies));
    EXPECT_EQ(json.back(), last);
    // Leftover temporaries (from kills in the middle of a write) are harmless; report them.
    std::cout << "[          ] " << advanced << " of 30 rounds wrote a new version, "
              << leftover_temporaries(dir).size() << " temporaries left over\n";
}

using StorageCrash = Storage;

// Both crash tests run the same rounds and differ only in who does the replacing. Here the killed
// process is inside replace_file_atomically on its own thread.
TEST_F(StorageCrash, KilledWhileReplacingNeverLeavesATornFile) {
    kill_while_writing(ChildMode::atomic_replace, dir_);
}

TEST_F(StorageCrash, KilledWhileTheFileWriterWritesNeverLeavesATornFile) {
    kill_while_writing(ChildMode::file_writer, dir_);
}

// ---------------------------------------------------------------------------------------------
// The file writer

using StorageWriter = Storage;

TEST_F(StorageWriter, BurstEndsWithTheNewestBytesAndCoalesces) {
    rt::Log log;
    rt::FileWriter writer(log);
    fs::path path = dir_ / "burst.txt";
    constexpr int kWrites = 2000;
    // Mismatches are counted and checked once after the loop, so a fault gives one failure rather
    // than thousands.
    int wrong_reads = 0;
    for (int i = 0; i < kWrites; ++i) {
        std::string bytes = "version " + std::to_string(i) + std::string(2000, 'x');
        writer.write(path, bytes);
        // Must hold at any moment of the background write: while the bytes wait, while they are
        // being written, and once they have landed.
        if (writer.read(path) != bytes) ++wrong_reads;  // the newest bytes, from memory or disk
        if (!writer.exists(path)) ++wrong_reads;
    }
    EXPECT_EQ(wrong_reads, 0);
    writer.flush();
    std::string last = "version " + std::to_string(kWrites - 1) + std::string(2000, 'x');
    EXPECT_EQ(rt::read_whole_file(path), last);
    EXPECT_EQ(writer.read(path), last);
    // How many of the 2000 hand-overs reach the disk depends on how far the thread keeps up, so
    // only the bounds are certain: at least the final one, and no more than were made.
    EXPECT_GE(writer.replacements(), 1u);
    EXPECT_LE(writer.replacements(), static_cast<std::uint64_t>(kWrites));
    EXPECT_EQ(log.error_count(), 0);
    EXPECT_TRUE(temporaries(dir_).empty());
}

// A writer that keeps its files in memory starts no thread and leaves the disk as it is: reads
// see what was handed over, and a copy of the process (fork keeps only the calling thread) reads
// and writes its own bytes without touching the original's.
TEST_F(StorageWriter, InMemoryWriterKeepsEveryHandOverOffTheDisk) {
    rt::Log log;
    fs::path path = dir_ / "state.txt";
    put(path, "on disk");
    rt::FileWriter writer(log, rt::FileWriter::InMemory{});
    // A path that was not handed over yet is still read from the disk; only later hand-overs stay
    // in memory.
    EXPECT_EQ(writer.read(path), "on disk");
    writer.write(path, "handed over");
    writer.flush();
    EXPECT_EQ(writer.read(path), "handed over");
    EXPECT_TRUE(writer.exists(path));
    fs::path gone = dir_ / "gone.txt";
    // The file exists on disk and stays there. The removal is only remembered, and exists has to
    // answer from that memory.
    put(gone, "x");
    writer.remove(gone);
    EXPECT_FALSE(writer.exists(gone));
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Would hang if flush waited for a background thread, since a forked copy has none. The
        // exit code carries the copy's own view back to the parent.
        writer.write(path, "the copy's");
        writer.flush();
        ::_exit(writer.read(path) == "the copy's" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The copy's write changed only its own memory: this process still sees its own bytes, and the
    // disk still holds those from before both.
    EXPECT_EQ(writer.read(path), "handed over");
    EXPECT_EQ(rt::read_whole_file(path), "on disk");
    EXPECT_EQ(rt::read_whole_file(gone), "x");
    EXPECT_EQ(writer.replacements(), 0u);
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(StorageWriter, RemoveDropsPendingBytes) {
    rt::Log log;
    rt::FileWriter writer(log);
    fs::path on_disk = dir_ / "on_disk.txt";
    fs::path never = dir_ / "never.txt";
    writer.write(on_disk, "first");
    writer.flush();
    ASSERT_EQ(rt::read_whole_file(on_disk), "first");

    // Nothing waits in between, so the delete may meet bytes that are still pending or already
    // being written. Either way it has to win.
    writer.write(on_disk, "second");
    writer.remove(on_disk);
    writer.write(never, "pending");
    writer.remove(never);
    // Asked before the flush, when the old file may still be on disk: a pending delete has to hide
    // it from both read and exists.
    EXPECT_EQ(writer.read(on_disk), std::nullopt);
    EXPECT_FALSE(writer.exists(on_disk));
    EXPECT_EQ(writer.read(never), std::nullopt);
    EXPECT_FALSE(writer.exists(never));
    writer.flush();
    EXPECT_FALSE(fs::exists(on_disk));
    EXPECT_FALSE(fs::exists(never));
    EXPECT_EQ(writer.read(on_disk), std::nullopt);

    // A write after a delete wins again.
    writer.remove(on_disk);
    // Per path the last hand-over counts, whatever its kind, so this write replaces the delete
    // even if that has not been carried out.
    writer.write(on_disk, "third");
    EXPECT_EQ(writer.read(on_disk), "third");
    writer.flush();
    EXPECT_EQ(rt::read_whole_file(on_disk), "third");
    EXPECT_EQ(log.error_count(), 0);
}

// Hand-overs of two files take turns, and the bytes of one must not push out those of the other.
// Each file ends at its own last round, 49.
TEST_F(StorageWriter, WritesToTwoPathsBothLand) {
    rt::Log log;
    rt::FileWriter writer(log);
    for (int i = 0; i < 50; ++i) {
        writer.write(dir_ / "a.txt", "a" + std::to_string(i));
        writer.write(dir_ / "b.txt", "b" + std::to_string(i));
    }
    writer.flush();
    EXPECT_EQ(rt::read_whole_file(dir_ / "a.txt"), "a49");
    EXPECT_EQ(rt::read_whole_file(dir_ / "b.txt"), "b49");
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(StorageWriter, AFailingPathLogsOneErrorAndOthersStillLand) {
    rt::Log log;
    rt::FileWriter writer(log);
    put(dir_ / "blocker", "a file where a folder should be");
    // Its folder is a regular file, so the writer can neither create the folder nor write into it.
    // The good paths are handed over on both sides to show that the failure stops neither.
    fs::path bad = dir_ / "blocker" / "prefs.json";
    writer.write(dir_ / "before.txt", "before");
    writer.write(bad, "lost");
    writer.write(dir_ / "after.txt", "after");
    writer.flush();
    EXPECT_EQ(rt::read_whole_file(dir_ / "before.txt"), "before");
    EXPECT_EQ(rt::read_whole_file(dir_ / "after.txt"), "after");
    auto errors = error_lines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(one_line(errors[0])) << errors[0];
    // The line has to name the full path and the cause, since the failure happens in the
    // background and the caller gets no result to look at.
    EXPECT_NE(errors[0].find(bad.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("not a folder"), std::string::npos) << errors[0];

    // The writer goes on.
    writer.write(dir_ / "later.txt", "later");
    writer.flush();
    EXPECT_EQ(rt::read_whole_file(dir_ / "later.txt"), "later");
    // Still the one line from before: the later flush does not report the lost file a second time.
    EXPECT_EQ(log.error_count(), 1);
}

TEST_F(StorageWriter, AFailingReplacementNamesThePathAndTheReason) {
    rt::Log log;
    rt::FileWriter writer(log);
    // A folder that is not empty cannot be replaced by a file. The failure comes from the
    // replacement itself here, not from preparing the parent folder.
    fs::create_directories(dir_ / "folder" / "inside");
    writer.write(dir_ / "folder", "cannot replace a folder");
    writer.flush();
    auto errors = error_lines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(one_line(errors[0])) << errors[0];
    EXPECT_NE(errors[0].find((dir_ / "folder").string()), std::string::npos) << errors[0];
    EXPECT_TRUE(fs::is_directory(dir_ / "folder" / "inside"));
    EXPECT_TRUE(temporaries(dir_).empty());
}

// Unlike replace_file_atomically, which fails in this case, the writer makes the missing folders
// on the way.
TEST_F(StorageWriter, CreatesMissingFolders) {
    rt::Log log;
    rt::FileWriter writer(log);
    fs::path path = dir_ / "app" / "data" / "save.json";
    writer.write(path, "{}");
    writer.flush();
    EXPECT_EQ(rt::read_whole_file(path), "{}");
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(StorageWriter, ReadsTheDiskWhenNothingIsWaiting) {
    rt::Log log;
    rt::FileWriter writer(log);
    put(dir_ / "existing.txt", "from disk");
    EXPECT_EQ(writer.read(dir_ / "existing.txt"), "from disk");
    EXPECT_TRUE(writer.exists(dir_ / "existing.txt"));
    EXPECT_EQ(writer.read(dir_ / "missing.txt"), std::nullopt);
    EXPECT_FALSE(writer.exists(dir_ / "missing.txt"));
    EXPECT_FALSE(writer.exists(dir_));  // a folder is not a file
    // Reads and existence checks go to the disk without causing any write.
    EXPECT_EQ(writer.replacements(), 0u);
}

// The folder "sub" is never made, so the file system could not resolve "sub/..": the writer has to
// tidy the path as text. If it did not, the two spellings would be two entries and a read could
// find the wrong one.
TEST_F(StorageWriter, OnePathHowEverItIsSpelled) {
    rt::Log log;
    rt::FileWriter writer(log);
    writer.write(dir_ / "sub" / ".." / "x.txt", "one");
    writer.write(dir_ / "." / "x.txt", "two");
    EXPECT_EQ(writer.read(dir_ / "x.txt"), "two");
    writer.flush();
    EXPECT_EQ(rt::read_whole_file(dir_ / "x.txt"), "two");
}

TEST_F(StorageWriter, DestructorFlushes) {
    rt::Log log;
    {
        rt::FileWriter writer(log);
        for (int i = 0; i < 20; ++i)
            writer.write(dir_ / ("f" + std::to_string(i)), "bytes " + std::to_string(i));
        // Comes right after the writes, so the destructor has to carry out a pending delete as
        // well as pending bytes. The block ends with no flush call.
        writer.remove(dir_ / "f3");
    }
    for (int i = 0; i < 20; ++i) {
        if (i == 3) {
            EXPECT_FALSE(fs::exists(dir_ / "f3"));
        } else {
            EXPECT_EQ(rt::read_whole_file(dir_ / ("f" + std::to_string(i))),
                      "bytes " + std::to_string(i));
        }
    }
}

TEST_F(StorageWriter, SeveralThreadsShareOneWriter) {
    rt::Log log;
    rt::FileWriter writer(log);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            fs::path own = dir_ / ("thread" + std::to_string(t));
            for (int i = 0; i < 300; ++i) {
                std::string bytes = std::to_string(t) + ":" + std::to_string(i);
                writer.write(own, bytes);
                writer.write(dir_ / "shared", bytes);
                // No other thread writes this path, so a thread must read back exactly what it
                // just handed over, whatever the others do.
                if (writer.read(own) != bytes) ++wrong;
                // Several threads may wait in flush at once while others keep handing over; this
                // happens at i = 0, 50 and so on up to 250.
                if (i % 50 == 0) writer.flush();
            }
            writer.flush();
            // A flush covers what its caller handed over before it, so the last round, 299, is on
            // disk here even while other threads are still running.
            if (rt::read_whole_file(own) != std::to_string(t) + ":299") ++wrong;
        });
    }
    for (auto& thread : threads) thread.join();
    writer.flush();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(rt::read_whole_file(dir_ / "shared"));
    // Any of the four threads may have been last on the shared file, so the test asks only that
    // the writer and the disk agree.
    EXPECT_EQ(writer.read(dir_ / "shared"), rt::read_whole_file(dir_ / "shared"));
    EXPECT_EQ(log.error_count(), 0);
}

// The bytes of `path` once they are on disk, waiting up to two seconds without a flush.
std::optional<std::string> landed(const fs::path& path) {
    // Up to 200 tries with 10 milliseconds between them, the first without a wait. When none finds
    // the file, the result is nullopt and the caller's comparison fails.
    for (int i = 0; i < 200; ++i) {
        if (auto bytes = rt::read_whole_file(path)) return bytes;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST_F(StorageWriter, BytesLandWithoutAFlushWhetherTheThreadIsAwakeOrAsleep) {
    // The first value is the writer's normal time awake; with zero the thread sleeps as soon as it
    // is idle. A hand-over has to reach it in both states, and a lost wake-up would show as bytes
    // that do not land.
    for (std::chrono::milliseconds awake_for :
         {std::chrono::milliseconds(rt::FileWriter::kAwakeFor), std::chrono::milliseconds(0)}) {
        SCOPED_TRACE(awake_for.count());
        rt::Log log;
        rt::FileWriter writer(log, awake_for);
        const fs::path path = dir_ / ("landed" + std::to_string(awake_for.count()));
        // Long enough for the thread to have gone to sleep when it sleeps at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        writer.write(path, "first");
        EXPECT_EQ(landed(path), "first");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Uses the overload that takes shared bytes instead of a string.
        writer.write(path, std::make_shared<const std::string>("second"));
        // landed would not do here: the file already holds "first", so it would return at once.
        // This loop waits for the new content instead.
        for (int i = 0; i < 200 && rt::read_whole_file(path) != "second"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(rt::read_whole_file(path), "second");
    }
}

TEST_F(StorageWriter, ABarrierKeepsLaterBytesBehindEarlierOnes) {
    const fs::path a = dir_ / "a", b = dir_ / "b", first = dir_ / "first";
    for (bool barrier : {false, true}) {
        SCOPED_TRACE(barrier ? "barrier" : "no barrier");
        // The second round starts without the files of the first; otherwise a "-" in the expected
        // states could not appear.
        fs::remove(a);
        fs::remove(b);
        rt::Log log;
        rt::FileWriter writer(log);
        // What a kill would leave after each operation: a's and b's bytes, "-" for none.
        std::vector<std::string> states;
        // One entry for each write or remove call, "name=bytes", with "-" for a removal.
        std::vector<std::string> handed;
        // holding tells the test that the writer's thread is stopped inside the first operation,
        // and release lets it go on.
        std::atomic<bool> release{false}, holding{false};
        rt::FileWriter::Watch watch;
        watch.handed = [&](const fs::path& path, const std::string* bytes) {
            handed.push_back(path.filename().string() + "=" + (bytes ? *bytes : "-"));
        };
        // Runs after an operation is finished and reads the real files, so each entry is what the
        // disk held at that point.
        watch.done = [&](const fs::path& path) {
            // The first operation holds the thread until everything else is handed over.
            if (path == first) {
                holding = true;
                while (!release) std::this_thread::yield();
                // Leaves without recording, so states begins with the first operation on a or b.
                return;
            }
            states.push_back(rt::read_whole_file(a).value_or("-") + " " +
                             rt::read_whole_file(b).value_or("-"));
        };
        // Set before the first hand-over, or the operation that is meant to hold the thread could
        // slip by unseen.
        writer.set_watch(watch);
        writer.write(first, "held");
        // Only once the thread holds "first" alone; a slow thread would take the rest with it.
        while (!holding) std::this_thread::yield();
        writer.write(a, "a1");
        writer.write(b, "b1");
        // The only difference between the two rounds: what was handed over before this point must
        // land before anything handed over after it.
        if (barrier) writer.barrier();
        writer.write(a, "a2");
        writer.remove(b);
        // Callers see the newest bytes and the pending delete at once, barrier or not; the barrier
        // orders only what reaches the disk.
        EXPECT_EQ(writer.read(a), "a2");
        EXPECT_FALSE(writer.exists(b));
        // Has to come before the flush, which would otherwise wait for a thread that is itself
        // waiting for release.
        release = true;
        writer.flush();
        // The same in both rounds: each hand-over is announced, including a1 and b1, which newer
        // ones replace before they are written when there is no barrier.
        EXPECT_EQ(handed, (std::vector<std::string>{"first=held", "a=a1", "b=b1", "a=a2", "b=-"}));
        if (barrier) {
            // Every state is one the hand-overs passed through, in their order.
            EXPECT_EQ(states, (std::vector<std::string>{"a1 -", "a1 b1", "a2 b1", "a2 -"}));
        } else {
            // The newest bytes take the older places: a2 lands before b1 was ever on disk.
            EXPECT_EQ(states, (std::vector<std::string>{"a2 -", "a2 -"}));
        }
        EXPECT_EQ(log.error_count(), 0);
        // The callbacks refer to locals declared after the writer, which are destroyed before it.
        // Clearing the watch keeps the writer's destructor from calling into them.
        writer.set_watch({});
    }
}

// A writer without a thread (the web's): what the persistence finds on disk each time it is
// told, and on which thread.
class Keeper : public rt::FilePersistence {
public:
    explicit Keeper(fs::path file) : file_(std::move(file)) {}
    void changed() override {
        // Reads the file directly, not through the writer, so it records what had really landed
        // when the call came.
        seen.push_back(rt::read_whole_file(file_));
        // As a set, it stays at one entry as long as every call comes on the same thread.
        threads.insert(std::this_thread::get_id());
    }
    std::vector<std::optional<std::string>> seen;
    std::set<std::thread::id> threads;

private:
    fs::path file_;
};

TEST_F(StorageWriter, WithoutAThreadEachOperationIsDoneBeforeThePersistenceIsTold) {
    struct Step {
        const char* bytes;  // null: remove
        std::optional<std::string> after;
    };
    // Covers a new file, a replacement, a removal, a removal with nothing left to remove, and a
    // write after that. The repeated removal counts as an operation and is told too.
    const Step steps[] = {
        {"one", "one"},          {"two", "two"},     {nullptr, std::nullopt},
        {nullptr, std::nullopt}, {"three", "three"},
    };
    rt::Log log;
    fs::path path = dir_ / "sub" / "kept.json";
    // Declared outside the block so that it outlives the writer that calls it, and can show that
    // the destructor adds no further call.
    Keeper keeper(path);
    {
        rt::FileWriter writer(log, keeper);
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            const Step& step = steps[i];
            if (step.bytes)
                writer.write(path, step.bytes);
            else
                writer.remove(path);
            std::string what = "step " + std::to_string(i);
            // An ASSERT, because the checks after it read the last entry, which would be missing
            // or stale if this operation had not been told.
            ASSERT_EQ(keeper.seen.size(), i + 1) << what << ": told once per operation";
            EXPECT_EQ(keeper.seen.back(), step.after) << what << ": done before it is told";
            EXPECT_EQ(rt::read_whole_file(path), step.after) << what << ": no flush needed";
            EXPECT_EQ(writer.read(path), step.after) << what;
            EXPECT_EQ(writer.exists(path), step.after.has_value()) << what;
        }
        // The three writes; removals are not counted as replacements.
        EXPECT_EQ(writer.replacements(), 3u);
        writer.flush();
        EXPECT_EQ(keeper.seen.size(), std::size(steps)) << "a flush has nothing left to do";
    }
    EXPECT_EQ(keeper.seen.size(), std::size(steps)) << "nor has the destructor";
    // Each call came on the thread that made the hand-over, which is what a writer without a
    // thread of its own has to do.
    EXPECT_EQ(keeper.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(log.error_count(), 0);
    EXPECT_TRUE(temporaries(path.parent_path()).empty());
}

// ---------------------------------------------------------------------------------------------
// Preferences

using StoragePrefs = Storage;

// A missing file is the normal first start: the store begins empty and unchanged and logs nothing.
// Reading an unknown key gives a default and does not create the key.
TEST_F(StoragePrefs, MissingKeysReadAsDefaults) {
    rt::Log log;
    rt::FileWriter writer(log);
    rt::PrefStore prefs(writer, dir_ / "prefs.json", log);
    EXPECT_EQ(prefs.get_int("nope"), 0);
    EXPECT_EQ(prefs.get_string("nope"), "");
    EXPECT_FALSE(prefs.has("nope"));
    EXPECT_FALSE(prefs.is_dirty());
    EXPECT_EQ(prefs.file(), dir_ / "prefs.json");
    prefs.flush();  // nothing changed: nothing written
    writer.flush();
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json"));
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(StoragePrefs, SetGetHasRemove) {
    rt::Log log;
    rt::FileWriter writer(log);
    rt::PrefStore prefs(writer, dir_ / "prefs.json", log);
    prefs.set_int("level", 3);
    // The two ends of the int range would show a store that narrows the number or loses its sign.
    prefs.set_int("min", INT_MIN);
    prefs.set_int("max", INT_MAX);
    prefs.set_string("name", "Ada");
    EXPECT_TRUE(prefs.is_dirty());
    EXPECT_EQ(prefs.get_int("level"), 3);
    EXPECT_EQ(prefs.get_int("min"), INT_MIN);
    EXPECT_EQ(prefs.get_int("max"), INT_MAX);
    EXPECT_EQ(prefs.get_string("name"), "Ada");
    EXPECT_TRUE(prefs.has("level"));
    EXPECT_TRUE(prefs.has("name"));
    prefs.remove("level");
    EXPECT_FALSE(prefs.has("level"));
    EXPECT_EQ(prefs.get_int("level"), 0);
    prefs.remove("level");  // again: fine
    prefs.clear();
    EXPECT_FALSE(prefs.has("name"));
    EXPECT_FALSE(prefs.has("max"));
}

// A key has one slot with one type. Reading it as the other type gives the default instead of a
// conversion, so the string "123" reads as the number 0.
TEST_F(StoragePrefs, IntAndStringOfTheSameKeyReplaceEachOther) {
    rt::Log log;
    rt::FileWriter writer(log);
    rt::PrefStore prefs(writer, dir_ / "prefs.json", log);
    prefs.set_int("k", 7);
    EXPECT_EQ(prefs.get_string("k"), "");
    prefs.set_string("k", "seven");
    EXPECT_EQ(prefs.get_int("k"), 0);
    EXPECT_EQ(prefs.get_string("k"), "seven");
    prefs.set_int("k", 8);
    EXPECT_EQ(prefs.get_int("k"), 8);
    EXPECT_EQ(prefs.get_string("k"), "");
    prefs.set_string("s", "123");  // a string of digits stays a string
    EXPECT_EQ(prefs.get_int("s"), 0);
    prefs.flush();
    writer.flush();
    // One member for "k", holding the last value. The string of digits keeps its quotes, so its
    // type survives a reload.
    EXPECT_EQ(rt::read_whole_file(dir_ / "prefs.json"), R"({"k":8,"s":"123"})");
}

TEST_F(StoragePrefs, DirtyTracksRealChanges) {
    rt::Log log;
    rt::FileWriter writer(log);
    rt::PrefStore prefs(writer, dir_ / "prefs.json", log);
    prefs.set_int("a", 1);
    EXPECT_TRUE(prefs.is_dirty());
    prefs.flush();
    EXPECT_FALSE(prefs.is_dirty());
    // Dirty depends on whether the content differs, not on whether a setter was called: the same
    // value and a key that is not there leave the store unchanged.
    prefs.set_int("a", 1);  // same value
    prefs.remove("missing");
    EXPECT_FALSE(prefs.is_dirty());
    prefs.set_string("a", "1");  // other type: a change
    EXPECT_TRUE(prefs.is_dirty());
    prefs.flush();
    prefs.clear();
    EXPECT_TRUE(prefs.is_dirty());
    prefs.flush();
    // The store is already empty, so this second clear changes nothing, while the first one did.
    prefs.clear();
    EXPECT_FALSE(prefs.is_dirty());
    writer.flush();
    EXPECT_EQ(rt::read_whole_file(dir_ / "prefs.json"), "{}");
}

// Keys are set out of order and come out sorted, so the same content gives the same bytes whatever
// the order of the calls.
TEST_F(StoragePrefs, TheFileIsOneSortedFlatObject) {
    rt::Log log;
    rt::FileWriter writer(log);
    rt::PrefStore prefs(writer, dir_ / "prefs.json", log);
    prefs.set_string("saveitm5", "item10");
    prefs.set_int("mute", 0);
    prefs.set_int("level", 3);
    EXPECT_EQ(prefs.serialise(), R"({"level":3,"mute":0,"saveitm5":"item10"})");
    prefs.flush();
    writer.flush();
    EXPECT_EQ(rt::read_whole_file(dir_ / "prefs.json"),
              R"({"level":3,"mute":0,"saveitm5":"item10"})");
}

TEST_F(StoragePrefs, NothingReachesTheDiskBeforeFlush) {
    rt::Log log;
    rt::FileWriter writer(log);
    fs::path file = dir_ / "prefs.json";
    rt::PrefStore prefs(writer, file, log);
    prefs.set_int("level", 3);
    prefs.set_string("name", "x");
    // Two steps lead to the disk: prefs.flush hands the bytes to the writer, and writer.flush
    // waits until they land. The second alone has nothing to write.
    writer.flush();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(writer.replacements(), 0u);
    prefs.flush();
    writer.flush();
    EXPECT_EQ(rt::read_whole_file(file), R"({"level":3,"name":"x"})");
    // Two settings and one flush make a single replacement, as the store is written as one file.
    EXPECT_EQ(writer.replacements(), 1u);
}

TEST_F(StoragePrefs, ARestartSeesTheValues) {
    fs::path file = dir_ / "app data" / "prefs.json";  // the folder does not exist yet
    rt::Log log;
    {
        rt::FileWriter writer(log);
        rt::PrefStore prefs(writer, file, log);
        prefs.set_int("level", 3);
        prefs.set_int("mute", 0);
        prefs.set_string("saveitm5", "item10");
        prefs.flush();
        // A second store over the same file right away sees the bytes still in the writer.
        rt::PrefStore again(writer, file, log);
        // The store reads through the writer, not straight from the disk, so it does not depend on
        // whether the background write has finished.
        EXPECT_EQ(again.get_int("level"), 3);
        EXPECT_EQ(again.get_string("saveitm5"), "item10");
        EXPECT_FALSE(again.is_dirty());
    }  // the writer flushes on destruction, like quitting the game
    rt::FileWriter writer(log);
    rt::PrefStore prefs(writer, file, log);
    EXPECT_EQ(prefs.get_int("level"), 3);
    // A stored 0 looks just like the default, so only has can show that the key came back from the
    // file.
    EXPECT_TRUE(prefs.has("mute"));
    EXPECT_EQ(prefs.get_int("mute"), 0);
    EXPECT_EQ(prefs.get_string("saveitm5"), "item10");
    EXPECT_FALSE(prefs.is_dirty());
    EXPECT_EQ(log.error_count(), 0);
}

TEST_F(StoragePrefs, KeysAndValuesWithQuotesBackslashesAndUnicodeRoundTrip) {
    // One key is split into several literals because a hex escape takes in every hex digit after
    // it: "\xaf" directly followed by "c" would be read as one longer escape. The empty key is a
    // valid key too.
    const std::vector<std::string> keys = {"quo\"te",
                                           "back\\slash",
                                           "\xc3\xbcn\xc3\xaf"
                                           "c\xc3\xb8"
                                           "d\xc3\xa9 \xe2\x9c\x93 \xe6\x97\xa5",
                                           "tab\tnew\nline",
                                           "",
                                           "ctrl\x01\x1f",
                                           "emoji \xf0\x9f\x94\x91",
                                           "slash/</script>"};
    fs::path file = dir_ / "prefs.json";
    rt::Log log;
    {
        rt::FileWriter writer(log);
        rt::PrefStore prefs(writer, file, log);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            prefs.set_string(keys[i], "v:" + keys[i]);
            // The suffix gives each text a second key with a number from -4 to 3, so the odd
            // characters are tried with both types.
            prefs.set_int(keys[i] + "#", static_cast<int>(i) - 4);
        }
        prefs.flush();
    }
    auto bytes = rt::read_whole_file(file);
    ASSERT_TRUE(bytes);
    // Parsed by the JSON library as well, because a store that reads back its own output would not
    // reveal an escaping mistake made the same way in both directions.
    auto json = nlohmann::json::parse(*bytes, nullptr, false);
    ASSERT_TRUE(json.is_object()) << *bytes;
    // Two members for each text, 16 in all: no two keys were merged by the escaping.
    EXPECT_EQ(json.size(), keys.size() * 2);

    rt::FileWriter writer(log);
    rt::PrefStore prefs(writer, file, log);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(prefs.get_string(keys[i]), "v:" + keys[i]);
        EXPECT_EQ(prefs.get_int(keys[i] + "#"), static_cast<int>(i) - 4);
    }
    EXPECT_EQ(log.error_count(), 0);
}

// name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct UnreadableCase {
    const char* name;
    std::string bytes;
};

class StoragePrefsUnreadable : public Storage,
                               public ::testing::WithParamInterface<UnreadableCase> {};

// A file that cannot be read must not be lost to the next save. Its bytes are moved to a name
// beside it, one error is logged, and the store starts empty.
TEST_P(StoragePrefsUnreadable, IsMovedAsideKeptAndReplacedByAGoodFile) {
    const std::string bad = GetParam().bytes;
    fs::path file = dir_ / "prefs.json";
    put(file, bad);
    rt::Log log;
    rt::FileWriter writer(log);
    {
        rt::PrefStore prefs(writer, file, log);
        EXPECT_FALSE(prefs.has("level"));
        EXPECT_EQ(prefs.serialise(), "{}");
        auto errors = error_lines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(one_line(errors[0])) << errors[0];
        // The quote right after the path makes this match the file's own name, since the path
        // alone is also the beginning of the ".unreadable" name.
        EXPECT_NE(errors[0].find(file.string() + "'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(file.string() + ".unreadable"), std::string::npos) << errors[0];
        // Moved, not copied: until the next flush there is no file under the normal name.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(rt::read_whole_file(dir_ / "prefs.json.unreadable"), bad);  // byte for byte

        prefs.set_int("level", 4);
        prefs.flush();
        writer.flush();
    }
    EXPECT_EQ(rt::read_whole_file(file), R"({"level":4})");
    EXPECT_EQ(rt::read_whole_file(dir_ / "prefs.json.unreadable"), bad);
    // A log of its own, because the first one already holds the error. The file written afterwards
    // has to load without a single line.
    rt::Log fresh;
    rt::PrefStore reloaded(writer, file, fresh);
    EXPECT_EQ(reloaded.get_int("level"), 4);
    EXPECT_EQ(fresh.lines().size(), 0u);
}

// Some cases are not JSON at all and others are valid JSON whose top level is no object, such as
// 42; both kinds are treated alike. Zero bytes count as unreadable, unlike a missing file. In
// bad_utf8, 0xc3 needs a continuation byte from 0x80 to 0xbf, and 0x28 is not one.
INSTANTIATE_TEST_SUITE_P(
    StorageFiles, StoragePrefsUnreadable,
    ::testing::Values(UnreadableCase{"garbage", "garbage \x01\xff not json"},
                      UnreadableCase{"array", "[1,2,3]"},
                      UnreadableCase{"truncated", R"({"level":3,"name":"Ad)"},
                      UnreadableCase{"truncated_after_comma", R"({"level":3,)"},
                      UnreadableCase{"empty", ""}, UnreadableCase{"string", R"("just a string")"},
                      UnreadableCase{"number", "42"},
                      UnreadableCase{"bad_utf8", "{\"k\":\"\xc3\x28\"}"},
                      UnreadableCase{"trailing", R"({"a":1} {"b":2})"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

TEST_F(StoragePrefs, UnreadableFileNeverOverwritesAnEarlierOneMovedAside) {
    fs::path file = dir_ / "prefs.json";
    // Two earlier files already hold the first names, so the store has to go on to "-3". Reusing a
    // name would destroy bytes that were kept on purpose.
    put(dir_ / "prefs.json.unreadable", "first bad");
    put(dir_ / "prefs.json.unreadable-2", "second bad");
    put(file, "third bad");
    rt::Log log;
    rt::FileWriter writer(log);
    rt::PrefStore prefs(writer, file, log);
    auto errors = error_lines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("prefs.json.unreadable-3"), std::string::npos) << errors[0];
    EXPECT_EQ(rt::read_whole_file(dir_ / "prefs.json.unreadable"), "first bad");
    EXPECT_EQ(rt::read_whole_file(dir_ / "prefs.json.unreadable-2"), "second bad");
    EXPECT_EQ(rt::read_whole_file(dir_ / "prefs.json.unreadable-3"), "third bad");
    // Even without a change, the next flush puts a good file in place of the one moved aside.
    EXPECT_TRUE(prefs.is_dirty());
    // An empty store counts as changed after the move, so this writes "{}" although no setter was
    // called.
    prefs.flush();
    writer.flush();
    EXPECT_EQ(rt::read_whole_file(file), "{}");
}

TEST_F(StoragePrefs, UnreadableBytesStillWaitingInTheWriterAreMovedAsideToo) {
    fs::path file = dir_ / "prefs.json";
    rt::Log log;
    rt::FileWriter writer(log);
    // The store finds these bytes through the writer. Moving them aside has to deal with bytes
    // that may exist only in memory and could otherwise land later under the normal name.
    writer.write(file, "not json");  // not on disk yet
    rt::PrefStore prefs(writer, file, log);
    EXPECT_EQ(log.error_count(), 1);
    // The test has not called flush, so the bytes must be on disk under the new name by the time
    // the constructor returns.
    EXPECT_EQ(rt::read_whole_file(dir_ / "prefs.json.unreadable"), "not json");
    EXPECT_FALSE(prefs.has("anything"));
}

TEST_F(StoragePrefs, APendingDeleteMeansNoFile) {
    fs::path file = dir_ / "prefs.json";
    put(file, R"({"level":3})");
    rt::Log log;
    rt::FileWriter writer(log);
    // The old file may still be on disk when the store opens. A store that looked there would
    // bring back level 3, but the delete handed over first has to count.
    writer.remove(file);
    rt::PrefStore prefs(writer, file, log);
    EXPECT_FALSE(prefs.has("level"));
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(StoragePrefs, AMemberOfAWrongTypeIsSkippedWithOneErrorLine) {
    struct Case {
        const char* json;
        // The key as the error line must show it: in quotes and escaped as in JSON.
        const char* key;
    };
    // Each case has one wrong member between two good ones, so loading has to go on past it. Only
    // whole numbers in the int range are taken: 2147483648 and -2147483649 are one too far on
    // either side, and 3.0 is refused because it is written as a fraction.
    for (Case c : {Case{R"({"a":1,"bad":1.5,"s":"ok"})", "\"bad\""},
                   Case{R"({"a":1,"bad":true,"s":"ok"})", "\"bad\""},
                   Case{R"({"a":1,"bad":{"x":1},"s":"ok"})", "\"bad\""},
                   Case{R"({"a":1,"bad":[1],"s":"ok"})", "\"bad\""},
                   Case{R"({"a":1,"bad":null,"s":"ok"})", "\"bad\""},
                   Case{R"({"a":1,"bad":2147483648,"s":"ok"})", "\"bad\""},
                   Case{R"({"a":1,"bad":-2147483649,"s":"ok"})", "\"bad\""},
                   Case{R"({"a":1,"bad":3.0,"s":"ok"})", "\"bad\""},
                   Case{R"({"a":1,"qu\"ote":false,"s":"ok"})", R"("qu\"ote")"}}) {
        SCOPED_TRACE(c.json);
        fs::path file = dir_ / "prefs.json";
        put(file, c.json);
        rt::Log log;
        rt::FileWriter writer(log);
        rt::PrefStore prefs(writer, file, log);
        EXPECT_EQ(prefs.get_int("a"), 1);
        EXPECT_EQ(prefs.get_string("s"), "ok");
        EXPECT_FALSE(prefs.has("bad"));
        auto errors = error_lines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(one_line(errors[0])) << errors[0];
        EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        // One wrong member does not make the file unreadable: loading neither moves nor rewrites
        // it, so the skipped value is still there to look at.
        EXPECT_EQ(rt::read_whole_file(file), c.json);  // the file itself is left alone
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.unreadable"));
    }
}

TEST_F(StoragePrefs, SeveralWrongMembersGiveOneLineEach) {
    fs::path file = dir_ / "prefs.json";
    // f, b and o have wrong types and give the three errors. n and p are the exact ends of the int
    // range and must load.
    put(file, R"({"f":0.5,"b":false,"o":{},"n":-2147483648,"p":2147483647,"s":""})");
    rt::Log log;
    rt::FileWriter writer(log);
    rt::PrefStore prefs(writer, file, log);
    EXPECT_EQ(log.error_count(), 3);
    EXPECT_EQ(prefs.get_int("n"), INT_MIN);
    EXPECT_EQ(prefs.get_int("p"), INT_MAX);
    // An empty string is a value like any other; only has can tell it from a missing key, as both
    // read as empty.
    EXPECT_TRUE(prefs.has("s"));
    EXPECT_FALSE(prefs.has("f") || prefs.has("b") || prefs.has("o"));
}

}  // namespace
