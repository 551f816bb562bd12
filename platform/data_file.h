#pragma once
// Reading a file of the game's data as input that may be hostile: only a regular file (a FIFO or
// a device is never opened for reading), no larger than its kind allows, and JSON without a key
// given twice or nesting past limits::kJsonDepth.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt {

// The bytes of `path`; nullopt with *error set to what is wrong ("cannot be read", "is not a
// regular file", "is larger than ... bytes").
std::optional<std::string> read_data_file(const std::filesystem::path& path,
                                          std::uintmax_t max_bytes, std::string* error);

// The document, or nullopt with *error set to what is wrong: not JSON, a number out of range, a
// key given twice, nesting too deep.
std::optional<nlohmann::json> parse_data_json(std::string_view text, std::string* error);

// `file` (which exists) resolves, through any links, to a place inside `root`.
bool resolves_inside(const std::filesystem::path& root, const std::filesystem::path& file);

}  // namespace rt
