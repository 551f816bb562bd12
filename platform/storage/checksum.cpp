/*
 * Hashes a byte string to lowercase hex without leading zeros, with the length mixed into the
 * starting value.
 */
#include "platform/storage/checksum.h"

#include <charconv>
#include <cstdint>

namespace rt {

std::string check_of(std::string_view bytes) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h = 1469598103934665603ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w = 0;
        // Going from byte 7 down leaves byte 0 lowest, whatever the machine's own byte order.
        for (int b = 7; b >= 0; --b) w = (w << 8) | static_cast<unsigned char>(bytes[i + b]);
        h = (h ^ w) * kPrime;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    char buf[17];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    return std::string(buf, r.ptr);
}

}  // namespace rt
