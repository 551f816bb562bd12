// Reading the archive text: straight from the JSON parser's events, no document is built.

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "persistence/GameInfo.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Reads the record straight from the parser's events, without building a document: members by
// name, others skipped whole, a value of the wrong type stops the parse.
class ArchiveSax : public nlohmann::json_sax<Json> {
public:
    explicit ArchiveSax(GameInfo& info) : info_(info) {}

    // Null is accepted for activeSelf, the string lists and SaveVersion, whose optionals are
    // emptied; for the other known members, and inside a list, it stops the parse.
    bool null() override {
        if (skipping()) return true;
        if (depth_ == 0) {
            // A bare null is not an error here: the flag lets read_archive report it as no record.
            top_null_ = true;
            return true;
        }
        if (in_array_) return fail("holds a null");
        if (member_ == Member::activeSelf) {
            info_.activeSelf.reset();
        } else if (member_ == Member::SaveVersion) {
            info_.SaveVersion.reset();
        } else if (auto* list = strings_member()) {
            list->reset();
        } else {
            return fail("is null");
        }
        return true;
    }
    bool boolean(bool v) override {
        if (skipping()) return true;
        if (depth_ == 0) return top_level();
        if (in_array_) {
            if (member_ != Member::activeSelf) return fail("holds a non-string");
            // The list exists by now, because start_array engaged it before setting off its
            // entries.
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
    // The parser sends non-negative integers here and negative ones to number_integer. A value
    // past INT64_MAX is clamped only to make the call; the false flag has integer() refuse it.
    bool number_unsigned(std::uint64_t v) override {
        return integer(
            v > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(v),
            v <= static_cast<std::uint64_t>(INT64_MAX));
    }
    // Any number written with a fraction or exponent arrives here, so 1.0 is refused even for
    // BundleVersion and OpenNum.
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
        // An unknown member's object is passed over by counting openings and closings:
        // {"x":{"a":[1]}} takes skip_depth_ through 1, 2, 1 and 0.
        if (skipping() || (depth_ == 1 && member_ == Member::other)) return enter_skip();
        if (depth_ == 0) {
            depth_ = 1;
            object_seen_ = true;
            return true;
        }
        return fail("is not of its type");
    }
    bool key(string_t& k) override {
        // Keys inside a skipped value leave member_ alone, so a nested "sound" is not taken for
        // the record's own.
        if (skip_depth_ > 0) return true;
        member_ = member_of(k);
        name_ = k;
        return true;
    }
    bool end_object() override {
        if (skip_depth_ > 0) return leave_skip();
        // No object but the record's own is ever entered without skipping, so this closing brace
        // is the record's.
        depth_ = 0;
        return true;
    }
    bool start_array(std::size_t) override {
        if (skipping() || (depth_ == 1 && member_ == Member::other)) return enter_skip();
        if (depth_ == 0) return top_level();
        if (in_array_) return fail("holds a list");
        in_array_ = true;
        if (member_ == Member::activeSelf) {
            // emplace() starts an empty list, so [] stays distinct from null and a repeated member
            // replaces the earlier list instead of adding to it.
            info_.activeSelf.emplace();
        } else if (auto* list = strings_member()) {
            list->emplace();
        } else {
            return fail("is not of its type");
        }
        return true;
    }
    bool end_array() override {
        if (skip_depth_ > 0) return leave_skip();
        in_array_ = false;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // A reason already set by a handler is more exact and is kept.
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

    // The comparison is exact and case-sensitive: "Sound" gives other, and its value is skipped.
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
    // True in two cases: inside a nested value being passed over, or at a plain value directly
    // under an unknown key. Each value handler asks this first, so unknown members are never
    // checked for type.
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
    // Returning false from a handler makes the parser stop. The message starts with the quoted
    // key, as in "sound" is null.
    bool fail(const char* what) {
        error = "\"" + name_ + "\" " + what;
        return false;
    }
    bool integer(std::int64_t v, bool fits) {
        if (skipping()) return true;
        if (depth_ == 0) return top_level();
        if (in_array_ || (member_ != Member::BundleVersion && member_ != Member::OpenNum))
            return fail("is not of its type");
        // The range is checked before the cast below, which would otherwise change the value:
        // 2147483647 is stored, 2147483648 is refused.
        if (!fits || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return fail("is not a 32-bit integer");
        (member_ == Member::OpenNum ? info_.OpenNum : info_.BundleVersion) =
            static_cast<std::int32_t>(v);
        return true;
    }
    // The string-list member being read, or null for any other.
    std::optional<std::vector<std::string>>* strings_member() {
        switch (member_) {
            case Member::textureName:
                return &info_.textureName;
            case Member::buttonEnabled:
                return &info_.buttonEnabled;
            case Member::buttonabled:
                return &info_.buttonabled;
            default:
                return nullptr;
        }
    }
    // Dereferences the optional, so it may be called only while in_array_ is set, after
    // start_array has engaged the list.
    std::vector<std::string>* string_list() {
        auto* list = strings_member();
        return list ? &**list : nullptr;
    }

    GameInfo& info_;
    // 0 outside the record's object and 1 inside it. Deeper levels occur only in skipped values
    // and are counted by skip_depth_.
    int depth_ = 0;
    int skip_depth_ = 0;
    bool in_array_ = false;
    Member member_ = Member::other;
    std::string name_;
};

}  // namespace

// Parses the text in one pass into r.info. On failure only the error is set, and the status stays
// at the value an ArchiveRead starts with.
ArchiveRead read_archive(std::string_view text) {
    ArchiveRead r;
    // These four characters are all the whitespace JSON has. Blank text would fail the parse, so
    // it is caught first and reported as no record.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        r.status = ArchiveRead::Status::no_record;
        r.error = "it is empty";
        return r;
    }
    ArchiveSax sax(r.info);
    // False both when a handler refused a value and when the text is malformed, including anything
    // but whitespace after the first value.
    bool ok = Json::sax_parse(text.begin(), text.end(), &sax);
    if (!ok) {
        // The handlers wrote into r.info as they went, so members read before the error are
        // dropped here; the caller never gets half a record.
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
