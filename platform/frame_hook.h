#pragma once

namespace rt {

// Runs at the edges of every frame for something the world knows nothing else of (the scene
// manager: background loads, released switches). It catches its own errors.
class FrameHook {
public:
    // After the clock and the ads events, before the front end's events.
    virtual void on_begin_frame() = 0;
    // At the end of the frame, before the deferred destroys and the pending scene switch.
    virtual void on_end_frame() = 0;

protected:
    ~FrameHook() = default;
};

}  // namespace rt
