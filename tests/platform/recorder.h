#pragma once
// A behaviour that writes every lifecycle call it gets into a shared journal as "Node.call".

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/node.h"

namespace rt::test {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
public:
    explicit Recorder(Journal& journal, bool note_fixed_steps = false)
        : note_fixed_steps(note_fixed_steps), journal_(&journal) {}

    // Runs inside on_frame, after the call is noted.
    std::function<void()> frame_action;
    bool note_fixed_steps;

    void note(const std::string& what) { journal_->push_back(label() + "." + what); }
    std::string label() const { return node() ? node()->name() : std::string("?"); }

    void on_create() override { note("create"); }
    void on_activate() override { note("activate"); }
    void on_first_activation() override { note("first"); }
    void on_frame() override {
        note("frame");
        if (frame_action) frame_action();
    }
    void on_fixed_step() override {
        if (note_fixed_steps) note("fixed");
    }
    void on_pause(bool paused) override { note(paused ? "pause" : "resume"); }
    // Only once asked for (request_late_frame).
    void on_late_frame() override { note("late"); }
    void on_deactivate() override { note("deactivate"); }
    void on_destroy() override { note("destroy"); }

private:
    Journal* journal_;
};

// The entries of `journal` from `from` on.
inline Journal since(const Journal& journal, std::size_t from) {
    return Journal(journal.begin() + static_cast<long>(std::min(from, journal.size())),
                   journal.end());
}

}  // namespace rt::test
