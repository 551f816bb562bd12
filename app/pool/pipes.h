#pragma once
// What the copies and the workers share of their pipes; not for the pool's users.

#include <string>
#include <string_view>

namespace pool {

// write(2) until every byte is written; false when the pipe is gone.
bool write_all(int fd, std::string_view bytes);

// `what`, then the text of errno.
std::string reason(const char* what);

// A pipe whose ends are *read and *write; PoolError when none can be made.
void make_pipe(int* read, int* write);

}  // namespace pool
