#pragma once
// Work done in a copy of this process (fork): the copy starts with all this process holds, and
// whatever the work changes there leaves this one as it was, for the price of the pages the copy
// writes. The copy hands its answer back through a pipe and ends without destructors or exit
// handlers, which belong to this process.
//
// A copy keeps only the thread that made it, and a lock another thread held stays held in it:
// a process that makes copies must run no other thread while it does.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pool {

// The copies that may run at once, shared by the processes made after it (copies, workers): a
// pipe that holds a byte for each copy allowed.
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

// `work` in a copy, waited for; its answer. PoolError with the work's message when it threw in
// the copy, or naming how the copy ended when it ended another way (a signal, an exit).
std::string in_copy(const std::function<std::string()>& work);

// Whether the caller is itself a copy that holds a turn (a token): while it waits, one of its
// copies runs on that turn, and the others as far as the tokens allow. A copy that waited for a
// token it holds itself would wait for ever once every token is so held.
enum class OwnTurn : bool { no, lent };

// work(0) .. work(count - 1), each in a copy, side by side as far as `tokens` allow (null: one
// at a time); their answers in that order. On a PoolError the copies still running are stopped.
std::vector<std::string> in_copies(std::size_t count,
                                   const std::function<std::string(std::size_t)>& work,
                                   CopyTokens* tokens, OwnTurn own = OwnTurn::no);

// The same, each answer handed to `answered(i, bytes)` as soon as its copy ends, in the order
// they end, and kept nowhere else.
void in_copies(std::size_t count, const std::function<std::string(std::size_t)>& work,
               CopyTokens* tokens, const std::function<void(std::size_t, std::string)>& answered,
               OwnTurn own = OwnTurn::no);

}  // namespace pool
