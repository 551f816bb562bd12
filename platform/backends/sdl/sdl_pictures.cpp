#include "platform/backends/sdl/sdl_pictures.h"

#include "platform/backends/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/picture_header.h"

namespace rt {

namespace {

// Threads decoding one load's pictures at most: PNG decoding is most of a picture's load.
constexpr unsigned kDecoders = 4;

// The picture in the pixel format renderers take as it is (SDL's software renderer and its
// window surfaces among them), so that the upload is a copy and drawing converts nothing.
SDL_Surface* decode_file(const std::filesystem::path& file) {
    // Left to the renderer, which says why.
    if (picture_size_fault(file)) return nullptr;
    SDL_Surface* decoded = IMG_Load(file.string().c_str());
    if (!decoded || decoded->format->format == SDL_PIXELFORMAT_ARGB8888) return decoded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    return converted;
}

}  // namespace

SdlPictures::SdlPictures() {
    // Once, here, before threads decode: SDL_image's own start is not made for them.
    IMG_Init(IMG_INIT_PNG);
    // SDL keeps one pixel format of a kind for every surface, counted under a lock of its own
    // that ThreadSanitizer cannot see into. The kinds pictures decode to (and are turned into)
    // are made here, before any decoder runs, and held: decoders only ever share a format made
    // ahead of them, and never free one.
    for (Uint32 kind : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB24})
        if (SDL_PixelFormat* f = SDL_AllocFormat(kind)) formats_.push_back(f);
}

SdlPictures::~SdlPictures() {
    for (auto& [texture, e] : pictures_)
        if (e.surface) SDL_FreeSurface(e.surface);
    for (SDL_PixelFormat* f : formats_) SDL_FreeFormat(f);
}

void SdlPictures::decode(const std::vector<Texture*>& textures) {
    std::vector<const Texture*> work;
    {
        std::lock_guard lock(mutex_);
        for (const Texture* t : textures)
            if (pictures_.try_emplace(t).second) work.push_back(t);
    }
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i; (i = next++) < work.size();)
            store(work[i], decode_file(work[i]->file()));
        end_sdl_thread();
    };
    // Threads of its own, whatever thread asks: they end with SDL's state for them freed.
    unsigned helpers =
        std::min<unsigned>({static_cast<unsigned>(work.size()),
                            std::max(1u, std::thread::hardware_concurrency()), kDecoders});
    std::vector<std::thread> threads;
    for (unsigned k = 0; k < helpers; ++k) threads.emplace_back(run);
    for (auto& t : threads) t.join();
}

void SdlPictures::store(const Texture* texture, SDL_Surface* surface) {
    std::lock_guard lock(mutex_);
    Entry& e = pictures_[texture];
    e.done = true;
    if (e.taken) {
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    e.surface = surface;
    if (surface) decoded_.push_back(texture);
}

std::pair<const Texture*, SDL_Surface*> SdlPictures::take_decoded() {
    std::lock_guard lock(mutex_);
    while (!decoded_.empty()) {
        const Texture* t = decoded_.back();
        decoded_.pop_back();
        Entry& e = pictures_[t];
        if (e.taken || !e.surface) continue;
        e.taken = true;
        SDL_Surface* s = e.surface;
        e.surface = nullptr;
        return {t, s};
    }
    return {nullptr, nullptr};
}

bool SdlPictures::has_untaken() {
    std::lock_guard lock(mutex_);
    // Taken ones stay in the list until take_decoded passes them.
    for (const Texture* t : decoded_)
        if (auto it = pictures_.find(t); it != pictures_.end() && it->second.surface) return true;
    return false;
}

SDL_Surface* SdlPictures::take(const Texture& texture) {
    std::lock_guard lock(mutex_);
    Entry& e = pictures_[&texture];
    e.taken = true;
    SDL_Surface* s = e.surface;
    e.surface = nullptr;
    return s;
}

}  // namespace rt
