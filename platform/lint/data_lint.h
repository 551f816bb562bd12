#pragma once
// escape-lint's run over a data folder: game.json and every scene file under scenes/, each loaded
// with every fault it holds reported, then the rules of each class (ClassInfo::lint) on every
// scene that loads.

#include <filesystem>
#include <vector>

#include "platform/lint/lint_context.h"

namespace rt {

class Registry;

// The findings, grouped by file (game.json first), in the order they were found.
std::vector<Finding> lint_data(const std::filesystem::path& data_dir, const Registry& registry);

}  // namespace rt
