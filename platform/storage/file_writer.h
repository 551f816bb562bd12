#pragma once
// The one way the game writes files. Writes and deletes are handed to a background thread that
// performs them one after the other with replace_file_atomically / remove_file_durably; per path
// they happen in the order they were handed over, and newer bytes for a path replace older bytes
// of that path that are still waiting (coalescing), unless a barrier lies between them. The
// calling thread never waits for the disk except in flush(), and a hand-over makes no system call
// while the writer is awake. Where the files are a copy in memory (the web, without threads) each
// one is replaced at once on the calling thread, and a FilePersistence keeps the copy.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace rt {

// Keeps files that live in memory (the web's file system): told after each commit of a writer
// without a thread, it persists them, in the background and coalesced.
class FilePersistence {
public:
    virtual ~FilePersistence() = default;
    virtual void changed() = 0;
    // Why the files are not being kept ("the device is full"); empty while they are.
    virtual std::string failure() const { return {}; }
};

// Every file the game writes goes through this. Writes happen on one background thread, one after
// the other; per path in order; the newest bytes of a path replace older bytes of that path still
// waiting (coalescing). Deleting goes through it too and drops bytes still waiting for that path.
// Missing parent folders of a written path are created. A failed write or delete logs one error
// line naming the path and the reason (once, not at every try) and is tried again, with the newest
// bytes of its path, at the next commit, every kRetryEvery and at every flush, until it lands.
// All member functions may be called from any thread.
//
// With a journal (set_journal), hand-overs wait for commit(): what was handed over between two
// commits lands as one, so a kill leaves the files of the last commit that landed, whole, and
// never some files of one commit beside others of another.
//
// The thread looks for work every kLookEvery while its last operation lies within kAwakeFor, so
// that handing bytes over wakes nothing; after that it sleeps until a hand-over wakes it.
class FileWriter {
public:
    static constexpr std::chrono::milliseconds kLookEvery{4};
    static constexpr std::chrono::seconds kAwakeFor{10};
    static constexpr std::chrono::seconds kRetryEvery{2};

    // `awake_for`: how long the thread goes on looking for work after its last operation.
    explicit FileWriter(Log& log, std::chrono::milliseconds awake_for = kAwakeFor);
    // No thread: each write and delete is done before the call returns, then `persistence` is
    // told (it must outlive the writer).
    FileWriter(Log& log, FilePersistence& persistence);
    // No thread and no disk: what is handed over stays in memory, where read() finds it, and
    // flush() returns at once. For a tool that copies its process (fork keeps only the calling
    // thread) and must leave the files it started on as they are.
    struct InMemory {};
    FileWriter(Log& log, InMemory);
    ~FileWriter();  // flushes, then stops the thread
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void write(const std::filesystem::path& path, std::string bytes);
    // The same without a copy: the writer keeps its share of `bytes` until they are on disk.
    void write(const std::filesystem::path& path, std::shared_ptr<const std::string> bytes);
    void remove(const std::filesystem::path& path);
    // What is handed over after this reaches the disk after everything handed over before it: a
    // later write of a path waits behind the barrier instead of replacing the bytes before it.
    // With a journal a commit lands whole, so a barrier inside one changes nothing.
    void barrier();
    // From now on hand-overs wait for commit(), and a commit of two or more files of the
    // journal's folder lands as one through the journal file `path`. A journal that a killed run
    // left is finished first, before this returns, so that reads find its files.
    void set_journal(const std::filesystem::path& path);
    // What was handed over since the last commit goes to the disk, as one. Without a journal every
    // hand-over is committed at once.
    void commit();
    bool has_uncommitted() const;
    // Why the newest files are not on disk ("the device is full"); empty while every commit
    // landed. Cleared once one lands.
    std::string failure() const;
    // Whether failure() is not empty, without its lock: for a check every frame.
    bool failing() const;
    // A stand-in for a full disk, for tools and tests: every write fails as on a full device and
    // the disk is left as it is, until it is set back.
    void set_disk_full(bool full);
    // Newest bytes for the path: bytes still waiting (or being written) win over the disk; nullopt
    // after a pending delete, or when the file does not exist.
    std::optional<std::string> read(const std::filesystem::path& path);
    bool exists(const std::filesystem::path& path);
    // Returns when everything committed so far is on disk, or its newest try (made now) failed.
    void flush();
    // For tests and benchmarks: number of atomic replacements actually performed so far.
    std::uint64_t replacements() const;
    // For tests and tools that follow what the game writes; set before the first hand-over. Paths
    // are absolute and normal; neither call may call the writer.
    struct Watch {
        // Every hand-over, on the thread that hands it over; bytes null for a delete.
        std::function<void(const std::filesystem::path&, const std::string* bytes)> handed;
        // Every write or delete performed, on the writer thread, before the next one starts.
        std::function<void(const std::filesystem::path&)> done;
        // Every commit, on the committing thread: what was handed over since the last one is now
        // a state a kill can leave.
        std::function<void()> committed;
    };
    void set_watch(Watch watch);

private:
    // One file's operation. `bytes` null means delete.
    struct Op {
        std::string key;
        std::shared_ptr<const std::string> bytes;
    };
    // Operations that land together, at most one per path, in the order of their first
    // hand-over.
    struct Group {
        std::vector<Op> ops;
        std::uint64_t oldest_seq = 0;  // the oldest hand-over this group satisfies
        bool closed = false;           // a barrier follows: nothing newer joins it
        bool failed = false;           // its last try failed; it waits for the next one
        void merge(Op op);
        void merge(Group&& newer);
    };

