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

#include "platform/log.h"

namespace rt {

// Keeps files that live in memory (the web's file system): told after each write or delete of
// a writer without a thread, it persists them, in the background and coalesced.
class FilePersistence {
public:
    virtual ~FilePersistence() = default;
    virtual void changed() = 0;
};

// Every file the game writes goes through this. Writes happen on one background thread, one after
// the other; per path in order; the newest bytes of a path replace older bytes of that path still
// waiting (coalescing). Deleting goes through it too and drops bytes still waiting for that path.
// Missing parent folders of a written path are created. A failed write or delete logs one error
// line naming the path and the reason, and the writer goes on with the next one.
// All member functions may be called from any thread.
//
// The thread looks for work every kLookEvery while its last operation lies within kAwakeFor, so
// that handing bytes over wakes nothing; after that it sleeps until a hand-over wakes it.
class FileWriter {
public:
    static constexpr std::chrono::milliseconds kLookEvery{4};
    static constexpr std::chrono::seconds kAwakeFor{10};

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
    void barrier();
    // Newest bytes for the path: bytes still waiting (or being written) win over the disk; nullopt
    // after a pending delete, or when the file does not exist.
    std::optional<std::string> read(const std::filesystem::path& path);
    bool exists(const std::filesystem::path& path);
    void flush();  // returns when everything handed over so far is on disk (or has failed)
    // For tests and benchmarks: number of atomic replacements actually performed so far.
    std::uint64_t replacements() const;
    // For tests and tools that follow what the game writes; set before the first hand-over. Paths
    // are absolute and normal; neither call may call the writer.
    struct Watch {
        // Every hand-over, on the thread that hands it over; bytes null for a delete.
        std::function<void(const std::filesystem::path&, const std::string* bytes)> handed;
        // Every write or delete performed, on the writer thread, before the next one starts.
        std::function<void(const std::filesystem::path&)> done;
    };
    void set_watch(Watch watch);

private:
    // One operation waiting or in flight. `bytes` null means delete.
    struct Op {
        std::string key;
        std::shared_ptr<const std::string> bytes;
        std::uint64_t oldest_seq = 0;  // the oldest hand-over this operation satisfies
    };

    // The absolute, normal spelling of a path: one key per file, however it is spelled. Needs
    // mutex_.
    const std::string& key_of(const std::filesystem::path& path);
    void enqueue(const std::filesystem::path& path, std::shared_ptr<const std::string> bytes);
    // Without a thread: the operation is done at once, then the persistence is told.
    void perform_now(const std::filesystem::path& path, std::shared_ptr<const std::string> bytes);
    // Finds the newest state of `key` in memory. Returns false when the disk decides. Needs mutex_.
    bool newest_in_memory(const std::string& key, std::shared_ptr<const std::string>* bytes) const;
    std::uint64_t oldest_outstanding() const;  // needs mutex_
    void run();
    void perform(const Op& op);

    Log& log_;
    const std::chrono::milliseconds awake_for_ = kAwakeFor;
    FilePersistence* persistence_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable work_cv_;  // writer thread: work arrived or stop
    std::condition_variable done_cv_;  // flush(): an operation finished
    // Waiting operations in the order they are performed; at most one per path after the barrier.
    std::deque<Op> queue_;
    std::size_t fenced_ = 0;  // operations at the front of queue_ handed over before the barrier
    std::optional<Op> in_flight_;
    std::map<std::string, std::string, std::less<>> keys_;  // absolute spellings to their keys
    std::string scratch_key_;
    std::uint64_t last_seq_ = 0;
    bool stop_ = false;
    bool sleeping_ = false;  // the thread waits for a hand-over to wake it
    bool in_memory_ = false;  // no thread: hand-overs stay in memory
    std::atomic<std::uint64_t> replacements_{0};
    Watch watch_;
    std::thread thread_;  // last: starts after everything above is ready
};

}  // namespace rt
