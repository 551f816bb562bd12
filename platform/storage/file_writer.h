#pragma once
// The one way the game writes files. Writes and deletes are handed to a background thread that
// performs them one after the other with replace_file_atomically / remove_file_durably; per path
// they happen in the order they were handed over, and newer bytes for a path replace older bytes
// of that path that are still waiting (coalescing). The calling thread never waits for the disk
// except in flush(). Where the files are a copy in memory (the web, without threads) each one is
// replaced at once on the calling thread, and a FilePersistence keeps the copy.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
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
class FileWriter {
public:
    explicit FileWriter(Log& log);
    // No thread: each write and delete is done before the call returns, then `persistence` is
    // told (it must outlive the writer).
    FileWriter(Log& log, FilePersistence& persistence);
    ~FileWriter();  // flushes, then stops the thread
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void write(const std::filesystem::path& path, std::string bytes);
    void remove(const std::filesystem::path& path);
    // Newest bytes for the path: bytes still waiting (or being written) win over the disk; nullopt
    // after a pending delete, or when the file does not exist.
    std::optional<std::string> read(const std::filesystem::path& path);
    bool exists(const std::filesystem::path& path);
    void flush();  // returns when everything handed over so far is on disk (or has failed)
    // For tests and benchmarks: number of atomic replacements actually performed so far.
    std::uint64_t replacements() const;

private:
    // One operation waiting or in flight. `bytes` null means delete.
    struct Op {
        std::filesystem::path path;
        std::shared_ptr<const std::string> bytes;
        std::uint64_t oldest_seq = 0;  // the oldest hand-over this operation satisfies
    };
    struct InFlight {
        std::string key;
        Op op;
    };

    static std::string key_of(const std::filesystem::path& path);
    void enqueue(const std::filesystem::path& path, std::shared_ptr<const std::string> bytes);
    // Finds the newest state of `key` in memory. Returns false when the disk decides.
    bool newest_in_memory(const std::string& key, std::shared_ptr<const std::string>* bytes) const;
    std::uint64_t oldest_outstanding() const;  // needs mutex_
    void run();
    void perform(const Op& op);

    Log& log_;
    FilePersistence* persistence_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable work_cv_;    // writer thread: work arrived or stop
    std::condition_variable done_cv_;    // flush(): an operation finished
    std::map<std::string, Op> pending_;  // by key; newest operation per path
    std::deque<std::string> queue_;      // keys of pending_, by oldest_seq
    std::optional<InFlight> in_flight_;
    std::uint64_t last_seq_ = 0;
    bool stop_ = false;
    std::atomic<std::uint64_t> replacements_{0};
    std::thread thread_;  // last: starts after everything above is ready
};

}  // namespace rt
