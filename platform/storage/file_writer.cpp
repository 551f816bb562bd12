#include "platform/storage/file_writer.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "platform/storage/atomic_file.h"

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

}  // namespace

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
    if (persistence_) {
        perform_now(path, std::move(bytes));
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        const std::string& key = key_of(path);
        if (watch_.handed) watch_.handed(key, bytes.get());
        std::uint64_t seq = ++last_seq_;
        auto open = queue_.begin() + static_cast<std::ptrdiff_t>(fenced_);
        auto it = std::find_if(open, queue_.end(), [&](const Op& op) { return op.key == key; });
        if (it != queue_.end()) {
            // Coalesce: the newest operation wins; it keeps the older place in the queue.
            it->bytes = std::move(bytes);
        } else {
            queue_.push_back(Op{key, std::move(bytes), seq});
        }
        wake = sleeping_;
    }
    if (wake) work_cv_.notify_one();
}

void FileWriter::perform_now(const std::filesystem::path& path,
                             std::shared_ptr<const std::string> bytes) {
    Op op;
    {
        std::lock_guard lock(mutex_);
        op.key = key_of(path);
        if (watch_.handed) watch_.handed(op.key, bytes.get());
    }
    op.bytes = std::move(bytes);
    perform(op);
    if (watch_.done) watch_.done(op.key);
    persistence_->changed();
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
    fenced_ = queue_.size();
}

bool FileWriter::newest_in_memory(const std::string& key,
                                  std::shared_ptr<const std::string>* bytes) const {
    auto it =
        std::find_if(queue_.rbegin(), queue_.rend(), [&](const Op& op) { return op.key == key; });
    if (it != queue_.rend()) {
        *bytes = it->bytes;
        return true;
    }
    if (in_flight_ && in_flight_->key == key) {
        *bytes = in_flight_->bytes;
        return true;
    }
    return false;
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

// Operations join the queue in the order of their first hand-over, so the front is the oldest.
std::uint64_t FileWriter::oldest_outstanding() const {
    std::uint64_t oldest = std::numeric_limits<std::uint64_t>::max();
    if (in_flight_) oldest = in_flight_->oldest_seq;
    if (!queue_.empty()) oldest = std::min(oldest, queue_.front().oldest_seq);
    return oldest;
}

void FileWriter::flush() {
    std::unique_lock lock(mutex_);
    if (in_memory_) return;
    const std::uint64_t target = last_seq_;
    if (oldest_outstanding() > target) return;
    // Whether it sleeps or looks for work later, the thread starts now.
    work_cv_.notify_one();
    // Everything handed over up to `target` is done once the oldest outstanding hand-over is newer.
    // Later hand-overs (from other threads) do not hold this flush up.
    done_cv_.wait(lock, [&] { return oldest_outstanding() > target; });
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
    auto has_work = [&] { return stop_ || !queue_.empty(); };
    for (;;) {
        if (queue_.empty()) {
            if (stop_) break;
            if (Clock::now() - last_work < awake_for_) {
                work_cv_.wait_for(lock, kLookEvery, has_work);
            } else {
                sleeping_ = true;
                work_cv_.wait(lock, has_work);
                sleeping_ = false;
            }
            continue;
        }
        in_flight_.emplace(std::move(queue_.front()));
        queue_.pop_front();
        if (fenced_ > 0) --fenced_;
        lock.unlock();
        // Only this thread changes in_flight_; the others only read it under the mutex.
        perform(*in_flight_);
        if (watch_.done) watch_.done(in_flight_->key);
        lock.lock();
        in_flight_.reset();
        last_work = Clock::now();
        done_cv_.notify_all();
    }
}

void FileWriter::perform(const Op& op) {
    const std::filesystem::path path(op.key);
    try {
        std::string error;
        if (op.bytes) {
            if (!create_directories_durably(path.parent_path(), &error)) {
                log_.error("file writer: cannot write '" + path_for_message(path) + "': " + error);
            } else if (!replace_file_atomically(path, *op.bytes, &error)) {
                log_.error("file writer: " + error);  // the reason names the path
            } else {
                replacements_.fetch_add(1);
            }
        } else if (!remove_file_durably(path, &error)) {
            log_.error("file writer: " + error);  // the reason names the path
        }
    } catch (const std::exception& e) {
        log_.error("file writer: cannot write '" + path_for_message(path) + "': " + e.what());
    }
}

}  // namespace rt
