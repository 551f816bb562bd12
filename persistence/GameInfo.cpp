#include "persistence/GameInfo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::json;

// Reads the record straight from the parser's events, without building a document: members by
// name, others skipped whole, a value of the wrong type stops the parse.
class ArchiveSax : public nlohmann::json_sax<Json> {
public:
    explicit ArchiveSax(GameInfo& info) : info_(info) {}

    bool null() override {
        if (skipping()) return true;
        if (depth_ == 0) {
            top_null_ = true;
            return true;
        }
        if (in_array_) return fail("holds a null");
        switch (member_) {
            case Member::activeSelf:
                info_.activeSelf.reset();
                return true;
            case Member::textureName:
                info_.textureName.reset();
                return true;
            case Member::buttonEnabled:
                info_.buttonEnabled.reset();
                return true;
            case Member::buttonabled:
                info_.buttonabled.reset();
                return true;
            case Member::SaveVersion:
                info_.SaveVersion.reset();
                return true;
            default:
                return fail("is null");
        }
    }
    bool boolean(bool v) override {
        if (skipping()) return true;
        if (depth_ == 0) return top_level();
        if (in_array_) {
            if (member_ != Member::activeSelf) return fail("holds a non-string");
            info_.activeSelf->push_back(v);
            return true;
        }
        if (member_ == Member::sound)
            info_.sound = v;
        else if (member_ == Member::LevelClear)
            info_.LevelClear = v;
        else
            return fail("is not of its type");
        return true;
    }
    bool number_integer(std::int64_t v) override { return integer(v, true); }
    bool number_unsigned(std::uint64_t v) override {
        return integer(
            v > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(v),
            v <= static_cast<std::uint64_t>(INT64_MAX));
    }
    bool number_float(double, const std::string&) override {
        if (skipping()) return true;
        if (depth_ == 0) return top_level();
        return fail("is not of its type");
    }
    bool string(std::string& v) override {
        if (skipping()) return true;
        if (depth_ == 0) return top_level();
        if (in_array_) {
            std::vector<std::string>* list = string_list();
            if (!list) return fail("holds a string");
            list->push_back(std::move(v));
            return true;
        }
        if (member_ != Member::SaveVersion) return fail("is not of its type");
        info_.SaveVersion = std::move(v);
        return true;
    }
    bool binary(binary_t&) override { return fail("is not of its type"); }
    bool start_object(std::size_t) override {
        if (skipping() || (depth_ == 1 && member_ == Member::other)) return enter_skip();
        if (depth_ == 0) {
            depth_ = 1;
            object_seen_ = true;
            return true;
        }
        return fail("is not of its type");
    }
    bool key(string_t& k) override {
        if (skip_depth_ > 0) return true;
        member_ = member_of(k);
        name_ = k;
        return true;
    }
    bool end_object() override {
        if (skip_depth_ > 0) return leave_skip();
        depth_ = 0;
        return true;
    }
    bool start_array(std::size_t) override {
        if (skipping() || (depth_ == 1 && member_ == Member::other)) return enter_skip();
        if (depth_ == 0) return top_level();
        if (in_array_) return fail("holds a list");
        in_array_ = true;
        switch (member_) {
            case Member::activeSelf:
                info_.activeSelf.emplace();
                return true;
            case Member::textureName:
                info_.textureName.emplace();
                return true;
            case Member::buttonEnabled:
                info_.buttonEnabled.emplace();
                return true;
            case Member::buttonabled:
                info_.buttonabled.emplace();
                return true;
            default:
                return fail("is not of its type");
        }
    }
    bool end_array() override {
        if (skip_depth_ > 0) return leave_skip();
        in_array_ = false;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        if (error.empty()) error = "it is not valid JSON";
        return false;
    }

    std::string error;
    bool top_null_ = false;
    bool object_seen_ = false;

private:
    enum class Member {
        sound,
        activeSelf,
        textureName,
        buttonEnabled,
        buttonabled,
        LevelClear,
        SaveVersion,
        BundleVersion,
        OpenNum,
        other
    };

    static Member member_of(const std::string& k) {
        static const std::pair<const char*, Member> names[] = {
            {"sound", Member::sound},
            {"activeSelf", Member::activeSelf},
            {"textureName", Member::textureName},
            {"buttonEnabled", Member::buttonEnabled},
            {"buttonabled", Member::buttonabled},
            {"LevelClear", Member::LevelClear},
            {"SaveVersion", Member::SaveVersion},
            {"BundleVersion", Member::BundleVersion},
            {"OpenNum", Member::OpenNum}};
        for (auto& [n, m] : names)
            if (k == n) return m;
        return Member::other;
    }
    bool skipping() const {
        return skip_depth_ > 0 || (depth_ == 1 && member_ == Member::other && !in_array_);
    }
    bool enter_skip() {
        ++skip_depth_;
        return true;
    }
    bool leave_skip() {
        --skip_depth_;
        return true;
    }
    bool top_level() {
        error = "it is not a JSON object";
        return false;
    }
    bool fail(const char* what) {
        error = "\"" + name_ + "\" " + what;
        return false;
    }
    bool integer(std::int64_t v, bool fits) {
        if (skipping()) return true;
        if (depth_ == 0) return top_level();
        if (in_array_ || (member_ != Member::BundleVersion && member_ != Member::OpenNum))
            return fail("is not of its type");
        if (!fits || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return fail("is not a 32-bit integer");
        (member_ == Member::OpenNum ? info_.OpenNum : info_.BundleVersion) =
            static_cast<std::int32_t>(v);
        return true;
    }
    std::vector<std::string>* string_list() {
        switch (member_) {
            case Member::textureName:
                return &*info_.textureName;
            case Member::buttonEnabled:
                return &*info_.buttonEnabled;
            case Member::buttonabled:
                return &*info_.buttonabled;
            default:
                return nullptr;
        }
    }

    GameInfo& info_;
    int depth_ = 0;
    int skip_depth_ = 0;
    bool in_array_ = false;
    Member member_ = Member::other;
    std::string name_;
};

}  // namespace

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

ArchiveRead read_archive(std::string_view text) {
    ArchiveRead r;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        r.status = ArchiveRead::Status::no_record;
        r.error = "it is empty";
        return r;
    }
    ArchiveSax sax(r.info);
    bool ok = Json::sax_parse(text.begin(), text.end(), &sax);
    if (!ok) {
        r.info = GameInfo{};
        r.error = sax.error.empty() ? "it is not valid JSON" : sax.error;
        return r;
    }
    if (sax.top_null_) {
        r.status = ArchiveRead::Status::no_record;
        r.error = "it holds null";
        return r;
    }
    r.status = ArchiveRead::Status::record;
    return r;
}

}  // namespace game
