#include "app/escape_run/session.h"

#include <cstdio>

#include "platform/node.h"

namespace app {

void Command::error(const std::string& what) const {
    throw RunError("script line " + std::to_string(line) + ": " + what);
}

Session::Session(RunOptions options, std::function<void(rt::Registry&)> extra_classes)
    : options_(std::move(options)), extra_classes_(std::move(extra_classes)) {}

Session::~Session() = default;

void Session::start() {
    HostOptions ho;
    ho.data_dir = options_.data_dir;
    ho.save_dir = options_.save_dir;
    ho.scene = options_.scene;
    ho.headless = true;
    ho.load_seconds = options_.load_seconds;
    ho.log_echo = stderr;
    ho.verbose = options_.verbose;
    ho.extra_classes = extra_classes_;
    host_ = std::make_unique<GameHost>(std::move(ho));
    std::string error;
    if (!host_->start(&error)) throw RunError(error);
    since_start = {};
    world().add_observer(rt::entry_listener(
        [this](const std::string& label) { since_start.entries_run.insert(label); }));
    // Creation and first-activation calls have run before the first command.
    frame();
}

int Session::run() {
    std::string error;
    if (!reader_.open(options_.script, &error)) throw RunError(error);
    start();
    std::string line;
    int number = 0;
    while (reader_.next(line, number)) {
        Command c;
        c.line = number;
        c.source = line;
        std::vector<Token> tokens;
        if (!tokenize(line, tokens, &error)) c.error(error);
        if (tokens.empty()) continue;
        c.name = tokens.front().text;
        c.args.assign(tokens.begin() + 1, tokens.end());
        execute(c);
    }
    std::fflush(stdout);
    host_.reset();
    return failures_ > 0 ? 1 : 0;
}

void Session::execute(const Command& c) {
    if (c.name == "restart") {
        if (!c.args.empty()) c.error("usage: restart");
        restart();
    } else if (c.name == "expect") {
        run_expect(*this, c);
    } else {
        run_command(*this, c);
    }
}

void Session::frame(const std::function<void(rt::World&)>& events) {
    host_->frame(options_.dt, events);
}

rt::Node* Session::resolve(const std::string& target) const {
    // The # is cut off for the lookup by id. A lone "#" has no id behind it and is looked up as a
    // path.
    if (target.size() > 1 && target.front() == '#')
        return host_->world().find_by_id(std::string_view(target).substr(1));
    return host_->world().find_node(target);
}

void Session::fail(int line, const std::string& expected, const std::string& found) {
    ++failures_;
    std::printf("FAIL line %d: expected %s, found %s\n", line, expected.c_str(), found.c_str());
}

void Session::restart() {
    // Only what is on disk survives: the writer is flushed, then the game goes as a kill ends
    // it (no quit, no last save), and a new world starts on the same folder. What the game kept
    // is the old world's and goes with it.
    host_->world().flush();
    host_->world().abandon();
    host_.reset();
    start();
}

}  // namespace app
