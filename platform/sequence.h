#pragma once
// Timed sequences: C++20 coroutines that a behaviour starts and its node owns. A sequence runs
// at once up to its first wait; the world resumes it in the sequence stage of a later frame.
//
//   Sequence Lamp::flicker() {
//       bulb->set_texture(off);
//       co_await wait_seconds(0.2f);
//       bulb->set_texture(on);
//   }

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/coroutine.h"

// Before clang 17, -fsanitize=function puts a type signature ahead of every function that is not
// a member; a coroutine's split parts copy their ramp's, and under libFuzzer's coverage each part
// sits in a section of its own that the signature cannot refer across ("Cannot represent a
// difference across sections"). A free or static sequence goes without it: only checked indirect
// calls read it, and sequences are called directly.
#if defined(__clang__) && __clang_major__ < 17
#define RT_FREE_SEQUENCE __attribute__((no_sanitize("function")))
#else
#define RT_FREE_SEQUENCE
#endif

namespace rt {

struct Wait {
    enum class Kind { none, frame, scaled, real, until };
    Kind kind = Kind::none;
    double seconds = 0;  // as asked; turned into `until_time` when the sequence suspends
    double until_time = 0;
    std::function<bool()> condition;
};

class Sequence {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// Seconds of scaled game time.
inline WaitAwaiter wait_seconds(double seconds) {
    return {{Wait::Kind::scaled, seconds, 0, {}}};
}
// Seconds of real time, whatever the time scale.
inline WaitAwaiter wait_real_seconds(double seconds) {
    return {{Wait::Kind::real, seconds, 0, {}}};
}
// Resumes in the next frame's sequence stage.
inline WaitAwaiter next_frame() {
    return {{Wait::Kind::frame, 0, 0, {}}};
}
// Checked once a frame in the sequence stage.
inline WaitAwaiter wait_until(std::function<bool()> condition) {
    return {{Wait::Kind::until, 0, 0, std::move(condition)}};
}

enum class SequenceState { running, done, cancelled };

struct SequenceRecord;

// What the starter keeps: tells whether the sequence is running, done or was cancelled.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceRecord> record) : record_(std::move(record)) {}
    SequenceState state() const;
    bool is_running() const { return state() == SequenceState::running; }
    explicit operator bool() const { return record_ != nullptr; }
    const std::shared_ptr<SequenceRecord>& record() const { return record_; }

private:
    std::shared_ptr<SequenceRecord> record_;
};

}  // namespace rt
