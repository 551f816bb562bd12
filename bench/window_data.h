#pragma once
// The window benchmarks' game: a data folder with the game's pictures (the first 24 in name
// order, and copies of them under other names, "fresh/"), and scenes of N pictured nodes on one
// canvas, laid out the same way for the game and for the bare SDL2 code beside it.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bench {

// SDL's offscreen video driver, its software renderer with batched draw calls and no vsync,
// and the dummy audio driver: no display, no sound card, the same for the game and bare code.
void use_offscreen_sdl();

// One picture in canvas units (1920 x 1080, origin in the middle, y up).
struct BenchPicture {
    int texture = 0;  // index into the folder's pictures
    float x = 0, y = 0, size = 48, rotation = 0;
    rt::Color tint;
};

// The pictures the scenes use: the first this many PNGs of the game's data, in name order.
inline constexpr std::size_t kPictures = 24;

// N pictures in a grid over the canvas, every texture in turn, some tinted, a few turned.
std::vector<BenchPicture> bench_pictures(int count);

class WindowData {
public:
    // Scenes "a<N>" (the room's pictures) and "b<N>" (the fresh ones) for every N.
    WindowData(const std::string& tag, const std::vector<int>& sizes);
    ~WindowData();
    WindowData(const WindowData&) = delete;
    WindowData& operator=(const WindowData&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // The PNG files scene "a<N>" uses, by texture index.
    const std::vector<std::filesystem::path>& picture_files() const { return files_; }

private:
    std::filesystem::path dir_;
    std::vector<std::filesystem::path> files_;
};

// The game's data folder whose pictures the scenes use: $ESCAPE_BENCH_DATA, else the tree's
// data/ (ESCAPE_DATA_DIR).
std::filesystem::path sample_data_dir();

}  // namespace bench
