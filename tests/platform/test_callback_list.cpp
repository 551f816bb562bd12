// Click lists and callback lists: entry order, removal, snapshots, skipped targets, bound
// arguments, ignored taps and the error boundary of every entry.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/components/button.h"
#include "platform/error.h"
#include "platform/node.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "tests/platform/recorder.h"
#include "tests/platform/subscriber.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Checks the callback list behind a button's click, and the same kind of list invoked directly.
// Target's methods either write "node.method" to a shared journal or store their argument, so a
// test reads the order of calls from the journal and the bound values from the fields. ClickList
// builds a button and two targets for each test. A test fills the list through clicks(), and tap()
// then runs one frame and returns what that click wrote. The targets keep pointers to the
// fixture's journal and to the button's list, so both must stay in place while clicks run.
class Target : public Behaviour {
public:
    explicit Target(Journal& journal) : journal_(&journal) {}

    void A() { note("A"); }
    void B() { note("B"); }
    void Fail() {
        note("Fail");
        throw Error("broken entry");
    }
    // Removes itself and appends B, in the middle of a click.
    void Swap() {
        // Noted before the list is edited, so the journal shows this call even though its own
        // entry is gone a line later.
        note("Swap");
        list->remove(this, &Target::Swap);
        list->append(this, &Target::B);
    }
    void Int(int v) { int_arg = v; }
    void Float(float v) { float_arg = v; }
    void Bool(bool v) { bool_arg = v; }
    void String(std::string v) { string_arg = std::move(v); }
    void NodeArg(Node* v) {
        // Journaled, unlike the other argument handlers, because a null argument alone would not
        // show that the handler ran.
        note("NodeArg");
        node_arg = v;
    }
    void TextureArg(Texture* v) { texture_arg = v; }

    CallbackList* list = nullptr;
    int int_arg = 0;
    float float_arg = 0;
    bool bool_arg = false;
    std::string string_arg;
    // Starts as a non-null marker that is never dereferenced, so a later null can only have been
    // stored by NodeArg.
    Node* node_arg = reinterpret_cast<Node*>(1);
    Texture* texture_arg = nullptr;

private:
    void note(const std::string& what) { journal_->push_back(node()->name() + "." + what); }
    Journal* journal_;
};

class ClickList : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = add_root("Root");
        button_node = add_child(*root, "Button");
        button = button_node->add_component<Button>();
        t1 = add_child(*root, "T1")->add_component<Target>(journal);
        t2 = add_child(*root, "T2")->add_component<Target>(journal);
        // Swap edits the very list that is calling it, so both targets need its address before a
        // click.
        t1->list = t2->list = &clicks();
        world().frame(0.02);
    }
    CallbackList& clicks() { return button->on_click(); }
    // Taps inside a frame of its own. Clearing first drops lines left by earlier steps, and the
    // exchange leaves the journal empty for the next call. The result of the tap is not checked,
    // so an ignored tap shows up as an empty journal.
    Journal tap() {
        journal.clear();
        world().begin_frame(0.02);
        world().tap(*button);
        world().end_frame();
        return std::exchange(journal, {});
    }

public:
    // Public because the lambdas in IgnoredWhenDisabledOrInactiveInHierarchy reach these members
    // through a plain ClickList&, which C++ does not let a derived test class do with protected
    // ones.
    Journal journal;
    Node* root = nullptr;
    Node* button_node = nullptr;
    Button* button = nullptr;
    Target* t1 = nullptr;
    Target* t2 = nullptr;
};

TEST_F(ClickList, WiredEntriesRunFirstThenAppendedInAppendOrder) {
    clicks().append(t1, &Target::A);
    clicks().add_wired(t2, "Target.B", [this] { t2->B(); });
    clicks().append(t2, &Target::A);
    clicks().append(t1, &Target::B);
    clicks().append(t1, &Target::A);

    // T2.B was added second but is wired, so it comes first. T1.A was appended twice and is kept
    // twice, not merged.
    EXPECT_EQ(tap(), (Journal{"T2.B", "T1.A", "T2.A", "T1.B", "T1.A"}));
    EXPECT_EQ(clicks().count(t1, &Target::A), 2);
}

