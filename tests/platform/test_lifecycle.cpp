// Lifecycle calls, the order of a frame's stages, execution order, the error boundary, and time.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/components/animation_player.h"
#include "platform/components/button.h"
#include "platform/error.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/scene.h"
#include "platform/sequence.h"
#include "platform/storage/file_writer.h"
#include "platform/world.h"
#include "tests/platform/recorder.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Drives a world frame by frame and compares the calls its behaviours receive, in exact order,
// with an expected list. Recorders, hooks and helper behaviours append to the fixture's one
// journal, and take() empties it, so a comparison covers only what happened since the last take.
// frame() runs a frame in one go, while begin_frame() and end_frame() leave a gap for taps and
// other events. The clock tests count fixed steps instead and read the world's time.
WorldConfig with_fixed_step(double step, const Registry* registry = nullptr) {
    WorldConfig config;
    config.fixed_step = step;
    config.registry = registry;
    return config;
}

// The file's bytes as the disk has them, without a flush.
std::string test_read(const fs::path& file) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, so a missing file shows up as a failed comparison and not as an exception.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text is taken by value because a coroutine copies its parameters into its own frame; a
// reference could dangle by the time the sequence resumes. The recorder is only a pointer, so it
// has to be alive at that moment; the tests start the sequence on that same recorder.
Sequence note_next_frame(Recorder* r, std::string what) {
    co_await next_frame();
    r->note(what);
}

class Lifecycle : public WorldTest {
protected:
    Recorder* record(Node* n) { return n->add_component<Recorder>(journal); }
    // Hands out the entries and leaves an empty list in the same object, so whatever holds a
    // reference to the journal goes on writing to the right place.
    Journal take() { return std::exchange(journal, {}); }

    Journal journal;
};

TEST_F(Lifecycle, CreationAndActivationComeAtOnceFirstActivationInTheNextFrame) {
    Node* a = add_root("A");
    record(a);
    // No frame has run yet: both calls were made while the component was being added.
    EXPECT_EQ(take(), (Journal{"A.create", "A.activate"}));

    // Inactive when added: nothing until it first becomes active in hierarchy.
    Node* b = add_child(*a, "B", false);
    record(b);
    EXPECT_EQ(take(), Journal{});

    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"A.first", "A.frame"}));

    b->set_active(true);
    EXPECT_EQ(take(), (Journal{"B.create", "B.activate"}));
    world().frame(0.02);
    // B.first stands before A.frame although A comes earlier in the tree, because first
    // activations are a stage of their own that is finished before the frame calls begin.
    EXPECT_EQ(take(), (Journal{"B.first", "A.frame", "B.frame"}));
}

// Notes the edges of the frame into the journal, as the scene manager polls and switches there.
class JournalHook : public FrameHook {
public:
    explicit JournalHook(Journal& journal) : journal_(journal) {}
    void on_begin_frame() override { journal_.push_back("hook.begin"); }
    void on_end_frame() override { journal_.push_back("hook.end"); }

private:
    Journal& journal_;
};

TEST_F(Lifecycle, StagesOfAFrameRunInOrder) {
    // The world is replaced before any node is added, so the nodes below belong to the one with
    // the 0.02 s step.
    make_world(with_fixed_step(0.02));
    Node* o = add_root("O");
    Recorder* old = record(o);
    old->note_fixed_steps = true;
    auto* player = o->add_component<AnimationPlayer>();
    AnimationClip clip;
    clip.name = "tick";
    // The event lies at 0.01, inside the 0.05 s frame run below, so that single frame is enough to
    // pass it.
    clip.events.push_back({0.01f, {}});
    clip.events.back().call.append_call(old, [this] { journal.push_back("animation"); });
    player->clips.push_back(std::move(clip));
    auto* button = o->add_component<Button>();
    button->on_click().append_call(old, [this] { journal.push_back("click"); });
    // Started in a frame without time, so that it already takes part in fixed steps.
    world().frame(0);

    // Not started yet: no fixed steps before its first activation.
    record(add_root("N"))->note_fixed_steps = true;
    // Started outside a frame, the sequence waits at next_frame() and resumes in the frame under
    // test, after the frame calls and before the animation.
    old->start_sequence(note_next_frame(old, "sequence"));
    player->play("tick");
    old->request_late_frame();
    JournalHook hook(journal);
    world().set_frame_hook(&hook);
    // Drops what the setup wrote, such as O's first activation and N's creation, so that the list
    // below holds one frame only.
    take();

    // 0.05 s holds two whole steps of 0.02 s with 0.01 s left over, hence O.fixed twice. The tap
    // falls between the two halves of the frame, and its click is noted before the fixed steps
    // because those run in end_frame().
    world().begin_frame(0.05);
    EXPECT_TRUE(world().tap(*button));
    world().end_frame();
    // The hook is a local object and the world has only its address, so it is taken off before it
    // goes out of scope.
    world().set_frame_hook(nullptr);
    // N is recording fixed steps too but has none here: its first activation comes after this
    // frame's fixed steps.
    EXPECT_EQ(take(), (Journal{"hook.begin", "click", "O.fixed", "O.fixed", "N.first", "O.frame",
                               "N.frame", "O.sequence", "animation", "O.late", "hook.end"}));
}

