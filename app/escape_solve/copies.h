#pragma once
// Work done in a copy of this process (fork): a game tapped there leaves this one as it was, for
// the price of the pages the copy writes, where starting the game again would read and build its
// whole scene. The copy hands its answer back through a pipe and ends.

#include <sys/types.h>

#include <functional>
#include <string>

namespace app {

// A copy at work; its answer is taken with finish_copy().
struct RunningCopy {
    pid_t pid = -1;
    int fd = -1;
    std::string answer;
};

// Starts `work` in a copy. The game in this process must run no other thread (Play starts none):
// the copy would find the locks that thread held still held.
RunningCopy start_copy(const std::function<std::string()>& work);
// Reads what the copy has sent so far without waiting; true once it has sent everything.
bool read_copy(RunningCopy& copy);
// Waits for the copy to end and returns its answer. SolveError with the copy's message when it
// threw, or when the copy ended another way.
std::string finish_copy(RunningCopy& copy);
// start_copy, then finish_copy.
std::string in_copy(const std::function<std::string()>& work);

// write(2) until every byte is written; false when the pipe is gone.
bool write_all(int fd, const std::string& bytes);

// The copies that may run at once, shared by the processes made after it: a pipe that holds a
// byte for each copy allowed.
class CopyTokens {
public:
    explicit CopyTokens(int count);
    ~CopyTokens();
    CopyTokens(const CopyTokens&) = delete;
    CopyTokens& operator=(const CopyTokens&) = delete;

    // Takes a token if one is there, without waiting.
    bool take();
    void give_back();
    // Readable when a token may be there.
    int fd() const { return read_; }

private:
    int read_ = -1;
    int write_ = -1;
};

}  // namespace app
