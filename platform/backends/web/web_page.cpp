/*
 * Connects the page's script with the C++ side of the page. The constructor gives the script this
 * object's address, and the exported functions at the end get it back as their first argument. The
 * browser's loop and escape_page_tick both lead to tick, which measures the time since the tick
 * before; escape_page_step leads to step, which takes the time it is given. Until run has stored a
 * callback, both do nothing.
 */
#include "platform/backends/web/web_page.h"

#include <emscripten.h>

namespace rt {

namespace {

// The page's script keeps the canvas, the events and the drawing (web_page.js).
EM_JS(void, page_attach, (void* page), { EscapeWeb.attach(page); });
EM_JS(void, page_frame, (float* out), { EscapeWeb.frame(out); });
EM_JS(int, page_take_events, (float* out, int max), { return EscapeWeb.takeEvents(out, max); });
EM_JS(void, page_shown, (), { EscapeWeb.shown(); });
EM_JS(void, page_expose, (void* front_end), { EscapeWeb.expose(front_end); });
EM_JS(int, page_stepped, (), { return EscapeWeb.stepped ? 1 : 0; });
EM_JS(int, page_verbose, (),
      { return new URLSearchParams(location.search).has('verbose') ? 1 : 0; });

constexpr int kEventsAtOnce = 64;

void on_animation_frame(void* page) {
    static_cast<WebPage*>(page)->tick();
}

}  // namespace

WebPage::WebPage() {
    page_attach(this);
}

Vec2 WebPage::frame_size() const {
    // Only the last two floats, width and height, are used here.
    float frame[4] = {0, 0, 1, 1};
    page_frame(frame);
    return {frame[2] < 1 ? 1 : frame[2], frame[3] < 1 ? 1 : frame[3]};
}

void WebPage::poll_events(std::vector<InputEvent>& out) {
    out.clear();
    float events[kEventsAtOnce * 3];
    int count = 0;
    // A full batch may have left more behind, so the script is asked again: 130 events arrive as
    // 64, 64 and 2, and exactly 64 cost one more call that returns 0.
    do {
        count = page_take_events(events, kEventsAtOnce);
        for (int i = 0; i < count; ++i) {
            float* e = events + i * 3;
            // The first float is cast straight to the enum, so the script's kind numbers must
            // match the values of InputEvent::Kind.
            out.push_back({static_cast<InputEvent::Kind>(static_cast<int>(e[0])), {e[1], e[2]}});
        }
    } while (count == kEventsAtOnce);
}

bool WebPage::verbose() const {
    return page_verbose() != 0;
}

void WebPage::run(std::function<void(double)> frame) {
    frame_ = std::move(frame);
    last_ms_ = emscripten_get_now();
    if (page_stepped()) return;
    // 0: the browser's animation frames, at the screen's rate.
    emscripten_set_main_loop_arg(on_animation_frame, this, 0, 0);
}

void WebPage::tick() {
    if (!frame_) return;
    double now = emscripten_get_now();
    double dt = (now - last_ms_) / 1000;
    // Set before the callback runs, so that the time the frame itself takes counts towards the
    // next dt.
    last_ms_ = now;
    frame_(dt < 0 ? 0 : dt);
}

void WebPage::step(double dt) {
    if (frame_) frame_(dt);
}

void WebPage::shown() {
    page_shown();
}

void WebPage::expose(void* front_end) {
    page_expose(front_end);
}

}  // namespace rt

// The page's script calls this when the page is hidden or goes away.
extern "C" EMSCRIPTEN_KEEPALIVE void escape_page_tick(void* page) {
    static_cast<rt::WebPage*>(page)->tick();
}

extern "C" EMSCRIPTEN_KEEPALIVE void escape_page_step(void* page, double dt) {
    static_cast<rt::WebPage*>(page)->step(dt);
}