TEST_F(Lifecycle, FrameHookOpensTheFrameAndClosesItBeforeTheDestroys) {
    Node* a = add_root("A");
    Recorder* r = record(a);
    world().frame(0.02);
    take();
    JournalHook hook(journal);
    world().set_frame_hook(&hook);

    // The node asks for its own destroy from inside its frame call. The call still returns
    // normally, and the way out follows only after the hook has closed the frame.
    r->frame_action = [&] { a->destroy(); };
    world().begin_frame(0.02);
    // Marks the gap between the two halves. A.frame comes after it, which shows that begin_frame()
    // makes no frame calls.
    journal.push_back("events");
    world().end_frame();
    EXPECT_EQ(take(), (Journal{"hook.begin", "events", "A.frame", "hook.end", "A.deactivate",
                               "A.destroy"}));

    world().set_frame_hook(nullptr);
    world().frame(0.02);
    EXPECT_EQ(take(), Journal{});
}

TEST_F(Lifecycle, NodeActivatedMidFrameStartsInTheNextFrame) {
    Node* root = add_root("Root");
    Recorder* x = record(add_child(*root, "X"));
    // After X in tree order: it would be reached in the same stage if it were picked up.
    Node* n = add_child(*root, "N", false);
    record(n);
    world().frame(0.02);
    take();

    x->frame_action = [&] {
        // The two marks enclose set_active(), so the journal shows that N's creation and
        // activation run inside that call and not later in the frame.
        journal.push_back("activating");
        n->set_active(true);
        journal.push_back("activated");
    };
    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"X.frame", "activating", "N.create", "N.activate", "activated"}));

    // Without this the action would run again and put its two marks into the next list.
    x->frame_action = nullptr;
    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"N.first", "X.frame", "N.frame"}));
}

TEST_F(Lifecycle, DeactivationAndReactivationFollowTheHierarchy) {
    Node* p = add_root("P");
    record(p);
    Node* c1 = add_child(*p, "C1");
    record(c1);
    Node* c2 = add_child(*c1, "C2");
    record(c2);
    Node* c3 = add_child(*p, "C3", false);
    record(c3);
    world().frame(0.02);
    take();

    // The calls go down the tree, parent before child. C3 has never been active and so has nothing
    // to be told.
    p->set_active(false);
    EXPECT_EQ(take(), (Journal{"P.deactivate", "C1.deactivate", "C2.deactivate"}));
    world().frame(0.02);
    EXPECT_EQ(take(), Journal{});

    // Already inactive in hierarchy: its own flag changes nothing now.
    c2->set_active(false);
    EXPECT_EQ(take(), Journal{});

    p->set_active(true);
    // Only nodes whose own flag is set come back: C2 was switched off meanwhile and C3 has been
    // off from the start. P and C1 are activated again but not created again.
    EXPECT_EQ(take(), (Journal{"P.activate", "C1.activate"}));
    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"P.frame", "C1.frame"}));

    c2->set_active(true);
    c3->set_active(true);
    EXPECT_EQ(take(), (Journal{"C2.activate", "C3.create", "C3.activate"}));
    world().frame(0.02);
    // C3 alone gets a first activation. C2 had its own before the deactivation, and going inactive
    // does not bring it back.
    EXPECT_EQ(take(), (Journal{"C3.first", "P.frame", "C1.frame", "C2.frame", "C3.frame"}));
}

TEST_F(Lifecycle, DeactivatedBeforeItsFirstActivationStartsOnceAfterTheNextActivation) {
    Node* a = add_root("A");
    record(a);
    // A is switched off while its first activation is still waiting. The frame that follows must
    // pass it by without using that call up, so it comes once, in the first of the two later
    // frames.
    a->set_active(false);
    world().frame(0.02);
    a->set_active(true);
    frames(2);
    EXPECT_EQ(take(), (Journal{"A.create", "A.activate", "A.deactivate", "A.activate", "A.first",
                               "A.frame", "A.frame"}));
}

