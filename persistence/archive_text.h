#pragma once
// Pieces of the archive text, written through a pointer into room made beforehand: one pass, no
// growth checks per character. Both the record's serialisation and the level's capture write
// with these, so the two give the same bytes.

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace game {

struct GameInfo;

namespace archive_text {

// The names between the lists, in the order the file holds them.
inline constexpr std::string_view kTextureName = ",\"textureName\":";
inline constexpr std::string_view kButtonEnabled = ",\"buttonEnabled\":";
inline constexpr std::string_view kButtonabled = ",\"buttonabled\":";

inline char* put_raw(char* p, std::string_view s) {
    // An empty view may have no data at all, which memcpy must not be given.
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// 0: written as it is; 1: escaped; 2: the first byte of a non-ASCII sequence.
inline constexpr std::array<unsigned char, 256> kByteClass = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 1;
    t['"'] = 1;
    t['\\'] = 1;
    for (int c = 0x80; c < 0x100; ++c) t[c] = 2;
    return t;
}();

// Writes the rest of a string, from the first byte that is not written as it is.
char* put_escaped_rest(char* p, std::string_view s, std::size_t from);

// Writes a JSON string: quotes, escapes, and U+FFFD for a byte that is not UTF-8.
inline char* put_escaped(char* p, std::string_view s) {
    *p++ = '"';
    std::size_t i = 0;
    // Names are mostly plain ASCII: copy byte by byte until one needs more.
    while (i < s.size() && kByteClass[static_cast<unsigned char>(s[i])] == 0) *p++ = s[i++];
    if (i < s.size()) p = put_escaped_rest(p, s, i);
    *p++ = '"';
    return p;
}
// Room put_escaped may need: every byte escaped as \u00XX, and the quotes.
constexpr std::size_t escaped_bound(std::string_view s) {
    return 6 * s.size() + 2;
}

// {"sound":X,"activeSelf":
char* put_head(char* p, const GameInfo& info);
inline constexpr std::size_t kHeadBound = 32;
// ,"LevelClear":X,"SaveVersion":S,"BundleVersion":N,"OpenNum":N}
char* put_tail(char* p, const GameInfo& info);
std::size_t tail_bound(const GameInfo& info);

// Room kept from use to use: grown, never shrunk.
class Buffer {
public:
    // Returns a pointer with room for `n` more bytes after what is written; commit() says how
    // far it got.
    char* room(std::size_t n) {
        if (bytes_.size() - used_ < n) grow(n);
        return bytes_.data() + used_;
    }
    void commit(char* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }
    // Puts `with` in place of the `n` bytes at `at`.
    void replace(std::size_t at, std::size_t n, std::string_view with) {
        if (with.size() > n) room(with.size() - n);
        char* p = bytes_.data() + at;
        std::memmove(p + with.size(), p + n, used_ - at - n);
        put_raw(p, with);
        used_ = used_ - n + with.size();
    }
    void clear() { used_ = 0; }
    std::string_view view() const { return {bytes_.data(), used_}; }

private:
    void grow(std::size_t n);
    std::vector<char> bytes_;
    std::size_t used_ = 0;
};

}  // namespace archive_text
}  // namespace game