TEST_F(ClickList, AnEntryToRunLastRunsOnceBehindEntriesAppendedLater) {
    clicks().append(t1, &Target::A);
    clicks().append_last(t2, &Target::B, "Target.B");
    // Again: still one.
    clicks().append_last(t2, &Target::B, "Target.B");
    // Wired after everything else, yet it goes to the front: the order is wired, appended, then
    // last.
    clicks().add_wired(t2, "Target.A", [this] { t2->A(); });
    clicks().append(t1, &Target::B);
    EXPECT_EQ(tap(), (Journal{"T2.A", "T1.A", "T1.B", "T2.B"}));
    EXPECT_EQ(clicks().count(t2, &Target::B), 1);

    // Appended during a click: it waits for the next one, and still runs before the last entry.
    clicks().append(t1, &Target::Swap);
    EXPECT_EQ(tap(), (Journal{"T2.A", "T1.A", "T1.B", "T1.Swap", "T2.B"}));
    // Swap has removed itself and its B stands at the end of the appended entries, so T1.B now
    // runs twice: once from the earlier append and once from Swap.
    EXPECT_EQ(tap(), (Journal{"T2.A", "T1.A", "T1.B", "T1.B", "T2.B"}));

    // A disabled button runs none of it; a copy keeps the wired entries only.
    button->set_enabled(false);
    EXPECT_EQ(tap(), Journal{});
    CallbackList copy = clicks();
    // The one entry copied is the wired T2.A. The three appended ones and the last one stay
    // behind.
    EXPECT_EQ(copy.size(), 1u);
    // An entry set to run last is removed by target and handler like any other.
    clicks().remove(t2, &Target::B);
    button->set_enabled(true);
    EXPECT_EQ(tap(), (Journal{"T2.A", "T1.A", "T1.B", "T1.B"}));
}

TEST_F(ClickList, RemoveDropsEveryAppendedEntryWithThatTargetAndHandler) {
    clicks().add_wired(t1, "Target.A", [this] { t1->A(); });
    clicks().append(t1, &Target::A);
    clicks().append(t1, &Target::B);
    clicks().append(t1, &Target::A);
    clicks().append(t2, &Target::A);
    clicks().append(t1, &Target::Int, 3);

    clicks().remove(t1, &Target::A);
    // Matched by handler alone: the bound 3 need not be given.
    clicks().remove(t1, &Target::Int);
    // Nothing matches: nothing changes.
    clicks().remove(t2, &Target::B);

    // Zero although the wired T1.A is still there and runs below: count, like remove, looks only
    // at entries added by code.
    EXPECT_EQ(clicks().count(t1, &Target::A), 0);
    EXPECT_EQ(tap(), (Journal{"T1.A", "T1.B", "T2.A"}));
    EXPECT_EQ(t1->int_arg, 0);
}

TEST_F(ClickList, AClickRunsTheListAsItStoodWhenItBegan) {
    clicks().append(t1, &Target::Swap);
    clicks().append(t2, &Target::A);

    EXPECT_EQ(tap(), (Journal{"T1.Swap", "T2.A"}));
    // The edits made by Swap show only now: its entry is gone, and B stands behind T2.A.
    EXPECT_EQ(tap(), (Journal{"T2.A", "T1.B"}));
}

TEST_F(ClickList, EntriesWhoseTargetIsDestroyedAreSkipped) {
    clicks().append(t1, &Target::A);
    clicks().append(t2, &Target::A);
    // Its lambda would call through t1, so skipping it by its target is what keeps a destroyed
    // object from being used.
    clicks().add_wired(t1, "Target.B", [this] { t1->B(); });

    // Asked for, not yet done: the target already counts as gone.
    world().begin_frame(0.02);
    t1->node()->destroy();
    journal.clear();
    // The click still counts as taken, though only one of its three entries can run.
    EXPECT_TRUE(world().tap(*button));
    EXPECT_EQ(journal, Journal{"T2.A"});
    world().end_frame();

    // The same holds once the frame has ended and the destruction is done; skipping logs no error.
    EXPECT_EQ(tap(), Journal{"T2.A"});
    EXPECT_TRUE(errors().empty());
}

TEST_F(ClickList, AnErrorInOneEntryIsLoggedOnceAndTheNextRuns) {
    clicks().append(t1, &Target::A);
    clicks().append(t1, &Target::Fail);
    clicks().append(t2, &Target::A);

    EXPECT_EQ(tap(), (Journal{"T1.A", "T1.Fail", "T2.A"}));
    auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/Root/Button: Button.onClick"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("broken entry"), std::string::npos) << lines[0];
}

TEST_F(ClickList, TheWorldsObserverIsToldTheLabelOfEachEntryThatRuns) {
    Subscriber subscriber(world());
    auto told = [&] { return subscriber.of("entry"); };
    clicks().add_wired(t1, "Target.A", [this] { t1->A(); });
    clicks().append(t1, &Target::Fail, "Target.Fail");
    clicks().append(t2, &Target::B, "Target.B");
    // Given no label, so the observer is told an empty one: the subscriber's line is "entry " and
    // of() cuts it down to "".
    clicks().append(t2, &Target::A);

    // A failing entry was run all the same; a skipped one was not.
    EXPECT_EQ(tap(), (Journal{"T1.A", "T1.Fail", "T2.B", "T2.A"}));
    EXPECT_EQ(told(), (std::vector<std::string>{"Target.A", "Target.Fail", "Target.B", ""}));
    subscriber.told.clear();
    world().begin_frame(0.02);
    t1->node()->destroy();
    world().tap(*button);
    world().end_frame();
    EXPECT_EQ(told(), (std::vector<std::string>{"Target.B", ""}));

    // Unsubscribed: the list runs as before, told to nobody.
    world().remove_observer(subscriber);
    EXPECT_EQ(tap(), (Journal{"T2.B", "T2.A"}));
    EXPECT_EQ(told().size(), 2u);
}

