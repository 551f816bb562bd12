#pragma once
// Frees decoded pictures on a thread of its own, started at the first: giving a room's background
// back to the system takes the thread that frees it a millisecond or more.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace rt {

class SurfaceReleaser {
public:
    SurfaceReleaser() = default;
    // Frees what is still handed over, then ends its thread.
    ~SurfaceReleaser();
    SurfaceReleaser(const SurfaceReleaser&) = delete;
    SurfaceReleaser& operator=(const SurfaceReleaser&) = delete;

    // Takes the surface; freed here when no thread can be had.
    void release(SDL_Surface* surface);
    // Surfaces handed over and not yet freed.
    std::size_t pending();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<SDL_Surface*> queue_;
    std::size_t freeing_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace rt
