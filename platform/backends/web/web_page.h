#pragma once
// The page the game runs in, as the web front end sees it: the game's frame on the page's
// canvas, the browser's animation frames, and the player's input as the runtime's events. The
// page's script (web_page.js) measures, listens and draws; this is its C++ side.

#include <functional>
#include <vector>

#include "platform/backends/common/input.h"
#include "platform/math.h"

namespace rt {

class WebPage {
public:
    WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // The game's frame in device pixels, at least 1 x 1: the whole page, or a 4:3 band across
    // a page narrower than that (letterboxed).
    Vec2 frame_size() const;
    // The events since the last call: presses and touches in frame pixels (a press in the
    // letterbox bars is none); the page hidden or unfocused pauses, shown and focused resumes.
    void poll_events(std::vector<InputEvent>& out);
    // From now on `frame` runs at each of the browser's animation frames with the seconds since
    // the frame before, and at once when the page is hidden or goes away, before the browser
    // stops the frames. Returns at once: the browser calls back. On a page opened with ?step
    // the frames are only those that step() runs.
    void run(std::function<void(double)> frame);
    // The page was opened with ?verbose: the game's debug lines reach the console too.
    bool verbose() const;
    // The first frame is on screen: the loading bar goes.
    void shown();
    // What the page's test surface hands back to the front end's hooks (page_hooks).
    void expose(void* front_end);

    // One frame now; the browser's frames and the page's urgent calls come here.
    void tick();
    // One frame of `dt` seconds, whatever the clock says: a test's frames on a ?step page.
    void step(double dt);

private:
    std::function<void(double)> frame_;
    double last_ms_ = 0;
};

}  // namespace rt
