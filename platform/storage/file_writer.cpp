#include "platform/storage/file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/storage/atomic_file.h"
#include "platform/storage/commit_journal.h"

namespace rt {

namespace {

// Spellings remembered before the table starts again: a game writes a handful of files.
constexpr std::size_t kMostKeys = 64;

std::string normal_key(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    if (ec) abs = path;
    return abs.lexically_normal().string();
}

// The player's words for why saving fails.
std::string failure_of(const std::string& error) {
    if (error.find(std::strerror(ENOSPC)) != std::string::npos ||
        error.find(std::strerror(EDQUOT)) != std::string::npos)
        return "the device is full";
    return "the save folder cannot be written";
}

}  // namespace

void FileWriter::Group::merge(Op op) {
    auto it = std::find_if(ops.begin(), ops.end(), [&](const Op& o) { return o.key == op.key; });
    // The newest operation of a path wins; it keeps the older place.
    if (it != ops.end())
        it->bytes = std::move(op.bytes);
    else
        ops.push_back(std::move(op));
}

void FileWriter::Group::merge(Group&& newer) {
    if (ops.empty()) oldest_seq = newer.oldest_seq;
    for (Op& op : newer.ops) merge(std::move(op));
    oldest_seq = std::min(oldest_seq, newer.oldest_seq);
}

FileWriter::FileWriter(Log& log, std::chrono::milliseconds awake_for)
    : log_(log), awake_for_(awake_for), thread_([this] { run(); }) {}

FileWriter::FileWriter(Log& log, FilePersistence& persistence)
    : log_(log), persistence_(&persistence) {}

FileWriter::FileWriter(Log& log, InMemory) : log_(log), in_memory_(true) {}

FileWriter::~FileWriter() {
    if (persistence_ || in_memory_) return;
    flush();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_cv_.notify_one();
    thread_.join();
}

// Independent of later changes of the working folder (the operation is performed on the absolute
// path); only absolute spellings are remembered, since a relative one may name another file later.
const std::string& FileWriter::key_of(const std::filesystem::path& path) {
    if (!path.is_absolute()) return scratch_key_ = normal_key(path);
    if (auto it = keys_.find(path.native()); it != keys_.end()) return it->second;
    if (keys_.size() >= kMostKeys) keys_.clear();
    return keys_.emplace(path.native(), normal_key(path)).first->second;
}

void FileWriter::enqueue(const std::filesystem::path& path,
                         std::shared_ptr<const std::string> bytes) {
    {
        std::lock_guard lock(mutex_);
        const std::string& key = key_of(path);
        if (watch_.handed) watch_.handed(key, bytes.get());
        std::uint64_t seq = ++last_seq_;
        if (pending_.ops.empty()) pending_.oldest_seq = seq;
        pending_.merge(Op{key, std::move(bytes)});
        if (manual_commit_) return;
    }
    commit();
}

void FileWriter::commit() {
    bool wake = false;
    std::optional<Group> now;
    {
        std::lock_guard lock(mutex_);
        if (pending_.ops.empty()) return;
        if (watch_.committed) watch_.committed();
        commit_locked();
        if (persistence_) {
            now.emplace(std::move(queue_.front()));
            queue_.pop_front();
        } else {
            wake = sleeping_ || queue_.front().failed;
            kick_ = kick_ || wake;
        }
    }
    if (now) {
        // No thread: the group lands now, on this thread, then the keeper is told once.
        std::string error;
        bool ok = perform(*now, &error);
        {
            std::lock_guard lock(mutex_);
            note_outcome(ok, error);
        }
        persistence_->changed();
        return;
    }
    if (wake) work_cv_.notify_one();
}

void FileWriter::commit_locked() {
    Group group = std::move(pending_);
    pending_ = Group{};
    // A group still waiting takes the newer one in: both land as one, the newest bytes winning.
    if (!queue_.empty() && !queue_.back().closed)
        queue_.back().merge(std::move(group));
    else
        queue_.push_back(std::move(group));
}

bool FileWriter::has_uncommitted() const {
    std::lock_guard lock(mutex_);
    return !pending_.ops.empty();
}

void FileWriter::write(const std::filesystem::path& path, std::string bytes) {
    enqueue(path, std::make_shared<const std::string>(std::move(bytes)));
}

void FileWriter::write(const std::filesystem::path& path,
                       std::shared_ptr<const std::string> bytes) {
    if (!bytes) bytes = std::make_shared<const std::string>();
    enqueue(path, std::move(bytes));
}

void FileWriter::remove(const std::filesystem::path& path) {
    enqueue(path, nullptr);
}

void FileWriter::barrier() {
    std::lock_guard lock(mutex_);
    if (manual_commit_) return;
    if (!queue_.empty()) queue_.back().closed = true;
}

void FileWriter::set_journal(const std::filesystem::path& path) {
    std::string key;
    {
        std::lock_guard lock(mutex_);
        manual_commit_ = true;
        key = key_of(path);
        journal_ = key;
    }
    // Memory files (the web) land in one step of their keeper; no journal is needed there.
    if (persistence_ || in_memory_) return;
    auto bytes = read_whole_file(journal_);
    if (!bytes) return;
    std::string reason;
    auto entries = read_journal(*bytes, &reason);
    if (!entries) {
        // Not ours or damaged: the files beside it are the last commit that landed whole.
        log_.error("file writer: '" + path_for_message(journal_) + "' is set aside: " + reason);
        std::string error;
        std::filesystem::path aside = journal_;
        aside += ".unreadable";
        if (rename_without_replacing(journal_, aside, &error) != RenameResult::ok)
            remove_file_durably(journal_, &error);
        return;
    }
    // A killed run left its commit half-landed: finish it before anything reads the files.
    Group group;
    for (JournalEntry& e : *entries)
        group.merge(Op{(journal_.parent_path() / e.name).string(), std::move(e.bytes)});
    std::string error;
    bool ok = true;
    for (const Op& op : group.ops) ok = perform(op, &error) && ok;
    // Gone only once its files are in place.
    ok = ok && perform(Op{key, nullptr}, &error);
    std::lock_guard lock(mutex_);
    note_outcome(ok, error);
    if (!ok) {
        // Reads find its files, and the thread tries again, journal and all.
        group.failed = true;
        group.oldest_seq = ++last_seq_;
        queue_.push_front(std::move(group));
    }
}

bool FileWriter::newest_in_memory(const std::string& key,
                                  std::shared_ptr<const std::string>* bytes) const {
    auto find = [&](const Group& g) {
        auto it =
            std::find_if(g.ops.begin(), g.ops.end(), [&](const Op& op) { return op.key == key; });
        if (it == g.ops.end()) return false;
        *bytes = it->bytes;
        return true;
    };
    if (find(pending_)) return true;
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
        if (find(*it)) return true;
    return in_flight_ && find(*in_flight_);
}

std::optional<std::string> FileWriter::read(const std::filesystem::path& path) {
    std::string key;
    std::shared_ptr<const std::string> bytes;
    {
        std::lock_guard lock(mutex_);
        key = key_of(path);
        if (newest_in_memory(key, &bytes)) {
            if (!bytes) return std::nullopt;  // a delete is waiting or in flight
            return *bytes;
        }
    }
    // Nothing waiting: the disk is up to date for this path (any finished replacement is renamed
    // into place before it leaves in_flight_).
    return read_whole_file(key);
}

bool FileWriter::exists(const std::filesystem::path& path) {
    std::string key;
    {
        std::lock_guard lock(mutex_);
        key = key_of(path);
        std::shared_ptr<const std::string> bytes;
        if (newest_in_memory(key, &bytes)) return bytes != nullptr;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(key, ec);
}

// Groups join the queue in the order of their first hand-over, so the front is the oldest.
std::uint64_t FileWriter::oldest_outstanding() const {
    std::uint64_t oldest = std::numeric_limits<std::uint64_t>::max();
    if (in_flight_) oldest = in_flight_->oldest_seq;
    if (!queue_.empty()) oldest = std::min(oldest, queue_.front().oldest_seq);
    return oldest;
}

void FileWriter::flush() {
    std::unique_lock lock(mutex_);
    if (in_memory_ || persistence_) return;
    const std::uint64_t target = last_seq_;
    if (oldest_outstanding() > target) return;
    const std::uint64_t tries = tries_;
    kick_ = true;
    work_cv_.notify_one();
    // Done once every group up to `target` landed, or once a try made after this call failed.
    // Later hand-overs (from other threads) do not hold this flush up.
    done_cv_.wait(lock, [&] {
        if (oldest_outstanding() > target) return true;
        return tries_ > tries && !in_flight_ && !queue_.empty() && queue_.front().failed;
    });
}

std::string FileWriter::failure() const {
    if (persistence_) {
        std::string keeper = persistence_->failure();
        if (!keeper.empty()) return keeper;
    }
    std::lock_guard lock(mutex_);
    return failure_;
}

bool FileWriter::failing() const {
    return failing_ || (persistence_ && !persistence_->failure().empty());
}

void FileWriter::set_disk_full(bool full) {
    disk_full_ = full;
}

std::uint64_t FileWriter::replacements() const {
    return replacements_.load();
}

void FileWriter::set_watch(Watch watch) {
    std::lock_guard lock(mutex_);
    watch_ = std::move(watch);
}

void FileWriter::run() {
    std::unique_lock lock(mutex_);
    using Clock = std::chrono::steady_clock;
    auto last_work = Clock::now();
    auto retry_at = Clock::time_point::max();
    auto has_work = [&] {
        if (stop_ || kick_) return true;
        return !queue_.empty() && !queue_.front().failed;
    };
    for (;;) {
        if (!has_work() && (queue_.empty() || Clock::now() < retry_at)) {
            if (stop_) break;
            if (Clock::now() - last_work < awake_for_) {
                work_cv_.wait_for(lock, kLookEvery, has_work);
            } else if (!queue_.empty()) {
                work_cv_.wait_until(lock, retry_at, has_work);
            } else {
                sleeping_ = true;
                work_cv_.wait(lock, has_work);
                sleeping_ = false;
            }
            continue;
        }
        kick_ = false;
        if (queue_.empty()) {
            if (stop_) break;
            done_cv_.notify_all();
            continue;
        }
        in_flight_.emplace(std::move(queue_.front()));
        queue_.pop_front();
        lock.unlock();
        // Only this thread changes in_flight_; the others only read it under the mutex.
        std::string error;
        bool ok = perform(*in_flight_, &error);
        lock.lock();
        ++tries_;
        note_outcome(ok, error);
        if (ok) {
            in_flight_.reset();
            retry_at = Clock::time_point::max();
        } else {
            // Kept, with what was committed since taking its place: the newest bytes are what
            // the next try writes.
            Group group = std::move(*in_flight_);
            in_flight_.reset();
            while (!queue_.empty() && !group.closed) {
                bool closed = queue_.front().closed;
                group.merge(std::move(queue_.front()));
                group.closed = closed;
                queue_.pop_front();
            }
            group.failed = true;
            queue_.push_front(std::move(group));
            retry_at = Clock::now() + kRetryEvery;
            if (stop_) {
                queue_.clear();  // the process ends: nothing is left to try again
                done_cv_.notify_all();
                break;
            }
        }
        last_work = Clock::now();
        done_cv_.notify_all();
    }
}

bool FileWriter::journaled(const Group& group) const {
    if (group.ops.size() < 2 || journal_.empty() || persistence_) return false;
    for (const Op& op : group.ops) {
        std::filesystem::path p(op.key);
        if (p.parent_path() != journal_.parent_path() || !is_journal_name(p.filename().string()))
            return false;
    }
    return true;
}

bool FileWriter::perform(const Group& group, std::string* error) {
    if (!journaled(group)) {
        // Each file on its own; one that fails does not keep the others from landing.
        bool ok = true;
        for (const Op& op : group.ops) ok = perform(op, error) && ok;
        return ok;
    }
    std::vector<JournalEntry> entries;
    for (const Op& op : group.ops)
        entries.push_back({std::filesystem::path(op.key).filename().string(), op.bytes});
    // The journal first: from the moment it lands the commit is on disk, whole.
    Op journal{journal_.string(), std::make_shared<const std::string>(write_journal(entries))};
    if (!perform(journal, error)) return false;
    for (const Op& op : group.ops)
        if (!perform(op, error)) return false;
    // Until it is gone no later commit may land: a start would finish this one over it.
    return perform(Op{journal_.string(), nullptr}, error);
}

bool FileWriter::perform(const Op& op, std::string* error) {
    const std::filesystem::path path(op.key);
    bool ok = false;
    try {
        if (op.bytes && disk_full_) {
            *error = "cannot write '" + path_for_message(path) + "': " + std::strerror(ENOSPC);
        } else if (op.bytes) {
            if (!create_directories_durably(path.parent_path(), error))
                *error = "cannot write '" + path_for_message(path) + "': " + *error;
            else if (replace_file_atomically(path, *op.bytes, error))
                ok = true;
            if (ok) replacements_.fetch_add(1);
        } else {
            ok = remove_file_durably(path, error);  // the reason names the path
        }
    } catch (const std::exception& e) {
        *error = "cannot write '" + path_for_message(path) + "': " + e.what();
    }
    if (watch_.done) watch_.done(op.key);
    return ok;
}

void FileWriter::note_outcome(bool ok, const std::string& error) {
    if (ok) {
        if (!failure_.empty()) log_.info("file writer: the files are saved again");
        failure_.clear();
        last_error_.clear();
        failing_ = false;
        return;
    }
    failure_ = failure_of(error);
    failing_ = true;
    // Tried again and again: the same reason is one line.
    if (error != last_error_) log_.error("file writer: " + error);
    last_error_ = error;
}

}  // namespace rt
