/*
 * Indexes the data files below a root folder and hands out one shared object per path and kind.
 * The constructor walks the folder once, files each entry in a map for its kind and refuses links
 * that lead out of the data folder. Lookups then go through find, which checks the path, searches
 * the map and builds the object on first request. A text asset reads its content later still, when
 * first asked for it.
 */
#include "platform/resources.h"

#include <algorithm>
#include <cctype>
#include "platform/data_file.h"
#include "platform/data_limits.h"
#include "platform/log.h"

namespace rt {

namespace {

// Lower-cases its own copy, so ".PNG" counts as ".png". The lambda takes unsigned char because
// std::tolower is undefined for other negative values.
std::optional<ResourceKind> kind_of(std::string ext) {
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return ResourceKind::texture;
    if (ext == ".wav" || ext == ".ogg") return ResourceKind::audio;
    if (ext == ".json" || ext == ".txt") return ResourceKind::text;
    return std::nullopt;
}

std::unique_ptr<Resource> make(ResourceKind kind, const std::string& path,
                               const std::filesystem::path& file) {
    switch (kind) {
        case ResourceKind::texture:
            return std::make_unique<Texture>(path, file);
        case ResourceKind::audio:
            return std::make_unique<AudioClip>(path, file);
        case ResourceKind::text:
            return std::make_unique<TextAsset>(path, file);
    }
    return nullptr;
}

}  // namespace

Resource::Resource(std::string path, std::filesystem::path file)
    : path_(std::move(path)), file_(std::move(file)) {
    // Works on path_ because the parameter has been moved from. In "mate1/item10" the last slash
    // is at 5, so the name starts at 6; a path without a slash is its own name.
    auto slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

const std::optional<std::string>& TextAsset::text() const {
    if (!loaded_) {
        // Set before the read, so a failed read is remembered as nullopt and not tried again.
        loaded_ = true;
        text_ = read_data_file(file(), limits::kTextAssetBytes, nullptr);
    }
    return text_;
}

Resources::Resources(std::filesystem::path root, Log& log) : root_(std::move(root)), log_(log) {
    std::error_code ec;
    if (root_.empty() || !std::filesystem::is_directory(root_, ec)) return;
    // Links may point anywhere in the data folder that holds the resources, never out of it.
    auto data = root_.lexically_normal();
    // "data/Resources/" has an empty last part; dropping it first lets the next step reach "data"
    // instead of stopping at "data/Resources".
    if (data.filename().empty()) data = data.parent_path();
    data = data.has_parent_path() ? data.parent_path() : std::filesystem::path(".");
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto kind = kind_of(it->path().extension().string());
        if (!kind) continue;
        // The walk's paths start with root_: only a link needs resolving (a start of every world).
        auto rel = it->path().lexically_relative(root_);
        if (it->is_symlink(ec) && !resolves_inside(data, it->path())) {
            refuse(rel, "a link to a file outside the data folder");
            continue;
        }
        // "mate1/item10.png" becomes "mate1/item10", with forward slashes on every platform. Only
        // the last extension goes: "a.b.png" gives "a.b".
        std::string key = (rel.parent_path() / rel.stem()).generic_string();
        auto& slot = index_[static_cast<int>(*kind)];
        // Two files that differ only by extension: the first in name order wins, every run.
        auto found = slot.find(key);
        // The walk's order is unspecified, so a later "item10.jpg" replaces an indexed
        // "item10.png", while the reverse leaves the entry alone.
        if (found == slot.end() || it->path() < found->second.file)
            slot[key] = Entry{it->path(), nullptr};
    }
}

Resources::~Resources() = default;

void Resources::refuse(const std::filesystem::path& rel, std::string why) {
    Refusal r{"Resources/" + rel.generic_string(), std::move(why)};
    log_.error(r.file + ": refused, " + r.why);
    refused_.push_back(std::move(r));
}

bool Resources::is_plain_path(std::string_view path) {
    bool bad = path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
               path.find(':') != std::string_view::npos;
    std::size_t start = 0;
    // The "<=" catches a trailing slash: for "a/" start reaches 2, the size, and the empty last
    // part is refused.
    while (!bad && start <= path.size()) {
        auto end = path.find('/', start);
        auto part = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == ".." || part == "." || part.empty()) bad = true;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return !bad;
}

bool Resources::is_valid_path(std::string_view path) const {
    bool bad = !is_plain_path(path);
    if (bad)
        log_.error("resource path \"" + std::string(path) +
                   "\" refused: it must be a relative path inside data/Resources, without \"..\"");
    return !bad;
}

Resource* Resources::find(std::string_view path, ResourceKind kind) {
    if (!is_valid_path(path)) return nullptr;
    auto& slot = index_[static_cast<int>(kind)];
    auto it = slot.find(path);
    if (it == slot.end()) return nullptr;
    // The search above needs no lock because the keys stay fixed; creation does, so that two
    // threads asking at once get the same object. The entry keeps ownership, so the pointer lasts
    // as long as this Resources.
    std::lock_guard lock(objects_);
    if (!it->second.object) it->second.object = make(kind, it->first, it->second.file);
    return it->second.object.get();
}

Texture* Resources::texture(std::string_view path) {
    return static_cast<Texture*>(find(path, ResourceKind::texture));
}
AudioClip* Resources::audio(std::string_view path) {
    return static_cast<AudioClip*>(find(path, ResourceKind::audio));
}
TextAsset* Resources::text(std::string_view path) {
    return static_cast<TextAsset*>(find(path, ResourceKind::text));
}

bool Resources::contains(std::string_view path, ResourceKind kind) const {
    // Unlike find, neither creates an object nor logs a malformed path.
    const auto& slot = index_[static_cast<int>(kind)];
    return slot.find(path) != slot.end();
}

std::vector<std::string> Resources::paths(ResourceKind kind) const {
    std::vector<std::string> out;
    for (auto& [k, v] : index_[static_cast<int>(kind)]) out.push_back(k);
    return out;
}

}  // namespace rt
