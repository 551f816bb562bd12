// Timed sequences: waits in scaled and real time, cancellation by the hierarchy, stopping by
// handle and by name, errors inside a step, and ownership by the node they were started on.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/error.h"
#include "platform/node.h"
#include "platform/sequence.h"
#include "platform/world.h"
#include "tests/platform/recorder.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// A behaviour whose sequences write each step to a journal owned by the fixture. Entries begin
// with the name of this behaviour's node, so steps of several nodes can be told apart in one list.
class Stepper : public Behaviour {
public:
    // Keeps a pointer, so the journal must outlive the behaviour and its waiting sequences.
    explicit Stepper(Journal& journal) : journal_(&journal) {}

    void note(const std::string& what) { journal_->push_back(node()->name() + "." + what); }

    // Both parameters are taken by value because the coroutine's frame then owns them. A reference
    // to a caller's temporary would dangle once the sequence is resumed in a later frame.
    Sequence wait_then_note(WaitAwaiter wait, std::string what) {
        note("start");
        co_await std::move(wait);
        note(what);
    }
    // "1" at once, then "2" and "3" one frame apart.
    Sequence steps(std::string tag = {}) {
        note(tag + "1");
        co_await next_frame();
        note(tag + "2");
        co_await next_frame();
        note(tag + "3");
    }
    Sequence deactivate_own_node() {
        note("before");
        co_await next_frame();
        // This cancels the very sequence that is running. The step still goes on to its next wait,
        // so the following note is written and the one after the wait is not.
        node()->set_active(false);
        note("after set_active");
        co_await next_frame();
        note("never");
    }
    // Sets *freed when its frame goes, wherever it is waiting.
    Sequence wait_forever(bool* freed) {
        // A local of the coroutine, so its destructor runs when the frame is destroyed, even
        // though the body never gets past its wait.
        struct SetOnExit {
            bool* flag;
            ~SetOnExit() { *flag = true; }
        } guard{freed};
        co_await wait_until([] { return false; });
    }
    Sequence fail_in_second_step() {
        note("first step");
        co_await next_frame();
        // Thrown after the first wait, so the error comes up while the world is running a frame
        // and not inside start_sequence.
        throw Error("broken step");
    }

private:
    Journal* journal_;
};

class Sequences : public WorldTest {
protected:
    // Can be called more than once for a node: each call adds another Stepper, and all of them
    // share the fixture's journal.
    Stepper* stepper(Node* n) { return n->add_component<Stepper>(journal); }
    // Returns the entries so far and leaves the journal empty, so each check sees just what was
    // added since the last one.
    Journal take() { return std::exchange(journal, {}); }

    Journal journal;
};

TEST_F(Sequences, RunAtOnceUpToTheFirstWaitThenOneStepAFrame) {
    Stepper* s = stepper(add_root("A"));
    SequenceHandle h = s->start_sequence(s->steps());
    // No frame has passed yet: the first step ran inside start_sequence.
    EXPECT_EQ(take(), Journal{"A.1"});
    EXPECT_TRUE(h.is_running());

    world().frame(0.02);
    EXPECT_EQ(take(), Journal{"A.2"});
    world().frame(0.02);
    EXPECT_EQ(take(), Journal{"A.3"});
    // The last step and the end of the sequence fall in the same frame, since no wait follows the
    // third note.
    EXPECT_EQ(h.state(), SequenceState::done);
    EXPECT_EQ(world().running_sequences(), 0u);
}

