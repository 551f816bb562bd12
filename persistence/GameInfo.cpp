#include "persistence/GameInfo.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace game {

namespace {

void put_string(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

void put_strings(std::string& out, const std::optional<std::vector<std::string>>& list) {
    if (!list) {
        out += "null";
        return;
    }
    out.push_back('[');
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i) out.push_back(',');
        put_string(out, (*list)[i]);
    }
    out.push_back(']');
}

using Json = nlohmann::json;

struct Unreadable {
    std::string why;
};

bool read_bool(const Json& j, const char* name) {
    if (!j.is_boolean()) throw Unreadable{std::string("\"") + name + "\" is not true or false"};
    return j.get<bool>();
}

std::int32_t read_int(const Json& j, const char* name) {
    if (!j.is_number_integer() || j.get<long long>() < std::numeric_limits<std::int32_t>::min() ||
        j.get<long long>() > std::numeric_limits<std::int32_t>::max())
        throw Unreadable{std::string("\"") + name + "\" is not a 32-bit integer"};
    return j.get<std::int32_t>();
}

std::optional<std::string> read_opt_string(const Json& j, const char* name) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) throw Unreadable{std::string("\"") + name + "\" is not a string"};
    return j.get<std::string>();
}

std::optional<std::vector<std::string>> read_strings(const Json& j, const char* name) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_array()) throw Unreadable{std::string("\"") + name + "\" is not a list"};
    std::vector<std::string> out;
    out.reserve(j.size());
    for (auto& e : j) {
        if (!e.is_string()) throw Unreadable{std::string("\"") + name + "\" holds a non-string"};
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::optional<std::vector<bool>> read_bools(const Json& j, const char* name) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_array()) throw Unreadable{std::string("\"") + name + "\" is not a list"};
    std::vector<bool> out;
    out.reserve(j.size());
    for (auto& e : j) {
        if (!e.is_boolean()) throw Unreadable{std::string("\"") + name + "\" holds a non-boolean"};
        out.push_back(e.get<bool>());
    }
    return out;
}

}  // namespace

void serialise_into(const GameInfo& info, std::string& out) {
    out.clear();
    std::size_t n = info.activeSelf ? info.activeSelf->size() : 0;
    out.reserve(200 + n * 8);
    out += "{\"sound\":";
    out += info.sound ? "true" : "false";
    out += ",\"activeSelf\":";
    if (!info.activeSelf) {
        out += "null";
    } else {
        out.push_back('[');
        for (std::size_t i = 0; i < info.activeSelf->size(); ++i) {
            if (i) out.push_back(',');
            out += (*info.activeSelf)[i] ? "true" : "false";
        }
        out.push_back(']');
    }
    out += ",\"textureName\":";
    put_strings(out, info.textureName);
    out += ",\"buttonEnabled\":";
    put_strings(out, info.buttonEnabled);
    out += ",\"buttonabled\":";
    put_strings(out, info.buttonabled);
    out += ",\"LevelClear\":";
    out += info.LevelClear ? "true" : "false";
    out += ",\"SaveVersion\":";
    if (info.SaveVersion)
        put_string(out, *info.SaveVersion);
    else
        out += "null";
    out += ",\"BundleVersion\":";
    out += std::to_string(info.BundleVersion);
    out += ",\"OpenNum\":";
    out += std::to_string(info.OpenNum);
    out.push_back('}');
}

std::string serialise(const GameInfo& info) {
    std::string out;
    serialise_into(info, out);
    return out;
}

ArchiveRead read_archive(std::string_view text) {
    ArchiveRead r;
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
        r.status = blank ? ArchiveRead::Status::no_record : ArchiveRead::Status::unreadable;
        r.error = blank ? "it is empty" : "it is not valid JSON";
        return r;
    }
    if (doc.is_null()) {
        r.status = ArchiveRead::Status::no_record;
        r.error = "it holds null";
        return r;
    }
    if (!doc.is_object()) {
        r.error = "it is not a JSON object";
        return r;
    }
    try {
        GameInfo& g = r.info;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            if (k == "sound") g.sound = read_bool(v, "sound");
            else if (k == "activeSelf") g.activeSelf = read_bools(v, "activeSelf");
            else if (k == "textureName") g.textureName = read_strings(v, "textureName");
            else if (k == "buttonEnabled") g.buttonEnabled = read_strings(v, "buttonEnabled");
            else if (k == "buttonabled") g.buttonabled = read_strings(v, "buttonabled");
            else if (k == "LevelClear") g.LevelClear = read_bool(v, "LevelClear");
            else if (k == "SaveVersion") g.SaveVersion = read_opt_string(v, "SaveVersion");
            else if (k == "BundleVersion") g.BundleVersion = read_int(v, "BundleVersion");
            else if (k == "OpenNum") g.OpenNum = read_int(v, "OpenNum");
        }
    } catch (const Unreadable& u) {
        r.info = GameInfo{};
        r.error = u.why;
        return r;
    }
    r.status = ArchiveRead::Status::record;
    return r;
}

}  // namespace game
