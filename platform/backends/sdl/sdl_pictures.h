#pragma once
// Pictures decoded ahead of their first draw: a scene load hands them over on its own thread and
// they are decoded a few at once; the renderer takes each when it first draws it and uploads it
// on the main thread.

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/resources.h"

struct SDL_PixelFormat;
struct SDL_Surface;

namespace rt {

class SdlPictures : public PictureDecoder {
public:
    SdlPictures();
    ~SdlPictures() override;
    SdlPictures(const SdlPictures&) = delete;
    SdlPictures& operator=(const SdlPictures&) = delete;

    // Pictures already decoded or taken are left alone.
    void decode(const std::vector<Texture*>& textures) override;
    // The decoded picture, handed over once (the caller frees it). Null when it is not decoded
    // yet, or cannot be: the caller decodes it itself, and a decode still running is dropped.
    SDL_Surface* take(const Texture& texture);
    // One decoded picture that no one has taken yet, handed over (the caller frees it), the
    // last decoded first; {null, null} when there is none.
    std::pair<const Texture*, SDL_Surface*> take_decoded();
    // Some decoded picture no one has taken yet.
    bool has_untaken();

private:
    struct Entry {
        SDL_Surface* surface = nullptr;
        bool done = false;
        bool taken = false;
    };
    void store(const Texture* texture, SDL_Surface* surface);

    std::mutex mutex_;
    std::map<const Texture*, Entry> pictures_;
    std::vector<SDL_PixelFormat*> formats_;
    // Decoded, perhaps taken since.
    std::vector<const Texture*> decoded_;
};

}  // namespace rt
