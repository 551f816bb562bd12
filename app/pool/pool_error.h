#pragma once

#include <stdexcept>

namespace pool {

// The pool could not do its part (a pipe, a fork, a copy or a worker gone, bytes that do not
// read back), or the work threw in a copy or a worker: then it holds that work's message as is.
class PoolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pool