TEST_F(ClickList, AButtonOutsideAWorldStillRunsItsWholeList) {
    Node loose("Loose");
    // Hides the fixture's button of the same name; this one belongs to a node that was never added
    // to the world.
    auto* button = loose.add_component<Button>();
    std::vector<std::string> ran;
    // A null target ties the entry to no object, so it runs and is not skipped as destroyed.
    button->on_click().append_call(nullptr, [&] { ran.push_back("first"); });
    button->on_click().append_call(nullptr, [] { throw Error("broken entry"); });
    button->on_click().append_call(nullptr, [&] { ran.push_back("third"); });
    EXPECT_EQ(button->services(), nullptr);
    // With no services behind the button, the throw from the second entry must still be caught
    // inside click().
    EXPECT_TRUE(button->click());
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
}

TEST_F(ClickList, IgnoredWhenDisabledOrInactiveInHierarchy) {
    struct Case {
        const char* name;
        std::function<void(ClickList&)> block;
        std::function<void(ClickList&)> unblock;
    };
    // Each case undoes its own change, since all of them share one world and one list.
    const std::vector<Case> cases = {
        {"disabled", [](ClickList& t) { t.button->set_enabled(false); },
         [](ClickList& t) { t.button->set_enabled(true); }},
        {"node inactive", [](ClickList& t) { t.button_node->set_active(false); },
         [](ClickList& t) { t.button_node->set_active(true); }},
        {"parent inactive", [](ClickList& t) { t.root->set_active(false); },
         [](ClickList& t) { t.root->set_active(true); }},
    };
    clicks().append(t1, &Target::A);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.block(*this);
        journal.clear();
        EXPECT_FALSE(world().tap(*button));
        EXPECT_EQ(journal, Journal{});
        c.unblock(*this);
        EXPECT_TRUE(world().tap(*button));
        // Exactly one line: an ignored tap is dropped, not held back until the button works again.
        EXPECT_EQ(journal, Journal{"T1.A"});
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ClickList, HandlersReceiveTheirBoundArgument) {
    Texture texture("UI/key", "key.png");
    Node* door = add_child(*root, "Door");
    clicks().append(t1, &Target::Int, 7);
    clicks().append(t1, &Target::Float, 2.5f);
    clicks().append(t1, &Target::Bool, true);
    clicks().append(t1, &Target::String, std::string("hello"));
    clicks().append(t1, &Target::NodeArg, door);
    clicks().append(t1, &Target::TextureArg, &texture);

    tap();
    EXPECT_EQ(t1->int_arg, 7);
    // 2.5 is exact in binary, so comparing with == is sound.
    EXPECT_EQ(t1->float_arg, 2.5f);
    EXPECT_TRUE(t1->bool_arg);
    EXPECT_EQ(t1->string_arg, "hello");
    EXPECT_EQ(t1->node_arg, door);
    EXPECT_EQ(t1->texture_arg, &texture);
}

TEST_F(ClickList, ANodeArgumentDestroyedBeforeTheClickArrivesAsNull) {
    Node* door = add_child(*root, "Door");
    clicks().append(t1, &Target::NodeArg, door);
    door->destroy();
    // Lets the frame carry out the destruction, so the click finds the node already gone.
    world().frame(0.02);

    // The handler still runs, with null in place of the node. Only a destroyed target makes the
    // list skip an entry.
    EXPECT_EQ(tap(), Journal{"T1.NodeArg"});
    EXPECT_EQ(t1->node_arg, nullptr);
}

// A global, since a plain function has no target or capture to count in. The test resets it so
// that a repeated run in one process starts from zero.
int free_calls = 0;
void count_free_call() {
    ++free_calls;
}

TEST_F(ClickList, CallbackListsInvokedByCodeFollowTheSameRules) {
    CallbackList list;
    free_calls = 0;
    list.append(&count_free_call);
    list.append(t1, &Target::Fail);
    list.append(t2, &Target::A);
    list.append(&count_free_call);

    // The caller supplies the log and the text that names the source of an error; no button or tap
    // is involved.
    list.invoke(world().log(), "Root/Lamp: Lamp.changed");
    EXPECT_EQ(free_calls, 2);
    EXPECT_EQ(journal, (Journal{"T1.Fail", "T2.A"}));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Root/Lamp: Lamp.changed"), std::string::npos);

    // One call drops both entries of the function, so the second invoke leaves the count at 2.
    list.remove(&count_free_call);
    list.invoke(world().log(), "Root/Lamp: Lamp.changed");
    EXPECT_EQ(free_calls, 2);
}

}  // namespace
}  // namespace rt::test
