/*
 * Writes a GameInfo as JSON text in one pass through a raw pointer. serialise_to first adds up an
 * upper bound of the text's length and makes the buffer at least that large, because the put
 * functions get no end pointer to check against. Each piece written therefore needs its term in
 * that sum. The other two forms wrap serialise_to and copy the result out.
 */
#include "persistence/GameInfo.h"

#include <algorithm>

#include "persistence/archive_text.h"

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

using namespace archive_text;

std::size_t strings_bound(const std::optional<std::vector<std::string>>& list) {
    if (!list) return 4;
    // Two brackets and one comma per string, a comma more than needed.
    std::size_t n = 2 + list->size();
    for (auto& s : *list) n += escaped_bound(s);
    return n;
}

char* put_list(char* p, const std::optional<std::vector<std::string>>& list) {
    // An unset list becomes null, an empty one [].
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
    // Six per flag covers "false" and a comma: 3 flags reserve 20, and [false,false,false] takes
    // 19.
    std::size_t size = kHeadBound + (info.activeSelf ? 2 + 6 * info.activeSelf->size() : 4) +
                       kTextureName.size() + strings_bound(info.textureName) +
                       kButtonEnabled.size() + strings_bound(info.buttonEnabled) +
                       kButtonabled.size() + strings_bound(info.buttonabled) + tail_bound(info);
    // Grown, never shrunk: a save fills room it already has.
    if (scratch.size() < size) scratch.resize(std::max(size, 2 * scratch.size()));
    // Taken after the resize, which may move the buffer.
    char* const start = scratch.data();
    char* p = put_head(start, info);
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
    p = put_raw(p, kTextureName);
    p = put_list(p, info.textureName);
    p = put_raw(p, kButtonEnabled);
    p = put_list(p, info.buttonEnabled);
    p = put_raw(p, kButtonabled);
    p = put_list(p, info.buttonabled);
    p = put_tail(p, info);
    // The view points into scratch, so it holds only until scratch is next written, resized or
    // destroyed.
    return {start, static_cast<std::size_t>(p - start)};
}

void serialise_into(const GameInfo& info, std::string& out) {
    std::vector<char> scratch;
    // assign copies the text while the local scratch still exists.
    out.assign(serialise_to(info, scratch));
}

std::string serialise(const GameInfo& info) {
    std::string out;
    serialise_into(info, out);
    return out;
}

}  // namespace game
