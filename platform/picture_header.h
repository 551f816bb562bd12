#pragma once
// A picture's size as its file's header states it, read before anything is decoded: a header
// may claim far more pixels than the file holds, and decoding allocates for the claim.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rt {

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size in a PNG's or a JPEG's header; nullopt for a file that is neither, or is cut short.
std::optional<PictureSize> read_picture_size(const std::filesystem::path& file);

// Why the picture is not to be decoded (a size past limits::kPictureSide or kPicturePixels, or a
// header that gives none); nullopt when it may be.
std::optional<std::string> picture_size_fault(const std::filesystem::path& file);

}  // namespace rt
