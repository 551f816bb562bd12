/*
 * Passes surfaces through a queue under a mutex to one worker thread, which release starts when
 * first needed. The worker swaps the whole queue out and frees the batch with the lock dropped, so
 * release and pending do not wait behind a large free; freeing_ keeps that batch counted
 * meanwhile. The destructor sets stopping_, wakes the worker and joins it.
 */
#include "platform/backends/sdl/sdl_releaser.h"

#include <SDL.h>

#include <system_error>
#include <utility>

#include "platform/backends/sdl/sdl_window.h"

namespace rt {

SurfaceReleaser::~SurfaceReleaser() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    for (SDL_Surface* s : queue_) SDL_FreeSurface(s);
}

void SurfaceReleaser::release(SDL_Surface* surface) {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                // No thread to be had: freed here.
            }
        }
        if (thread_.joinable()) {
            queue_.push_back(surface);
            surface = nullptr;
        }
    }
    if (surface)
        SDL_FreeSurface(surface);
    else
        wake_.notify_one();
}

std::size_t SurfaceReleaser::pending() {
    std::lock_guard lock(mutex_);
    return queue_.size() + freeing_;
}

void SurfaceReleaser::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // A stop with surfaces still queued frees them first: the loop ends only on an empty
        // queue.
        if (queue_.empty()) break;
        std::vector<SDL_Surface*> batch = std::exchange(queue_, {});
        freeing_ = batch.size();
        lock.unlock();
        for (SDL_Surface* s : batch) SDL_FreeSurface(s);
        lock.lock();
        freeing_ = 0;
    }
    lock.unlock();
    end_sdl_thread();
}

}  // namespace rt
