#pragma once
// An escape-run: the game, the script, the failures so far. A restart leaves the game as a kill
// would and starts a new one, in a new world of this process, on what reached the disk.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/escape_run/options.h"
#include "app/escape_run/script.h"
#include "app/host/game_host.h"

namespace app {

// A script or data error: the run stops with exit status 2.
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One line of the script: the command word and its arguments.
struct Command {
    int line = 0;
    std::string source;  // the whole line
    std::string name;
    std::vector<Token> args;

    // "script line N: what"
    [[noreturn]] void error(const std::string& what) const;
    // The argument at i, or a usage error.
    const std::string& arg(std::size_t i) const { return args.at(i).text; }
};

class Session {
public:
    Session(RunOptions options, std::function<void(rt::Registry&)> extra_classes);
    ~Session();

    // 0, 1 or 2.
    int run();

    GameHost& host() { return *host_; }
    rt::World& world() { return host_->world(); }
    double dt() const { return options_.dt; }

    // One frame; `events` runs in its event stage.
    void frame(const std::function<void(rt::World&)>& events = {});
    // "#id" or "/Root/A/B"; nullptr when there is no such node.
    rt::Node* resolve(const std::string& target) const;
    // One FAIL line.
    void fail(int line, const std::string& expected, const std::string& found);
    void restart();

    // What a game started afresh starts again, as a new process would: the read positions in
    // the recorded sounds, links and ads events ("since the previous expect"), and the labels
    // ("Class.Handler") of every list entry that ran since the game started.
    struct SinceStart {
        std::size_t sound_index = 0;
        std::size_t opened_index = 0;
        std::size_t ads_index = 0;
        std::set<std::string> entries_run;
    };
    SinceStart since_start;

private:
    void start();
    void execute(const Command& c);

    RunOptions options_;
    std::function<void(rt::Registry&)> extra_classes_;
    std::unique_ptr<GameHost> host_;
    ScriptReader reader_;
    int failures_ = 0;
};

// The commands other than `expect`, and `expect` itself (commands.cpp, expects.cpp).
void run_command(Session& s, const Command& c);
void run_expect(Session& s, const Command& c);
// The hints (hint_commands.cpp): `hint TIER`, `follow-hints`, `expect hint|hint-tap ...`.
void hint_command(Session& s, const Command& c);
void follow_hints(Session& s, const Command& c);
void expect_hint(Session& s, const Command& c);

// Prints the tree below `top`, or every root when null (dump.cpp).
void dump_tree(rt::World& world, const rt::Node* top, std::FILE* out = stdout);
// Every registered class as JSON.
void describe_classes(const rt::Registry& registry);

}  // namespace app
