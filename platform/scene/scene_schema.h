#pragma once
// Makes the JSON Schema (draft-07) of a scene file from the registry: the loader's node format
// and, for each class, its fields with their types, defaults and ranges. An editor that reads
// JSON Schema checks a scene file against it as it is typed.

#include <nlohmann/json.hpp>

namespace rt {

class Registry;

nlohmann::json scene_schema(const Registry& registry);

}  // namespace rt
