#include <cstdio>
#include <string>

#include "app/web/web_app.h"

int main() {
    // The page owns the game for as long as it is open: the browser calls its frames after
    // main has returned, and a closed page takes everything with it.
    auto* game = new app::WebApp();
    std::string error;
    if (!game->start(&error)) {
        std::fprintf(stderr, "escape: %s\n", error.c_str());
        return 2;
    }
    game->run();
    return 0;
}
