/*
 * Writes the parts of the archive's JSON that surround the four lists, and the strings that need
 * more than a plain copy. Each put function writes at the given pointer and returns the position
 * after its last byte. None of them checks for room, so the caller must reserve it first, using
 * kHeadBound, tail_bound or escaped_bound. The lists themselves go between put_head and put_tail.
 */
#include "persistence/archive_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "persistence/GameInfo.h"

namespace game::archive_text {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
std::size_t utf8_length(std::string_view s, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = at(i);
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    unsigned char hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    // Bytes 0x80 to 0xC1 cannot start a sequence. The size test must come before the reads of at(i
    // + 1), which a sequence cut off at the end of the string would take out of range.
    if (c < 0xC2 || c > 0xF4 || i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

char* put_int(char* p, std::int32_t v) {
    // Eleven characters hold the longest value, -2147483648.
    return std::to_chars(p, p + 11, v).ptr;
}

}  // namespace

char* put_escaped_rest(char* p, std::string_view s, std::size_t from) {
    static constexpr char hex[] = "0123456789abcdef";
    std::size_t i = from;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t j = i++;
        if (kByteClass[c] == 0) {
            *p++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0x80) {
            // A byte that is not UTF-8 (a picture's file name can hold any) would make the whole
            // archive unreadable: it is written as U+FFFD instead.
            std::size_t n = utf8_length(s, j);
            // A bad byte becomes three, within the six escaped_bound allows. Since i already
            // stands one past it, reading resumes at the very next byte; a good sequence is copied
            // whole and jumped over.
            p = n ? put_raw(p, s.substr(j, n)) : put_raw(p, "\xEF\xBF\xBD");
            if (n) i = j + n;
            continue;
        }
        *p++ = '\\';
        switch (c) {
            case '"':
                *p++ = '"';
                break;
            case '\\':
                *p++ = '\\';
                break;
            case '\b':
                *p++ = 'b';
                break;
            case '\f':
                *p++ = 'f';
                break;
            case '\n':
                *p++ = 'n';
                break;
            case '\r':
                *p++ = 'r';
                break;
            case '\t':
                *p++ = 't';
                break;
            default:
                p = put_raw(p, "u00");
                *p++ = hex[c >> 4];
                *p++ = hex[c & 15];
        }
    }
    return p;
}

// The longer form, with false, takes 28 bytes, within kHeadBound.
char* put_head(char* p, const GameInfo& info) {
    return put_raw(
        p, info.sound ? "{\"sound\":true,\"activeSelf\":" : "{\"sound\":false,\"activeSelf\":");
}

std::size_t tail_bound(const GameInfo& info) {
    // The fixed text takes at most 85 bytes, with false and two 11-character integers, so 96
    // covers it; the 4 is for null. Lengthening a member name in put_tail means checking this sum
    // again.
    return 96 + (info.SaveVersion ? escaped_bound(*info.SaveVersion) : 4);
}

char* put_tail(char* p, const GameInfo& info) {
    p = put_raw(p, info.LevelClear ? ",\"LevelClear\":true,\"SaveVersion\":"
                                   : ",\"LevelClear\":false,\"SaveVersion\":");
    p = info.SaveVersion ? put_escaped(p, *info.SaveVersion) : put_raw(p, "null");
    p = put_raw(p, ",\"BundleVersion\":");
    p = put_int(p, info.BundleVersion);
    p = put_raw(p, ",\"OpenNum\":");
    p = put_int(p, info.OpenNum);
    *p++ = '}';
    return p;
}

void Buffer::grow(std::size_t n) {
    // At least doubling keeps repeated growth cheap. The resize may move the bytes, so pointers
    // obtained from room() earlier no longer hold.
    bytes_.resize(std::max(used_ + n, 2 * bytes_.size()));
}

}  // namespace game::archive_text
