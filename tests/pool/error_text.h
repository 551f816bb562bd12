#pragma once

#include <functional>
#include <string>

#include "app/pool/pool_error.h"

namespace pool_test {

// The message of the PoolError that `f` throws, or "(no error)".
inline std::string error_text(const std::function<void()>& f) {
    try {
        f();
    } catch (const pool::PoolError& e) {
        return e.what();
    }
    return "(no error)";
}

inline bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace pool_test
