#pragma once
// The JSON Schema (draft-07) of a scene file, generated from the registry: the node format of
// the loader and, for each class, its fields with their types, defaults and ranges. Editors that
// read JSON Schema check a scene file against it as it is typed.

#include <nlohmann/json.hpp>

namespace rt {

class Registry;

nlohmann::json scene_schema(const Registry& registry);

}  // namespace rt