TEST_F(Lifecycle, PauseAndResumeReachActiveBehaviours) {
    record(add_root("A"));
    record(add_root("B", false));
    world().frame(0.02);
    take();

    world().set_paused(true);
    EXPECT_TRUE(world().is_paused());
    // Repeats the state the world is already in. The single A.pause below shows that only a change
    // is passed on; B is inactive and hears of neither change.
    world().set_paused(true);
    EXPECT_EQ(take(), Journal{"A.pause"});
    world().set_paused(false);
    EXPECT_FALSE(world().is_paused());
    EXPECT_EQ(take(), Journal{"A.resume"});
}

// Hands a file to the writer in every late call.
class LateWriter : public Behaviour {
public:
    fs::path file;
    // Goes into the text that is written, so the file's content tells which call's write reached
    // the disk.
    int calls = 0;
    void on_late_frame() override {
        ++calls;
        world_ref().files().write(file, "late " + std::to_string(calls));
    }
};

TEST_F(Lifecycle, LateFrameCallsGoToBehavioursThatAskedAlsoAtPauseAndQuitBeforeTheFlush) {
    Recorder* late = record(add_root("Late"));
    record(add_root("Plain"));
    late->request_late_frame();
    auto* writer = add_root("Writer")->add_component<LateWriter>();
    writer->file = world().save_dir() / "late.txt";
    writer->request_late_frame();
    // Uses up the first activations and the writer's first late call, which is why its count is 2
    // after the next frame.
    world().frame(0.02);
    take();

    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"Late.frame", "Plain.frame", "Late.late"}));
    EXPECT_EQ(writer->calls, 2);

    // Going to the background: what the late calls hand over is on disk at once.
    world().set_paused(true);
    // All pause calls come before the late call, so what a behaviour changes when it is paused can
    // still go into what it writes late.
    EXPECT_EQ(take(), (Journal{"Late.pause", "Plain.pause", "Late.late"}));
    EXPECT_EQ(writer->calls, 3);
    EXPECT_EQ(test_read(writer->file), "late 3");
    world().set_paused(false);
    // Resuming makes no late call, so the writer's count stays at 3 and quitting produces "late
    // 4".
    EXPECT_EQ(take(), (Journal{"Late.resume", "Plain.resume"}));

    world().quit();
    // Quitting makes the late calls without a pause call before them, and the file is on disk when
    // quit() returns.
    EXPECT_EQ(take(), Journal{"Late.late"});
    EXPECT_EQ(test_read(writer->file), "late 4");

    // Not asked for any more: no late calls.
    late->request_late_frame(false);
    world().frame(0.02);
    // Only the recorder withdrew its request; the writer's still stands but writes nothing to the
    // journal.
    EXPECT_EQ(take(), (Journal{"Late.frame", "Plain.frame"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    Node* root = add_root("Root");
    Recorder* x = record(add_child(*root, "X"));
    Node* d = add_child(*root, "D");
    Recorder* db = record(d);
    record(add_child(*d, "DC"));
    record(add_child(*root, "Y"));
    world().frame(0.02);
    take();

    Ref<Node> node_ref = d;
    Ref<Recorder> behaviour_ref = db;
    x->frame_action = [&] {
        // destroy() only marks the node. Straight after it the Ref still reads true and the path
        // still leads to the node, which the next line notes.
        d->destroy();
        journal.push_back(node_ref && world().find_node("/Root/D") ? "D still there" : "D gone");
    };
    // The way out runs in two passes: D and DC are both deactivated before either is destroyed,
    // parent first in each pass.
    world().frame(0.02);
    // Asked for destroy, D and its child get no more per-frame calls, only the way out.
    EXPECT_EQ(take(), (Journal{"X.frame", "D still there", "Y.frame", "D.deactivate",
                               "DC.deactivate", "D.destroy", "DC.destroy"}));

    EXPECT_FALSE(node_ref);
    // An emptied Ref gives null from get() but throws from the arrow, so a forgotten check ends in
    // an Error and not in a read of freed memory.
    EXPECT_EQ(node_ref.get(), nullptr);
    EXPECT_FALSE(behaviour_ref);
    EXPECT_THROW(node_ref->name(), Error);
    EXPECT_THROW(behaviour_ref->label(), Error);
    EXPECT_EQ(world().find_node("/Root/D"), nullptr);

    x->frame_action = nullptr;
    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"X.frame", "Y.frame"}));
}

