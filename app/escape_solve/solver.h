#pragma once

#include <functional>

namespace rt {
class Registry;
}

namespace app {

// The whole of escape-solve; `extra_classes` adds classes beside the game's (test probes).
int run_solve(int argc, char** argv, const std::function<void(rt::Registry&)>& extra_classes);

}  // namespace app
