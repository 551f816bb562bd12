#pragma once
// Game data under data/Resources, found by path without extension ("mate1/item10", "UI/back").
// The index is built once at start-up; a path outside it finds nothing. The same path always
// yields the same object, so pictures can be compared by identity, also when a background scene
// load asks for it on another thread.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Log;

class Resource {
public:
    Resource(std::string path, std::filesystem::path file);
    virtual ~Resource() = default;
    // The resource path as scene files give it: "mate1/item10".
    const std::string& path() const { return path_; }
    // The file name without folder and extension: "item10".
    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::string path_;
    std::string name_;
    std::filesystem::path file_;
};

class Texture : public Resource {
public:
    using Resource::Resource;
    // Pixel size, filled in by a front end that decodes pictures; 0 when headless.
    int width = 0;
    int height = 0;
};

class AudioClip : public Resource {
public:
    using Resource::Resource;
};

class TextAsset : public Resource {
public:
    using Resource::Resource;
    // The whole file, read on first use; nullopt when it cannot be read (or is not a regular
    // file, or is larger than limits::kTextAssetBytes).
    const std::optional<std::string>& text() const;

private:
    mutable bool loaded_ = false;
    mutable std::optional<std::string> text_;
};

enum class ResourceKind { texture, audio, text };

// Decodes pictures ahead of their first draw, on the thread of a scene load that found them; a
// front end that draws supplies one. The same texture may come again, from another load.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    virtual void decode(const std::vector<Texture*>& textures) = 0;
};

class Resources {
public:
    // An empty or missing root gives an empty index.
    Resources(std::filesystem::path root, Log& log);
    ~Resources();

    Texture* texture(std::string_view path);
    AudioClip* audio(std::string_view path);
    TextAsset* text(std::string_view path);
    bool contains(std::string_view path, ResourceKind kind) const;
    const std::filesystem::path& root() const { return root_; }
    // Every indexed path of a kind, sorted.
    std::vector<std::string> paths(ResourceKind kind) const;

    // Files found but not indexed, each told in an error line when the index was built.
    struct Refusal {
        std::string file;  // "Resources/mate1/item10.png"
        std::string why;
    };
    const std::vector<Refusal>& refused() const { return refused_; }

    // A path that could leave the folder (absolute, "..", backslash) is refused with an error
    // line; it is never looked up.
    bool is_valid_path(std::string_view path) const;
    // The same check, silent: for callers that report the path themselves.
    static bool is_plain_path(std::string_view path);

private:
    struct Entry {
        std::filesystem::path file;
        std::unique_ptr<Resource> object;
    };
    Resource* find(std::string_view path, ResourceKind kind);
    void refuse(const std::filesystem::path& rel, std::string why);

    std::filesystem::path root_;
    Log& log_;
    // The index's paths never change after the constructor; the objects are made under the lock.
    std::map<std::string, Entry, std::less<>> index_[3];
    std::mutex objects_;
    std::vector<Refusal> refused_;
};

}  // namespace rt