TEST_F(Lifecycle, NodeWaitingForDestroyGetsNoCalls) {
    Node* d = add_root("D");
    Recorder* r = record(d);
    auto* button = d->add_component<Button>();
    button->on_click().append_call(r, [&] { journal.push_back("clicked"); });
    world().frame(0.02);
    SequenceHandle seq = r->start_sequence(note_next_frame(r, "sequence"));
    take();

    world().begin_frame(0.02);
    // Asked for between the two halves of the frame, so the tap, the pause and the resume below
    // meet a node that is still in the tree but already marked.
    d->destroy();
    EXPECT_FALSE(world().tap(*button));
    world().set_paused(true);
    world().set_paused(false);
    world().end_frame();

    EXPECT_EQ(take(), (Journal{"D.deactivate", "D.destroy"}));
    // The handle can still be asked after its node is gone. The sequence was due to resume in this
    // very frame and was cancelled instead, so its note is missing from the journal.
    EXPECT_EQ(seq.state(), SequenceState::cancelled);
}

// Notes its deletion as "TAG.freed".
class Noted : public Behaviour {
public:
    Noted(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    // The destructor marks the moment the memory goes, which on_destroy cannot show: after a scene
    // switch the two lie in different frames. The tag is the object's own copy, so nothing of the
    // node is needed here.
    ~Noted() override { journal_.push_back(tag_ + ".freed"); }

private:
    Journal& journal_;
    std::string tag_;
};

// A scene of one recorded root named `name`, id "root", with a child.
std::unique_ptr<Scene> scene_of(const std::string& name, Journal& journal) {
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    auto root = std::make_unique<Node>(name);
    root->add_component<Recorder>(journal);
    root->add_component<Noted>(journal, name);
    root->add_child(std::make_unique<Node>("Child"));
    // The Ref is taken before the root is moved into the scene. Moving the unique_ptr leaves the
    // node at its address, so the id still leads to it.
    scene->ids["root"] = Ref<Node>(root.get());
    scene->roots.push_back(std::move(root));
    return scene;
}

// The switch's frame makes only the calls of the way out; the tree it left goes for everyone at
// once (Refs read empty, nothing finds it) and its memory as the next frame begins.
TEST_F(Lifecycle, ASceneLeftIsGoneAtTheSwitchAndFreedAsTheNextFrameBegins) {
    world().switch_scene_now(scene_of("Old", journal));
    world().frame(0.02);
    Node* old_root = world().find_node("/Old");
    ASSERT_NE(old_root, nullptr);
    Ref<Node> old_ref = old_root;
    Ref<Node> old_child = old_root->find("Child");
    Ref<Recorder> old_recorder = old_root->get_component<Recorder>();
    take();

    // Unlike switch_scene_now(), this only leaves a request: Old still gets its frame call, and
    // the switch comes at the end of that frame. New is created, activated and first activated
    // there, but its first frame call waits for the next frame.
    world().switch_scene(scene_of("New", journal));
    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"Old.frame", "Old.deactivate", "Old.destroy", "New.create",
                               "New.activate", "New.first"}));
    EXPECT_FALSE(old_ref);
    EXPECT_FALSE(old_child);
    EXPECT_FALSE(old_recorder);
    EXPECT_THROW(old_ref->name(), Error);
    EXPECT_EQ(world().find_node("/Old"), nullptr);
    // Both scenes use the id "root", so this lookup shows that New's ids have taken the place of
    // Old's.
    EXPECT_EQ(world().find_by_id("root"), world().find_node("/New"));
    EXPECT_EQ(world().roots().size(), 1u);

    // Only the first half of the frame is run, to pin the freeing to its beginning, ahead of New's
    // frame call.
    world().begin_frame(0.02);
    EXPECT_EQ(take(), (Journal{"Old.freed"}));
    world().end_frame();
    EXPECT_EQ(take(), (Journal{"New.frame"}));
    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"New.frame"}));
}

// Notes on its way out whether the node it watches is still there.
class Watcher : public Behaviour {
public:
    explicit Watcher(Journal& journal) : journal_(journal) {}
    Ref<Node> watched;
    void on_destroy() override {
        // Tests the Ref before using it, since an empty one would throw here and the note would be
        // lost.
        journal_.push_back(node()->name() + (watched ? " sees " + watched->name() : " lost it"));
    }

private:
    Journal& journal_;
};

