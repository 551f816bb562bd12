/*
 * Finds a picture's width and height from the leading bytes of a PNG or the segment headers of a
 * JPEG, without decoding pixels. One stream is opened and tried as PNG first, then rewound and
 * tried as JPEG; each helper reads on from where the last read stopped. The limit check builds on
 * that result and turns a missing or too large size into the end of a message.
 */
#include "platform/picture_header.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "platform/data_limits.h"

namespace rt {

namespace {

// Most significant byte first: the bytes 0x01 0x02 give 0x0102, 258. Four bytes at most fit the
// result.
std::uint32_t big_endian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

std::optional<PictureSize> png_size(std::ifstream& in) {
    // Signature (8), then the IHDR chunk: length (4), "IHDR", width (4), height (4).
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P',  'N',  'G',
                                                             0x0d, 0x0a, 0x1a, 0x0a};
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    if (!std::equal(kSignature.begin(), kSignature.end(), h.begin())) return std::nullopt;
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return std::nullopt;
    return PictureSize{big_endian(&h[16], 4), big_endian(&h[20], 4)};
}

std::optional<PictureSize> jpeg_size(std::ifstream& in) {
    unsigned char b[9];
    if (!in.read(reinterpret_cast<char*>(b), 2) || b[0] != 0xff || b[1] != 0xd8)
        return std::nullopt;
    // Segments up to the first start of frame, which gives the size; a few dozen at most in a
    // real file.
    for (int segments = 0; segments < 1000; ++segments) {
        if (!in.read(reinterpret_cast<char*>(b), 4) || b[0] != 0xff) return std::nullopt;
        unsigned marker = b[1];
        std::uint32_t length = big_endian(&b[2], 2);
        // The length counts its own two bytes, already read; below 2, the unsigned length - 2
        // further down would wrap to a huge skip.
        if (length < 2) return std::nullopt;
        // 0xc4, 0xc8 and 0xcc lie in the range but start no frame, so they are skipped like other
        // segments.
        bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Precision (1), height (2), width (2).
            if (!in.read(reinterpret_cast<char*>(b), 5)) return std::nullopt;
            return PictureSize{big_endian(&b[3], 2), big_endian(&b[1], 2)};
        }
        in.seekg(length - 2, std::ios::cur);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> read_picture_size(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    if (auto png = png_size(in)) return png;
    // A file under 24 bytes leaves the stream failed, and reads would keep failing without this.
    in.clear();
    in.seekg(0);
    return jpeg_size(in);
}

std::optional<std::string> picture_size_fault(const std::filesystem::path& file) {
    auto size = read_picture_size(file);
    if (!size) return "gives no size in a PNG or JPEG header: not decoded";
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits.
    auto pixels = static_cast<std::uint64_t>(size->width) * size->height;
    if (size->width > limits::kPictureSide || size->height > limits::kPictureSide ||
        pixels > limits::kPicturePixels)
        return "claims " + std::to_string(size->width) + " x " + std::to_string(size->height) +
               " pixels, more than " + std::to_string(limits::kPictureSide) + " a side or " +
               std::to_string(limits::kPicturePixels) + " in all: not decoded";
    return std::nullopt;
}

}  // namespace rt
