/*
 * Turns saved files into the text of `expect` lines that a later start is checked against.
 * expect_script decodes the archive for nodes and parses the preferences for prefs, and both
 * append to the same string. Restored supplies the names and targets that the saved values are
 * matched to. Content that cannot be decoded adds no lines of its own, while the two closing file
 * lines depend only on whether each file is there.
 */
#include "tools/crashloop/verify.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/escape_run/values.h"
#include "persistence/GameInfo.h"
#include "persistence/pref_keys.h"

namespace crashloop {

namespace {

void nodes(std::string& out, const game::GameInfo& g, const Restored& r) {
    const std::vector<std::string> none;
    const auto& disabled = g.buttonEnabled ? *g.buttonEnabled : none;
    for (std::size_t k = 0; k < r.targets.size(); ++k) {
        const std::string target = app::word(r.targets[k]);
        // Saved lists pair with targets by position, so nodes past the end of activeSelf get no
        // expectation.
        if (!g.activeSelf || k >= g.activeSelf->size()) break;
        // The restore shows the level root whatever the archive says.
        bool active = k == 0 || (*g.activeSelf)[k];
        out += "expect " + std::string(active ? "active " : "inactive ") + target + "\n";
        if (r.has_image[k] && g.textureName && k < g.textureName->size()) {
            const std::string& name = (*g.textureName)[k];
            out += "expect texture " + target + " " + (name.empty() ? "-" : app::word(name)) + "\n";
        }
        if (r.has_button[k]) {
            bool off = std::find(disabled.begin(), disabled.end(), r.names[k]) != disabled.end();
            out += "expect " + std::string(off ? "disabled " : "enabled ") + target + "\n";
        }
    }
}

void prefs(std::string& out, const nlohmann::json& stored, const Restored& r,
           const std::set<std::string>& pref_keys) {
    // The union covers keys on either side: with known keys a and b and a stored b of 3, a expects
    // "-" and b expects 3.
    std::set<std::string> keys = pref_keys;
    for (auto& [key, value] : stored.items()) keys.insert(key);
    for (const std::string& key : keys) {
        std::string value = "-";
        if (auto it = stored.find(key); it != stored.end())
            value = it->is_string() ? app::quoted(it->get<std::string>()) : it->dump();
        out += "expect pref " + app::word(key) + " " + value + "\n";
    }
    for (std::size_t i = 0; i < r.props.size(); ++i) {
        auto it = stored.find(game::keys::save(static_cast<int>(i)));
        // A missing or non-integer value counts as 0, which like any number but 1 (bar) and 2
        // (park) gives no parent line.
        int place = it != stored.end() && it->is_number_integer() ? it->get<int>() : 0;
        if (place == 1 || place == 2)
            out += "expect parent " + app::word(r.props[i]) + " " +
                   app::word(place == 1 ? r.bar : r.park) + "\n";
    }
}

}  // namespace

std::string expect_script(const Files& files, const Restored& restored,
                          const std::set<std::string>& pref_keys) {
    std::string out = "# What the saved files say the game must show after a start.\n";
    if (files.archive) {
        game::ArchiveRead read = game::read_archive(*files.archive);
        if (read.status == game::ArchiveRead::Status::record) nodes(out, read.info, restored);
    }
    nlohmann::json stored = nlohmann::json::object();
    // Malformed text parses to a discarded value, not an exception, and then fails is_object.
    // Without a file the empty object stays, so every known key is expected missing.
    if (files.prefs) stored = nlohmann::json::parse(*files.prefs, nullptr, false);
    if (stored.is_object()) prefs(out, stored, restored, pref_keys);
    out += std::string("expect file ") + kArchive + (files.archive ? " present\n" : " missing\n");
    out += std::string("expect file ") + kPrefs + (files.prefs ? " present\n" : " missing\n");
    return out;
}

}  // namespace crashloop