// Every way-out call of a switch sees the whole old tree, its other roots too: it goes for
// everyone once they all ran.
TEST_F(Lifecycle, EveryWayOutCallOfASwitchSeesTheOldTreeWhole) {
    auto scene = std::make_unique<Scene>();
    scene->roots.push_back(std::make_unique<Node>("A"));
    scene->roots.push_back(std::make_unique<Node>("B"));
    // The nodes' addresses are read while the scene is still at hand; they stay valid when the
    // scene is moved into the world.
    Node* a = scene->roots[0].get();
    Node* b = scene->roots[1].get();
    // The two roots watch each other, so whichever is destroyed first, the other would note the
    // loss if the tree went piece by piece.
    a->add_component<Watcher>(journal)->watched = b;
    b->add_component<Watcher>(journal)->watched = a;
    world().switch_scene_now(std::move(scene));
    world().frame(0.02);
    take();
    world().switch_scene(scene_of("New", journal));
    world().frame(0.02);
    Journal j = take();
    // Searched for and not compared as a list, since the order of the two notes does not matter
    // and New's own calls are in the journal too.
    EXPECT_NE(std::find(j.begin(), j.end(), "A sees B"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "B sees A"), j.end());
}

// Another switch in the frame after one, switches at once, and the world's end each free what
// the switch before left: no scene is left behind, none is freed twice.
TEST_F(Lifecycle, ASwitchInTheNextFrameOrTheWorldsEndLeavesNoSceneBehind) {
    world().switch_scene_now(scene_of("A", journal));
    world().switch_scene_now(scene_of("B", journal));
    world().switch_scene_now(scene_of("C", journal));
    // Switched at once twice: the second switch freed the first one's.
    Journal j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "A.freed"), 1);
    // One left scene is held at a time: the switch to C freed A and keeps B until the next frame
    // begins.
    EXPECT_EQ(std::count(j.begin(), j.end(), "B.freed"), 0);
    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"B.freed", "C.first", "C.frame"}));

    world().switch_scene(scene_of("D", journal));
    world().frame(0.02);
    take();
    // D's first frame switches again: C goes as D is left.
    world().switch_scene(scene_of("E", journal));
    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"C.freed", "D.frame", "D.deactivate", "D.destroy", "E.create",
                               "E.activate", "E.first"}));
    // Two scenes are held at this point, D, which was just left, and E, which is live. Both are
    // freed without any deactivate or destroy calls, as the count of two entries below shows.
    destroy_world();
    j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "D.freed"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "E.freed"), 1);
    EXPECT_EQ(j.size(), 2u) << "only the frees, once each";
}

class First : public Recorder {
public:
    using Recorder::Recorder;
    // Lower numbers run first, so this class goes ahead of Middle and Last wherever its node
    // stands in the tree.
    static void describe(ClassInfo<First>& c) { c.order(-10); }
};
class Middle : public Recorder {
public:
    using Recorder::Recorder;
    static void describe(ClassInfo<Middle>& c) { c.order(0); }
};
class Last : public Recorder {
public:
    using Recorder::Recorder;
    static void describe(ClassInfo<Last>& c) { c.order(10); }
};

TEST_F(Lifecycle, ExecutionOrderThenTreeOrderInEveryStage) {
    Registry registry;
    registry.add<First>("First");
    registry.add<Middle>("Middle");
    registry.add<Last>("Last");
    make_world(with_fixed_step(0.02, &registry));

    // Listed against the order numbers; the Middle ones show depth-first tree order.
    auto root = std::make_unique<Node>("Root");
    root->add_child(std::make_unique<Node>("L"))->add_component<Last>(journal, true);
    Node* m1 = root->add_child(std::make_unique<Node>("M1"));
    m1->add_component<Middle>(journal, true);
    m1->add_child(std::make_unique<Node>("M2"))->add_component<Middle>(journal, true);
    root->add_child(std::make_unique<Node>("M3"))->add_component<Middle>(journal, true);
    root->add_child(std::make_unique<Node>("F"))->add_component<First>(journal, true);
    // The tree is built outside the world and added whole, so the creation calls of all five nodes
    // come at one moment and can be sorted. Added one by one, they would run in the order of
    // adding.
    world().add_root(std::move(root));

    EXPECT_EQ(take(),
              (Journal{"F.create", "F.activate", "M1.create", "M1.activate", "M2.create",
                       "M2.activate", "M3.create", "M3.activate", "L.create", "L.activate"}));
    // A frame without time has no fixed steps, but it does make first activations and frame calls.
    // The 0.02 s frame after it then holds exactly one step.
    world().frame(0);
    EXPECT_EQ(take(), (Journal{"F.first", "M1.first", "M2.first", "M3.first", "L.first", "F.frame",
                               "M1.frame", "M2.frame", "M3.frame", "L.frame"}));
    world().frame(0.02);
    EXPECT_EQ(take(), (Journal{"F.fixed", "M1.fixed", "M2.fixed", "M3.fixed", "L.fixed", "F.frame",
                               "M1.frame", "M2.frame", "M3.frame", "L.frame"}));
}

