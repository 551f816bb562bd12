#pragma once
// Work done in a copy of this process (fork): a game tapped there leaves this one as it was, for
// the price of the pages the copy writes, where starting the game again would read and build its
// whole scene. The copy hands its answer back through a pipe and ends.

#include <functional>
#include <string>

namespace app {

// Runs `work` in a copy and returns what it returned. SolveError with the copy's message when it
// threw, or when the copy ended another way. The game in this process must have no file write in
// flight (Play::flush): the copy has no writer thread; what it writes stays in its memory.
std::string in_copy(const std::function<std::string()>& work);

// write(2) until every byte is written; false when the pipe is gone.
bool write_all(int fd, const std::string& bytes);

}  // namespace app