TEST_F(Sequences, WaitsEndInTheFrameTheirTimeIsReached) {
    struct Case {
        const char* name;
        double time_scale;
        std::function<WaitAwaiter()> wait;
        int frames;  // of 0.02 s until the sequence resumes
    };
    // A wait of 0.2 s takes 0.2 / 0.02 = 10 frames at full speed. At half speed the scaled clock
    // gains 0.01 s a frame, so the scaled wait takes 20 frames while the real one still takes 10.
    const std::vector<Case> cases = {
        {"scaled", 1.0, [] { return wait_seconds(0.2); }, 10},
        {"scaled at half speed", 0.5, [] { return wait_seconds(0.2); }, 20},
        {"real", 1.0, [] { return wait_real_seconds(0.2); }, 10},
        {"real at half speed", 0.5, [] { return wait_real_seconds(0.2); }, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case gives it a new clock, and the time scale of the case before is
        // gone.
        make_world();
        world().time().time_scale = c.time_scale;
        Stepper* s = stepper(add_root("A"));
        // Started inside a frame, after the clock has moved on.
        frames(3);
        s->start_sequence(s->wait_then_note(c.wait(), "resumed"));
        EXPECT_EQ(take(), Journal{"A.start"});
        int resumed_in = 0;
        // The limit of 30 frames lies above the longest expected wait of 20. If the sequence never
        // resumes, resumed_in stays 0 and the check below fails.
        for (int f = 1; f <= 30 && resumed_in == 0; ++f) {
            world().frame(0.02);
            if (!take().empty()) resumed_in = f;
        }
        EXPECT_EQ(resumed_in, c.frames);
    }
}

TEST_F(Sequences, WaitUntilIsCheckedOnceAFrame) {
    Stepper* s = stepper(add_root("A"));
    bool open = false;
    int checks = 0;
    s->start_sequence(s->wait_then_note(wait_until([&] {
                                            ++checks;
                                            return open;
                                        }),
                                        "opened"));
    frames(3);
    // Three frames give exactly three checks, so starting the sequence does not itself evaluate
    // the condition.
    EXPECT_EQ(checks, 3);
    open = true;
    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"A.start", "A.opened"}));
}

TEST_F(Sequences, CancelledWhenTheParentIsDeactivated) {
    Node* parent = add_root("P");
    Stepper* s = stepper(add_child(*parent, "A"));
    SequenceHandle h = s->start_sequence(s->steps());
    // Drops the note of the first step, so that the later check for an empty journal is about what
    // follows the cancellation.
    take();

    parent->set_active(false);
    EXPECT_EQ(h.state(), SequenceState::cancelled);
    // Activating the parent again must not revive the sequence: cancelled is a final state, and
    // the frames that follow add no notes.
    parent->set_active(true);
    frames(3);
    EXPECT_EQ(take(), Journal{});
    EXPECT_EQ(world().running_sequences(), 0u);
}

TEST_F(Sequences, CancelledWhenTheNodeIsDestroyed) {
    Node* root = add_root("Root");
    Node* a = add_child(*root, "A");
    Stepper* s = stepper(a);
    SequenceHandle h = s->start_sequence(s->steps());
    take();

    a->destroy();
    // Destruction is carried out at the end of a frame, so the state is checked after frames have
    // run and not right after destroy().
    frames(3);
    EXPECT_EQ(h.state(), SequenceState::cancelled);
    EXPECT_EQ(take(), Journal{});
}

TEST_F(Sequences, AStepThatDeactivatesItsNodeCompletes) {
    Node* a = add_root("A");
    Stepper* s = stepper(a);
    SequenceHandle h = s->start_sequence(s->deactivate_own_node());
    frames(3);

    EXPECT_EQ(take(), (Journal{"A.before", "A.after set_active"}));
    EXPECT_EQ(h.state(), SequenceState::cancelled);
    EXPECT_FALSE(a->active_self());
}