    // The absolute, normal spelling of a path: one key per file, however it is spelled. Needs
    // mutex_.
    const std::string& key_of(const std::filesystem::path& path);
    void enqueue(const std::filesystem::path& path, std::shared_ptr<const std::string> bytes);
    void commit_locked();  // needs mutex_
    // Finds the newest state of `key` in memory. Returns false when the disk decides. Needs mutex_.
    bool newest_in_memory(const std::string& key, std::shared_ptr<const std::string>* bytes) const;
    std::uint64_t oldest_outstanding() const;  // needs mutex_
    void run();
    // Lands the group; false with *error when some of it did not (tried again later).
    bool perform(const Group& group, std::string* error);
    bool perform(const Op& op, std::string* error);
    bool journaled(const Group& group) const;
    // The outcome of a try: failures are logged once, and a landing after them once.
    void note_outcome(bool ok, const std::string& error);  // needs mutex_

    Log& log_;
    const std::chrono::milliseconds awake_for_ = kAwakeFor;
    FilePersistence* persistence_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable work_cv_;  // writer thread: work arrived, a flush, or stop
    std::condition_variable done_cv_;  // flush(): a try finished
    Group pending_;                    // handed over, not yet committed (with a journal)
    // Committed groups in the order they land.
    std::deque<Group> queue_;
    std::optional<Group> in_flight_;
    std::map<std::string, std::string, std::less<>> keys_;  // absolute spellings to their keys
    std::string scratch_key_;
    std::filesystem::path journal_;
    std::string failure_;
    std::string last_error_;  // the failure last logged
    std::uint64_t last_seq_ = 0;
    std::uint64_t tries_ = 0;
    bool manual_commit_ = false;
    bool kick_ = false;  // a flush or a commit wants a failed group tried now
    bool stop_ = false;
    bool sleeping_ = false;   // the thread waits for a hand-over to wake it
    bool in_memory_ = false;  // no thread: hand-overs stay in memory
    std::atomic<bool> disk_full_{false};
    std::atomic<bool> failing_{false};
    std::atomic<std::uint64_t> replacements_{0};
    Watch watch_;
    std::thread thread_;  // last: starts after everything above is ready
};

}  // namespace rt
