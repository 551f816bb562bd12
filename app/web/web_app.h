#pragma once
// The game in a browser's page: the web backends, the game host, and the frame the browser calls
// (events, the runtime's frame, drawing). No threads: everything runs on the page's main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "platform/backends/common/ads_overlay.h"
#include "platform/backends/common/input.h"
#include "platform/backends/web/web_audio.h"
#include "platform/backends/web/web_font.h"
#include "platform/backends/web/web_page.h"
#include "platform/backends/web/web_renderer.h"
#include "platform/backends/web/web_services.h"

namespace app {

class WebApp {
public:
    WebApp();
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Starts the game on the data the page preloaded; false with *error set to one line.
    bool start(std::string* error);
    // Hands the frames to the browser; returns at once.
    void run();

    GameHost& host() { return *host_; }
    const rt::AdsOverlay& overlay() const { return *overlay_; }
    rt::Vec2 frame_size() const { return page_.frame_size(); }
    // What the page's test surface asks for (page_hooks.cpp), kept until the next call.
    std::string answer;

private:
    void frame(double dt);

    rt::WebPage page_;
    // The page's backends, handed to the host; it goes first.
    rt::WebAudio audio_;
    rt::WebBrowser browser_;
    rt::WebNetwork network_;
    rt::WebFilePersistence saves_;
    rt::WebFont font_;
    rt::WebRenderer renderer_{&font_};
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<rt::AdsOverlay> overlay_;
    std::vector<rt::InputEvent> events_;
    bool shown_ = false;
};

}  // namespace app
