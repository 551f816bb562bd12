// A bare SDL2 program to time the game's start against: it opens a window as the game does,
// loads every PNG under a folder, draws one frame with all of them, writes one byte to a file
// descriptor once that frame is shown, and waits to be told to quit.
//   bare-sdl-start FOLDER FD

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare-sdl-start FOLDER FD\n");
        return 2;
    }
    int fd = std::atoi(argv[2]);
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

    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(argv[1]))
        if (e.path().extension() == ".png") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<SDL_Texture*> textures;
    for (auto& f : files) textures.push_back(IMG_LoadTexture(renderer, f.string().c_str()));

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (std::size_t i = 0; i < textures.size(); ++i) {
        SDL_FRect r{static_cast<float>(i % 6) * 200, static_cast<float>(i / 6) * 170, 180, 150};
        SDL_RenderCopyF(renderer, textures[i], nullptr, &r);
    }
    SDL_RenderPresent(renderer);
    [[maybe_unused]] auto written = ::write(fd, "1", 1);
    ::close(fd);

    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
    }
    for (SDL_Texture* t : textures)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return 0;
}
