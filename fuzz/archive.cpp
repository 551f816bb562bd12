/*
 * Feeds arbitrary bytes to the reader of the save archive and checks the outcome in several
 * independent ways. archive compares read_archive with reference, a second reader built on a
 * general JSON parser, sends an accepted record through the writer and back, and restores it onto
 * a small level in a headless world. It then builds a record out of the same bytes, so the writer
 * is exercised even when the input is no archive. An expectation that fails throws Broken through
 * check, with the offending text or status in most messages.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "fuzz/entries.h"
#include "game/register_game.h"
#include "persistence/GameInfo.h"
#include "platform/backends/headless/headless_backends.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/file_writer.h"
#include "platform/world.h"

namespace fuzz {

namespace {

using game::ArchiveRead;
using game::GameInfo;
namespace fs = std::filesystem;
using Json = nlohmann::json;

void check(bool holds, const std::string& what) {
    if (!holds) throw Broken(what);
}

bool valid_utf8(const std::string& s) {
    // dump throws a type_error on a string that is not valid UTF-8, so the JSON library itself is
    // the judge.
    try {
        (void)Json(s).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

// The archive's reading rules written out plainly over a parsed document: any JSON object,
// members by name, others ignored, missing ones at their defaults; null or nothing is no record;
// a member of the wrong type makes the whole text unreadable.
ArchiveRead reference(std::string_view text) {
    ArchiveRead r;
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    // Blank text does not parse either, so it has to be told apart from malformed text before the
    // discarded test below.
    bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
    if (blank || (!doc.is_discarded() && doc.is_null())) {
        r.status = ArchiveRead::Status::no_record;
        return r;
    }
    // r is returned as constructed, which is how this function says unreadable.
    if (doc.is_discarded() || !doc.is_object()) return r;
    GameInfo& g = r.info;
    auto strings = [](const Json& v, std::optional<std::vector<std::string>>& out) {
        // null leaves the list absent, while an empty array makes it present and empty; the
        // comparison with the game's reader keeps the two apart.
        if (v.is_null()) return out.reset(), true;
        if (!v.is_array()) return false;
        out.emplace();
        for (auto& e : v) {
            if (!e.is_string()) return false;
            out->push_back(e.get<std::string>());
        }
        return true;
    };
    auto int32 = [](const Json& v, std::int32_t& out) {
        // A number written as 1.0 or 1e3 is parsed as floating point and refused, although its
        // value is whole.
        if (!v.is_number_integer()) return false;
        // Unsigned values get their own test, because reading a very large one as signed could
        // wrap: 18446744073709551615 would turn into -1 and pass the range check.
        if (v.is_number_unsigned()
                ? v.get<std::uint64_t>() > INT32_MAX
                : v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX)
            return false;
        out = v.get<std::int32_t>();
        return true;
    };
    bool ok = true;
    for (auto& [key, v] : doc.items()) {
        // The comma expression stores the value and then yields true, so a stored false is not
        // mistaken for a failure. The type test stands first because get throws on another type.
        if (key == "sound")
            ok = ok && v.is_boolean() && ((g.sound = v.get<bool>()), true);
        else if (key == "LevelClear")
            ok = ok && v.is_boolean() && ((g.LevelClear = v.get<bool>()), true);
        else if (key == "textureName")
            ok = ok && strings(v, g.textureName);
        else if (key == "buttonEnabled")
            ok = ok && strings(v, g.buttonEnabled);
        else if (key == "buttonabled")
            ok = ok && strings(v, g.buttonabled);
        else if (key == "BundleVersion")
            ok = ok && int32(v, g.BundleVersion);
        else if (key == "OpenNum")
            ok = ok && int32(v, g.OpenNum);
        else if (key == "SaveVersion") {
            if (v.is_null())
                g.SaveVersion.reset();
            else
                ok = ok && v.is_string() && ((g.SaveVersion = v.get<std::string>()), true);
        } else if (key == "activeSelf") {
            // As with the string lists, null means absent; continue skips the array test that
            // would otherwise reject it.
            if (v.is_null()) {
                g.activeSelf.reset();
                continue;
            }
            ok = ok && v.is_array();
            if (!ok) break;
            g.activeSelf.emplace();
            for (auto& e : v) {
                // Once ok is false it stays false, so the elements after a bad one are not stored.
                ok = ok && e.is_boolean();
                if (ok) g.activeSelf->push_back(e.get<bool>());
            }
        }
        if (!ok) break;
    }
    // A new object rather than r, so that members read before the bad one do not remain: a valid
    // sound followed by a wrong OpenNum must still give default fields.
    if (!ok) return ArchiveRead{};
    r.status = ArchiveRead::Status::record;
    return r;
}

// JSON leaves a repeated member open; the game never writes one, so such texts are not compared.
bool repeats_a_member(std::string_view text) {
    std::set<std::string> seen;
    bool repeated = false;
    Json ignored = Json::parse(
        text.begin(), text.end(),
        [&](int depth, Json::parse_event_t event, Json& parsed) {
            // Depth 1 is the outermost object, so a name used again in a nested object is no
            // repeat: {"a":{"a":1}} passes. The insert stands left of the or, so each such key is
            // recorded even after a repeat was found.
            if (event == Json::parse_event_t::key && depth == 1)
                repeated = !seen.insert(parsed.get<std::string>()).second || repeated;
            return true;
        },
        false);
    (void)ignored;
    return repeated;
}

const char* status_name(ArchiveRead::Status s) {
    switch (s) {
        case ArchiveRead::Status::record:
            return "a record";
        case ArchiveRead::Status::no_record:
            return "no record";
        case ArchiveRead::Status::unreadable:
            return "unreadable";
    }
    return "?";
}

// What the game writes must read back as the same record, byte for byte on a second write.
void round_trip(const GameInfo& g, bool exact) {
    std::string text = game::serialise(g);
    ArchiveRead back = game::read_archive(text);
    check(back.status == ArchiveRead::Status::record,
          "a written record does not read back: " + text);
    Json doc = Json::parse(text, nullptr, false);
    // The nine are the members that reference knows by name; a new archive member needs both a
    // branch there and a higher count here.
    check(doc.is_object() && doc.size() == 9, "a written record is not an object of nine members");
    // JSON text cannot carry strings that are not UTF-8 unchanged, so for those only the status
    // and the shape are checked.
    if (!exact) return;
    check(back.info == g, "a record changed on its way through the file: " + text);
    check(game::serialise(back.info) == text, "a record read back writes other bytes");
}

// A record of any strings, flags and numbers the bytes spell.
GameInfo record_from(std::string_view bytes) {
    // For the three bytes "a,b", textureName is a, b and buttonEnabled is b, a. The low bits of
    // the bytes make activeSelf true, false, false, and the length 3 makes both flags true,
    // BundleVersion -3 and OpenNum 23757.
    GameInfo g;
    // Starts with one empty part, so empty input gives a list of one empty string and "a," gives a
    // trailing empty one.
    std::vector<std::string> parts(1);
    for (char c : bytes) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    g.textureName = parts;
    g.buttonEnabled = std::vector<std::string>(parts.rbegin(), parts.rend());
    // Present but empty, so that the writer has to keep an empty list distinct from an absent one.
    g.buttonabled = std::vector<std::string>{};
    g.activeSelf.emplace();
    for (unsigned char c : bytes) g.activeSelf->push_back(c & 1);
    g.SaveVersion = std::string(bytes);
    g.sound = bytes.size() & 1;
    g.LevelClear = bytes.size() & 2;
    g.BundleVersion = -static_cast<std::int32_t>(bytes.size());
    g.OpenNum = static_cast<std::int32_t>(bytes.size() * 7919);
    return g;
}

// A level root of five nodes, with pictures under mate1/ and UI/.
const char* kLevel = R"({"nodes": [
  {"name": "Level", "components": [{"type": "LevelControl", "Root": "#root"},
                                   {"type": "JsonArchiveControl"}]},
  {"name": "LevelRoot", "id": "root", "components": [{"type": "Image", "texture": "mate1/bg"}],
   "children": [
     {"name": "A", "id": "a", "components": [{"type": "Image", "texture": "mate1/key"},
        {"type": "Button", "onClick": [{"target": "#b", "method": "Node.SetActive", "arg": false}]}]},
     {"name": "B", "id": "b", "children": [
        {"name": "C", "components": [{"type": "Button", "enabled": false}]},
        {"name": "D", "components": [{"type": "Image", "texture": "UI/back"}]}]}]}]})";

// The record restored onto the level: whatever it holds, the game goes on and the next click
// writes a record of the whole tree.
void restore(std::string_view bytes) {
    // The pictures are the same for each input, so they are written once per process and kept
    // apart from the save folder, which is wiped every time.
    static const fs::path dir = [] {
        fs::path d = fs::path(scratch_root()) / "archive-data";
        for (const char* pic : {"mate1/bg", "mate1/key", "UI/back"}) {
            fs::create_directories((d / pic).parent_path());
            std::ofstream(d / (std::string(pic) + ".png")) << "png";
        }
        return d;
    }();
    // The config takes a pointer to the registry, and static storage keeps it alive for longer
    // than any World made here.
    static const rt::Registry registry = [] {
        rt::Registry r;
        game::register_game(r);
        return r;
    }();
    const fs::path save = fs::path(scratch_root()) / "archive-save";
    // Without this, a file saved for the previous input could pass for the result of this one.
    fs::remove_all(save);
    fs::create_directories(save);
    // Binary mode keeps the input bytes as they are, with no newline translation on any platform.
    std::ofstream(save / "ArchiveFile.Json", std::ios::binary) << bytes;
    rt::WorldConfig config;
    config.resources_dir = dir;
    config.save_dir = save;
    config.registry = &registry;
    rt::HeadlessBackends backends;
    rt::World world(backends.fill_in(config));
    world.switch_scene_now(
        rt::build_scene(Json::parse(kLevel), "scenes/level.json", registry, world.resources()));
    // One frame runs with the record in place before the test touches A.
    world.frame(0.02);
    // The record may have hidden or disabled A; the player finds a way to click it.
    rt::Node& a = *world.find_by_id("a");
    a.set_active(true);
    a.component<rt::Button>().set_enabled(true);
    world.begin_frame(0.02);
    world.tap(a.component<rt::Button>());
    world.end_frame();
    // The save may still be waiting in the file writer, so it is read back only after the flush.
    world.flush();
    auto text = world.files().read(save / "ArchiveFile.Json");
    ArchiveRead after = game::read_archive(text ? *text : std::string());
    // Five stands for LevelRoot, A, B, C and D; the outer Level node lies outside Root. A missing
    // file was read as an empty text above, which is no record, and so it fails here too.
    check(after.status == ArchiveRead::Status::record && after.info.activeSelf &&
              after.info.activeSelf->size() == 5,
          "a click after the restore does not write a record of the level: " +
              (text ? *text : std::string("no file")));
}

}  // namespace

void archive(std::string_view bytes) {
    ArchiveRead r = game::read_archive(bytes);
    switch (r.status) {
        case ArchiveRead::Status::record:
            round_trip(r.info, true);
            break;
        case ArchiveRead::Status::no_record:
        case ArchiveRead::Status::unreadable:
            // A refusal has to say why and must leave the info at its defaults, with nothing half
            // read.
            check(!r.error.empty(), "a text without a record gives no reason");
            check(r.info == GameInfo{}, "a text without a record leaves fields set");
            break;
    }
    ArchiveRead want = reference(bytes);
    if (!repeats_a_member(bytes)) {
        check(r.status == want.status, std::string("the text reads as ") + status_name(r.status) +
                                           ", not " + status_name(want.status));
        check(r.info == want.info, "the text reads as " + game::serialise(r.info) + ", not " +
                                       game::serialise(want.info));
    }

    // Comes after the comparison, so a misread text is reported as that and not as a level that
    // failed to save.
    if (r.status == ArchiveRead::Status::record) restore(bytes);

    GameInfo g = record_from(bytes);
    // Decides whether round_trip may demand an exact copy. buttonEnabled needs no test of its own,
    // as it holds the parts of textureName in reverse.
    bool utf8 = valid_utf8(*g.SaveVersion);
    for (auto& s : *g.textureName) utf8 = utf8 && valid_utf8(s);
    round_trip(g, utf8);
}

}  // namespace fuzz