TEST_F(Sequences, StoppedByHandleOrByNameOfTheBehaviourThatStartedThem) {
    Node* a = add_root("A");
    Stepper* first = stepper(a);
    Stepper* second = stepper(a);
    // The tags mark whose steps are whose: two sequences share the name "blink" on one behaviour,
    // and a third has that name on another behaviour of the same node.
    SequenceHandle by_handle = first->start_sequence(first->steps("h"));
    SequenceHandle blink1 = first->start_sequence(first->steps("b"), "blink");
    SequenceHandle blink2 = first->start_sequence(first->steps("b"), "blink");
    SequenceHandle other = first->start_sequence(first->steps("o"), "other");
    SequenceHandle blink_of_second = second->start_sequence(second->steps("s"), "blink");
    take();

    first->stop_sequence(by_handle);
    // Stops both of the first behaviour's "blink" sequences at once. The name is looked up per
    // behaviour, not per node, so the second one's goes on.
    first->stop_sequence("blink");
    EXPECT_EQ(by_handle.state(), SequenceState::cancelled);
    EXPECT_EQ(blink1.state(), SequenceState::cancelled);
    EXPECT_EQ(blink2.state(), SequenceState::cancelled);
    EXPECT_TRUE(other.is_running());
    EXPECT_TRUE(blink_of_second.is_running());

    frames(2);
    // Within a frame the survivors run in the order they were started, "o" before "s" both times.
    EXPECT_EQ(take(), (Journal{"A.o2", "A.s2", "A.o3", "A.s3"}));
}

TEST_F(Sequences, AnErrorInAStepEndsThatSequenceOnly) {
    Node* a = add_root("A");
    Stepper* s = stepper(a);
    SequenceHandle broken = s->start_sequence(s->fail_in_second_step(), "broken");
    SequenceHandle fine = s->start_sequence(s->steps());
    frames(2);

    // The first two notes come from starting the sequences. In the next frame the broken one
    // throws before it can note anything, and the other still takes its step in that frame and the
    // one after.
    EXPECT_EQ(take(), (Journal{"A.first step", "A.1", "A.2", "A.3"}));
    EXPECT_FALSE(broken.is_running());
    EXPECT_EQ(fine.state(), SequenceState::done);
    // The error becomes one log line that carries both the node's path and the thrown message.
    auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/A"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("broken step"), std::string::npos) << lines[0];
}

TEST_F(Sequences, OwnedByTheNodeOfTheBehaviourItWasStartedOn) {
    Stepper* caller = stepper(add_root("Caller"));
    Stepper* tool = stepper(add_root("Tool"));
    // The steps are the caller's, the sequence is the tool's.
    SequenceHandle h = tool->start_sequence(caller->steps());
    // The node whose code is running is switched off, but the sequence belongs to the tool's node
    // and goes on. The notes still read "Caller", because they use the name of the caller's node.
    caller->node()->set_active(false);
    EXPECT_TRUE(h.is_running());
    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"Caller.1", "Caller.2"}));

    tool->node()->set_active(false);
    EXPECT_EQ(h.state(), SequenceState::cancelled);
    frames(2);
    EXPECT_EQ(take(), Journal{});
}

TEST_F(Sequences, AWaitingSequenceIsFreedWithTheWorld) {
    Stepper* s = stepper(add_root("A"));
    bool freed = false;
    // The sequence holds a pointer to a local of this test, so the world has to be destroyed while
    // that local still exists.
    SequenceHandle h = s->start_sequence(s->wait_forever(&freed));
    frames(2);
    EXPECT_FALSE(freed);
    // The condition never becomes true, so destroying the world is what frees the frame here.
    destroy_world();
    EXPECT_TRUE(freed);
}

TEST_F(Sequences, StartingOnAnInactiveNodeLogsAnErrorAndCancels) {
    Stepper* s = stepper(add_root("A", false));
    SequenceHandle h = s->start_sequence(s->steps(), "intro");
    EXPECT_EQ(h.state(), SequenceState::cancelled);
    // Not even the first step ran, although on an active node it would have run inside
    // start_sequence.
    EXPECT_EQ(take(), Journal{});
    auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/A"), std::string::npos) << lines[0];
    frames(2);
    EXPECT_EQ(take(), Journal{});
}

}  // namespace
}  // namespace rt::test
