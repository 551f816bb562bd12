// A bare SDL2 program to time the game's start against: it opens a window as the game does,
// loads the pictures a FRAME file names ("load FILE" lines), draws one frame of them ("draw FILE
// X Y W H ANGLE FLIP R G B A" lines: pixels, degrees clockwise, a flip flag, a tint), writes one
// byte to a file descriptor once that frame is shown, and waits to be told to quit.
//   bare-sdl-start FD FRAME

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare-sdl-start FD FRAME\n");
        return 2;
    }
    int fd = std::atoi(argv[1]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;

    std::map<std::string, SDL_Texture*> textures;
    std::ifstream frame(argv[2]);
    bool cleared = false;
    for (std::string word, file; frame >> word >> file;) {
        if (word == "load") {
            SDL_Texture* t = IMG_LoadTexture(renderer, file.c_str());
            if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            textures[file] = t;
            continue;
        }
        SDL_FRect r;
        double angle = 0;
        int flip = 0, cr = 0, cg = 0, cb = 0, ca = 0;
        if (!(frame >> r.x >> r.y >> r.w >> r.h >> angle >> flip >> cr >> cg >> cb >> ca)) break;
        if (!cleared) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            cleared = true;
        }
        SDL_Texture* t = textures[file];
        if (!t) continue;
        SDL_SetTextureColorMod(t, static_cast<Uint8>(cr), static_cast<Uint8>(cg),
                               static_cast<Uint8>(cb));
        SDL_SetTextureAlphaMod(t, static_cast<Uint8>(ca));
        SDL_RenderCopyExF(renderer, t, nullptr, &r, angle, nullptr,
                          flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
    [[maybe_unused]] auto written = ::write(fd, "1", 1);
    ::close(fd);

    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
    }
    for (auto& [file, t] : textures)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return 0;
}
