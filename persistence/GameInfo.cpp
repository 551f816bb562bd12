#include "persistence/GameInfo.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/values/record.h"

namespace game {

void GameInfo::describe(rt::RecordInfo<GameInfo>& r) {
    r.name("GameInfo")
        .field("sound", &GameInfo::sound)
        .field("activeSelf", &GameInfo::activeSelf)
        .field("textureName", &GameInfo::textureName)
        .field("buttonEnabled", &GameInfo::buttonEnabled)
        .field("buttonabled", &GameInfo::buttonabled)
        .field("LevelClear", &GameInfo::LevelClear)
        .field("SaveVersion", &GameInfo::SaveVersion)
        .field("BundleVersion", &GameInfo::BundleVersion)
        .field("OpenNum", &GameInfo::OpenNum);
}

namespace {

// The text is written through a pointer into room for the worst case (every character escaped
// as \u00XX), then cut to length: one pass, no growth checks per token.
std::size_t strings_bound(const std::optional<std::vector<std::string>>& list) {
    if (!list) return 4;
    std::size_t n = 2 + 3 * list->size();
    for (auto& s : *list) n += 6 * s.size();
    return n;
}

char* put_raw(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// Length of the UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
std::size_t utf8_length(std::string_view s, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = at(i);
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    unsigned char hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (c < 0xC2 || c > 0xF4 || i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

// 0: written as it is; 1: escaped; 2: the first byte of a non-ASCII sequence.
constexpr std::array<unsigned char, 256> kByteClass = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 1;
    t['"'] = 1;
    t['\\'] = 1;
    for (int c = 0x80; c < 0x100; ++c) t[c] = 2;
    return t;
}();

char* put_escaped(char* p, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    *p++ = '"';
    std::size_t i = 0;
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
    *p++ = '"';
    return p;
}

char* put_list(char* p, const std::optional<std::vector<std::string>>& list) {
    if (!list) return put_raw(p, "null");
    *p++ = '[';
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i) *p++ = ',';
        p = put_escaped(p, (*list)[i]);
    }
    *p++ = ']';
    return p;
}

}  // namespace

std::string_view serialise_to(const GameInfo& info, std::vector<char>& scratch) {
    const std::string ints = std::to_string(info.BundleVersion) + std::to_string(info.OpenNum);
    std::size_t size = 160 + ints.size();
    if (info.activeSelf) {
        size += 2 + 6 * info.activeSelf->size();
    }
    size += strings_bound(info.textureName) + strings_bound(info.buttonEnabled) +
            strings_bound(info.buttonabled) +
            (info.SaveVersion ? 6 * info.SaveVersion->size() + 2 : 4);
    // Grown, never shrunk: a click's save fills room it already has.
    if (scratch.size() < size) scratch.resize(std::max(size, 2 * scratch.size()));
    char* const start = scratch.data();
    char* p = start;
    p = put_raw(
        p, info.sound ? "{\"sound\":true,\"activeSelf\":" : "{\"sound\":false,\"activeSelf\":");
    if (!info.activeSelf) {
        p = put_raw(p, "null");
    } else {
        *p++ = '[';
        bool first = true;
        for (bool b : *info.activeSelf) {
            if (!first) *p++ = ',';
            first = false;
            p = b ? put_raw(p, "true") : put_raw(p, "false");
        }
        *p++ = ']';
    }
    p = put_raw(p, ",\"textureName\":");
    p = put_list(p, info.textureName);
    p = put_raw(p, ",\"buttonEnabled\":");
    p = put_list(p, info.buttonEnabled);
    p = put_raw(p, ",\"buttonabled\":");
    p = put_list(p, info.buttonabled);
    p = put_raw(p, info.LevelClear ? ",\"LevelClear\":true,\"SaveVersion\":"
                                   : ",\"LevelClear\":false,\"SaveVersion\":");
    p = info.SaveVersion ? put_escaped(p, *info.SaveVersion) : put_raw(p, "null");
    p = put_raw(p, ",\"BundleVersion\":");
    p = put_raw(p, std::to_string(info.BundleVersion));
    p = put_raw(p, ",\"OpenNum\":");
    p = put_raw(p, std::to_string(info.OpenNum));
    *p++ = '}';
    return {start, static_cast<std::size_t>(p - start)};
}

void serialise_into(const GameInfo& info, std::string& out) {
    std::vector<char> scratch;
    out.assign(serialise_to(info, scratch));
}

std::string serialise(const GameInfo& info) {
    std::string out;
    serialise_into(info, out);
    return out;
}

}  // namespace game
