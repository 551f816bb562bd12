#include "platform/storage/file_writer.h"

#include <limits>
#include <system_error>

#include "platform/storage/atomic_file.h"

namespace rt {

FileWriter::FileWriter(Log& log) : log_(log), thread_([this] { run(); }) {}

FileWriter::FileWriter(Log& log, FilePersistence& persistence)
    : log_(log), persistence_(&persistence) {}

FileWriter::~FileWriter() {
    if (persistence_) return;
    flush();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_cv_.notify_one();
    thread_.join();
}

// One key per file, whatever way the path was spelled, and independent of later changes of the
// working folder (the operation is performed on the absolute path).
std::string FileWriter::key_of(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    if (ec) abs = path;
    return abs.lexically_normal().string();
}

void FileWriter::enqueue(const std::filesystem::path& path,
                         std::shared_ptr<const std::string> bytes) {
    std::string key = key_of(path);
    if (persistence_) {
        perform(Op{std::filesystem::path(key), std::move(bytes), 0});
        persistence_->changed();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        std::uint64_t seq = ++last_seq_;
        auto it = pending_.find(key);
        if (it != pending_.end()) {
            // Coalesce: the newest operation wins; it keeps the older place in the queue.
            it->second.bytes = std::move(bytes);
        } else {
            std::filesystem::path target(key);
            pending_.emplace(key, Op{std::move(target), std::move(bytes), seq});
            queue_.push_back(std::move(key));
        }
    }
    work_cv_.notify_one();
}

void FileWriter::write(const std::filesystem::path& path, std::string bytes) {
    enqueue(path, std::make_shared<const std::string>(std::move(bytes)));
}

void FileWriter::remove(const std::filesystem::path& path) {
    enqueue(path, nullptr);
}

bool FileWriter::newest_in_memory(const std::string& key,
                                  std::shared_ptr<const std::string>* bytes) const {
    std::lock_guard lock(mutex_);
    if (auto it = pending_.find(key); it != pending_.end()) {
        *bytes = it->second.bytes;
        return true;
    }
    if (in_flight_ && in_flight_->key == key) {
        *bytes = in_flight_->op.bytes;
        return true;
    }
    return false;
}

std::optional<std::string> FileWriter::read(const std::filesystem::path& path) {
    std::string key = key_of(path);
    std::shared_ptr<const std::string> bytes;
    if (newest_in_memory(key, &bytes)) {
        if (!bytes) return std::nullopt;  // a delete is waiting or in flight
        return *bytes;
    }
    // Nothing waiting: the disk is up to date for this path (any finished replacement is renamed
    // into place before it leaves in_flight_).
    return read_whole_file(key);
}

bool FileWriter::exists(const std::filesystem::path& path) {
    std::string key = key_of(path);
    std::shared_ptr<const std::string> bytes;
    if (newest_in_memory(key, &bytes)) return bytes != nullptr;
    std::error_code ec;
    return std::filesystem::is_regular_file(key, ec);
}

std::uint64_t FileWriter::oldest_outstanding() const {
    std::uint64_t oldest = std::numeric_limits<std::uint64_t>::max();
    if (in_flight_) oldest = in_flight_->op.oldest_seq;
    if (!queue_.empty()) {
        auto it = pending_.find(queue_.front());
        if (it != pending_.end() && it->second.oldest_seq < oldest) oldest = it->second.oldest_seq;
    }
    return oldest;
}

void FileWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = last_seq_;
    // Everything handed over up to `target` is done once the oldest outstanding hand-over is newer.
    // Later hand-overs (from other threads) do not hold this flush up.
    done_cv_.wait(lock, [&] { return oldest_outstanding() > target; });
}

std::uint64_t FileWriter::replacements() const {
    return replacements_.load();
}

void FileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stop_ and nothing left to do
        std::string key = std::move(queue_.front());
        queue_.pop_front();
        auto node = pending_.extract(key);
        in_flight_.emplace(InFlight{std::move(key), std::move(node.mapped())});
        lock.unlock();
        // Only this thread changes in_flight_; the others only read it under the mutex.
        perform(in_flight_->op);
        lock.lock();
        in_flight_.reset();
        done_cv_.notify_all();
    }
}

void FileWriter::perform(const Op& op) {
    try {
        std::string error;
        if (op.bytes) {
            if (!create_directories_durably(op.path.parent_path(), &error)) {
                log_.error("file writer: cannot write '" + path_for_message(op.path) +
                           "': " + error);
            } else if (!replace_file_atomically(op.path, *op.bytes, &error)) {
                log_.error("file writer: " + error);  // the reason names the path
            } else {
                replacements_.fetch_add(1);
            }
        } else if (!remove_file_durably(op.path, &error)) {
            log_.error("file writer: " + error);  // the reason names the path
        }
    } catch (const std::exception& e) {
        log_.error("file writer: cannot write '" + path_for_message(op.path) + "': " + e.what());
    }
}

}  // namespace rt
