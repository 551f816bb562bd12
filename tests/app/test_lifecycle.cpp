// Window and mobile lifecycle events become pause and resume, once per change of state.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_input.h"

namespace rt::test {
namespace {

// The event starts zeroed, so every field a test does not set, the window id among them, reads as
// 0 when the mapper sees it.
SDL_Event window_event(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event app_event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Joins the kinds in arrival order with single spaces and none in front, so an empty list gives ""
// and a pause followed by a resume gives "pause resume". One string compare then checks kinds,
// order and count together, and a repeated pause would show up as "pause pause".
std::string kinds(const std::vector<InputEvent>& events) {
    std::string out;
    for (auto& e : events) {
        if (!out.empty()) out += " ";
        switch (e.kind) {
            case InputEvent::Kind::press:
                out += "press";
                break;
            case InputEvent::Kind::pause:
                out += "pause";
                break;
            case InputEvent::Kind::resume:
                out += "resume";
                break;
            case InputEvent::Kind::quit:
                out += "quit";
                break;
        }
    }
    return out;
}

// The events are fed one by one in the listed order; `gives` is the text `kinds` must make of
// everything the mapper put out, with "" for nothing at all.
struct LifecycleCase {
    const char* what;
    std::vector<SDL_Event> events;
    const char* gives;
};

// Losing focus and being minimised both mean background, so the pair must yield one pause. Coming
// back needs the focus too: a window restored without it stays paused, which is why that case ends
// at "pause". The mobile events come in will/did pairs and likewise collapse to one event each
// way.
TEST(Lifecycle, BackgroundAndForegroundComeFromWindowAndAppEvents) {
    const LifecycleCase cases[] = {
        {"minimise and restore",
         {window_event(SDL_WINDOWEVENT_FOCUS_LOST), window_event(SDL_WINDOWEVENT_MINIMIZED),
          window_event(SDL_WINDOWEVENT_RESTORED), window_event(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "pause resume"},
        {"focus lost and gained",
         {window_event(SDL_WINDOWEVENT_FOCUS_LOST), window_event(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "pause resume"},
        {"restored but not yet focused",
         {window_event(SDL_WINDOWEVENT_MINIMIZED), window_event(SDL_WINDOWEVENT_FOCUS_LOST),
          window_event(SDL_WINDOWEVENT_RESTORED)},
         "pause"},
        {"mobile background and foreground",
         {app_event(SDL_APP_WILLENTERBACKGROUND), app_event(SDL_APP_DIDENTERBACKGROUND),
          app_event(SDL_APP_WILLENTERFOREGROUND), app_event(SDL_APP_DIDENTERFOREGROUND)},
         "pause resume"},
        {"window moved", {window_event(SDL_WINDOWEVENT_MOVED)}, ""},
        {"closed", {window_event(SDL_WINDOWEVENT_CLOSE)}, "quit"},
        {"terminated", {app_event(SDL_APP_TERMINATING)}, "quit"},
        {"quit", {app_event(SDL_QUIT)}, "quit"},
    };
    for (const auto& c : cases) {
        // Each case gets its own mapper and list. "restored but not yet focused" ends paused, and
        // with that state carried over the next case's pause would be no change and go missing.
        InputMapper mapper;
        std::vector<InputEvent> out;
        for (const auto& e : c.events) mapper.feed(e, out);
        EXPECT_EQ(kinds(out), c.gives) << c.what;
    }
}

}  // namespace
}  // namespace rt::test