// Throws rt::Error the first time it reaches its stage.
class Thrower : public Behaviour {
public:
    explicit Thrower(std::string stage) : stage_(std::move(stage)) {}
    void on_create() override { fail("on_create"); }
    void on_first_activation() override { fail("on_first_activation"); }
    void on_frame() override { fail("on_frame"); }
    void on_fixed_step() override { fail("on_fixed_step"); }

private:
    void fail(const std::string& stage) {
        if (stage != stage_ || thrown_) return;
        // Set before the throw, so later calls of the same stage pass quietly and the test can
        // expect exactly one line in the log.
        thrown_ = true;
        throw Error("broken in " + stage);
    }
    std::string stage_;
    bool thrown_ = false;
};

TEST_F(Lifecycle, AnErrorInOneCallIsLoggedOnceAndTheNextBehaviourRuns) {
    struct Case {
        std::string stage;
        std::string next_call;  // what the behaviour after the broken one must still get
    };
    const std::vector<Case> cases = {
        {"on_create", "After.create"},
        {"on_first_activation", "After.first"},
        {"on_frame", "After.frame"},
        {"on_fixed_step", "After.fixed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // A new world for each case, so the errors read below come from this case alone.
        make_world(with_fixed_step(0.02));
        journal.clear();
        auto root = std::make_unique<Node>("Root");
        root->add_child(std::make_unique<Node>("Bad"))->add_component<Thrower>(c.stage);
        root->add_child(std::make_unique<Node>("After"))->add_component<Recorder>(journal, true);
        // Bad stands before After and neither has an order number, so the error is thrown first
        // and After's call shows that the stage went on.
        world().add_root(std::move(root));
        // The two frames together reach all four stages: the one without time brings the first
        // activation, and the next one adds a fixed step.
        world().frame(0);
        world().frame(0.02);

        auto lines = errors();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("/Root/Bad"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("Thrower"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("broken in " + c.stage), std::string::npos) << lines[0];
        EXPECT_NE(std::find(journal.begin(), journal.end(), c.next_call), journal.end());
    }
}

class Counter : public Behaviour {
public:
    int fixed_steps = 0;
    void on_fixed_step() override { ++fixed_steps; }
};

class Clock : public WorldTest {};

TEST_F(Clock, FixedStepsFollowScaledTime) {
    struct Case {
        double scale;
        double time;
        int fixed_steps;
    };
    // Ten frames of 0.05 s with a fixed step of 0.02 s.
    const std::vector<Case> cases = {{1.0, 0.5, 25}, {0.5, 0.25, 12}, {2.0, 1.0, 50}};
    // With scale 0.5 a frame adds 0.025 s, so ten make 0.25 s: twelve steps of 0.02 s with 0.01 s
    // left over. With scale 2.0 they make 1.0 s and 50 steps.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        World& w = make_world(with_fixed_step(0.02));
        auto* counter = add_root("Root")->add_component<Counter>();
        // Starts the counter without moving the clock.
        w.frame(0);
        w.time().time_scale = c.scale;
        frames(10, 0.05);

        // The count is compared exactly although ten additions of 0.05 need not give exactly 0.5:
        // a step lost to rounding at the boundary would fail here. The times themselves get a
        // small tolerance.
        EXPECT_EQ(counter->fixed_steps, c.fixed_steps);
        EXPECT_NEAR(w.time().time, c.time, 1e-9);
        EXPECT_NEAR(w.time().delta, 0.05 * c.scale, 1e-12);
        EXPECT_NEAR(w.time().real_time, 0.5, 1e-9);
        EXPECT_NEAR(w.time().real_delta, 0.05, 1e-12);
        // Eleven because the starting frame without time is counted as well.
        EXPECT_EQ(w.time().frame, 11);
    }
}

}  // namespace
}  // namespace rt::test
