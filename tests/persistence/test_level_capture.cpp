// The one-pass capture writes the bytes the record's serialisation gives, and keeps the record's
// lists equal to the tree, click after click.

#include "game_fixture.h"

#include <functional>
#include <random>

#include "persistence/GameInfo.h"
#include "persistence/level_capture.h"
#include "platform/components/image.h"
#include "platform/resources.h"

using testing_game::GameWorld;

namespace {

// Builds a small level root outside the world and offers helpers to change it by name. Walked
// parent first, it reads LevelRoot, Lamp, Box, Lever, Bell, Plain; Lever sits inside the hidden
// Box, so a walk that skipped hidden nodes would show up as a missing entry.
class Capture : public GameWorld {
public:
    void SetUp() override {
        GameWorld::SetUp();
        for (const char* name : {"item10", "item11", "é"})
            resource(std::string("mate1/") + name + ".png");
        start();
        // A picture that did not load would come back null and leave Bell without one, so the
        // non-ASCII case would test nothing; a fatal failure here also keeps the test body from
        // running.
        ASSERT_NE(picture("é"), nullptr);
        owned_ = std::make_unique<rt::Node>("LevelRoot");
        root_ = owned_.get();
        add("Lamp", "item10");
        rt::Node& box = add("Box", "");
        box.set_active(false);
        add("Lever", "item11", true, &box);
        add("Bell", "é", true);
        add("Plain");
    }
    rt::Texture* picture(const std::string& name) {
        return name.empty() ? nullptr : world_->resources().texture("mate1/" + name);
    }
    // An empty texture name adds no Image at all, and a null parent means the level root. The
    // reference is taken from what add_child returns, since the unique_ptr has been moved from by
    // then.
    rt::Node& add(const std::string& name, const std::string& texture = "", bool button = false,
                  rt::Node* parent = nullptr) {
        auto n = std::make_unique<rt::Node>(name);
        if (!texture.empty()) n->add_component<rt::Image>()->set_texture(picture(texture));
        if (button) n->add_component<rt::Button>();
        rt::Node& added = *(parent ? parent : root_)->add_child(std::move(n));
        nodes_[name] = &added;
        return added;
    }
    rt::Node& at(const std::string& name) { return *nodes_.at(name); }

    // The lists as the walk finds them, written out plainly.
    static void expected(const rt::Node& n, game::GameInfo& g) {
        // The lists must already be emplaced. A node is written before its children, so position n
        // in activeSelf and in textureName belongs to the same node.
        g.activeSelf->push_back(n.active_self());
        auto* image = n.get_component<rt::Image>();
        // A node without an Image and one whose Image has no picture both write an empty name;
        // leaving the entry out would shift the later ones.
        g.textureName->push_back(image && image->texture() ? image->texture()->name() : "");
        // Enabled buttons go to buttonabled and disabled ones to buttonEnabled. These lists hold
        // names only for nodes with a Button, so their positions do not match the other two.
        if (auto* b = n.get_component<rt::Button>())
            (b->is_enabled() ? *g.buttonabled : *g.buttonEnabled).push_back(n.name());
        for (auto& c : n.children()) expected(*c, g);
    }

    // The level root; in the world once put there, where captures patch what the world logs.
    void put_in_world() { world_->add_root(std::move(owned_)); }

    // Owns the tree until put_in_world moves it into the world, and is null afterwards. The nodes
    // themselves stay where they are, so root_ and nodes_ remain valid.
    std::unique_ptr<rt::Node> owned_;
    rt::Node* root_ = nullptr;
    // Keyed by the name given to add. Renaming a node leaves its key alone, so at("Bell") still
    // finds it after set_name.
    std::map<std::string, rt::Node*> nodes_;
};

// Outside a world every capture walks the tree; in one, only the first and those after a change
// of the tree's shape or of the record do.
class CaptureClicks : public Capture, public testing::WithParamInterface<bool> {};

TEST_P(CaptureClicks, TextAndRecordFollowTheTreeClickAfterClick) {
    const bool in_world = GetParam();
    if (in_world) put_in_world();
    struct Step {
        const char* what;
        std::function<void(Capture&, game::GameInfo&, game::LevelCapture&)> change;
        bool text_changes;
        bool walks_in_world;
    };
    auto button = [](Capture& t, const char* name) -> rt::Button& {
        return t.at(name).component<rt::Button>();
    };
    // The steps share one capture, one record and one tree, and each starts from what the previous
    // one left, so their order matters to the expected flags.
    const Step steps[] = {
        {"first capture", [](Capture&, game::GameInfo&, game::LevelCapture&) {}, true, true},
        {"nothing changed", [](Capture&, game::GameInfo&, game::LevelCapture&) {}, false, false},
        {"a flag",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) { t.at("Lamp").set_active(false); },
         true, false},
        {"a picture",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) {
             t.at("Lamp").component<rt::Image>().set_texture(t.picture("item11"));
         },
         true, false},
        {"no picture",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) {
             // The Image stays on the node, so Lever's entry turns from item11 to an empty name
             // and keeps its place.
             t.at("Lever").component<rt::Image>().set_texture(nullptr);
         },
         true, false},
        {"a button disabled in a hidden box",
         [&](Capture& t, game::GameInfo&, game::LevelCapture&) {
             // Moves Lever between lists: buttonabled goes from Lever, Bell to Bell alone, and
             // buttonEnabled gains Lever.
             button(t, "Lever").set_enabled(false);
         },
         true, false},
        {"names JSON escapes",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) {
             // Bell's button is enabled, so its name is part of the text; renaming Plain, which
             // has no button, would not show.
             t.at("Bell").set_name("a\"b\\c\n\x01");
         },
         true, false},
        // Both bytes are no UTF-8 and both are written as U+FFFD: the text stays, the record
        // follows the tree.
        {"a name not UTF-8",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) { t.at("Bell").set_name("\xff"); },
         true, false},
        {"another name not UTF-8",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) { t.at("Bell").set_name("\xfe"); },
         false, false},
        {"a node added",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) { t.add("Late", "item10", true); },
         true, true},
        {"the record's own members",
         [](Capture&, game::GameInfo& info, game::LevelCapture&) {
             info.SaveVersion = "3";
             info.OpenNum = -2;
         },
         true, false},
        {"the record replaced by a load",
         [](Capture&, game::GameInfo& info, game::LevelCapture& capture) {
             // The loaded record carries the same SaveVersion and OpenNum as the step before, so
             // once the walk has rebuilt the lists the text is the old one: a walk without a new
             // generation.
             info =
                 game::read_archive(R"({"textureName": ["x"], "SaveVersion": "3", "OpenNum": -2})")
                     .info;
             capture.forget();
         },
         false, true},
    };
    game::LevelCapture capture;
    game::GameInfo info;
    std::uint64_t generation = 0, walks = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*this, info, capture);
        std::string text(capture.capture(*root_, info));
        // Copied after the capture, so the record's own members carry over and only the four lists
        // are worked out independently; emplace empties them first.
        game::GameInfo want = info;
        want.activeSelf.emplace();
        want.textureName.emplace();
        want.buttonEnabled.emplace();
        want.buttonabled.emplace();
        expected(*root_, want);
        EXPECT_EQ(info, want);
        EXPECT_EQ(text, game::serialise(info));
        // Both counters are compared with the previous step's. They start at 0 here, so the first
        // capture has to move both.
        EXPECT_EQ(capture.generation() != generation, step.text_changes);
        generation = capture.generation();
        EXPECT_EQ(capture.walks() != walks, !in_world || step.walks_in_world);
        walks = capture.walks();
    }
}

INSTANTIATE_TEST_SUITE_P(OutsideAndInAWorld, CaptureClicks, testing::Bool());

// Random changes, a few at a time: what the patches make is what a walk of the tree makes.
TEST_F(Capture, PatchesMakeWhatAWalkMakes) {
    // For example, N0 has a button, no picture and hangs under Lamp; N5 has a picture, no button
    // and hangs there too; N12 has a button and sits under the level root.
    for (int i = 0; i < 60; ++i)
        add("N" + std::to_string(i), i % 3 ? "item10" : "", i % 4 == 0,
            i % 5 ? nullptr : &at("Lamp"));
    put_in_world();
    std::vector<rt::Node*> nodes;
    // Holds 65 nodes, the five from SetUp and these 60. The level root was not made by add, so it
    // is never picked.
    for (auto& [name, n] : nodes_) nodes.push_back(n);
    // Five names for 65 nodes: buttons come to share names, so a name alone does not tell which
    // entry to patch.
    const char* names[] = {"a", "é", "q\"", "\xff", "long name of a lever in a drawer"};
    const char* pictures[] = {"", "item10", "item11", "é"};
    // The fixed seed makes a failing round come back the same on the next run.
    std::mt19937 random(20250101);
    game::LevelCapture capture;
    game::GameInfo info;
    info.SaveVersion = "1";
    std::uint64_t walks = 0, patched = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Mostly a few changes; now and then more than a capture patches, or a moved node.
        int changes = round % 37 == 0 ? 12 : static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c) {
            rt::Node* n = nodes[random() % nodes.size()];
            // The fifth choice, moving a node, can come up only in rounds divisible by 53. Choices
            // 1 and 2 do nothing on a node without the component.
            switch (random() % (round % 53 == 0 ? 5 : 4)) {
                case 0:
                    n->set_active(!n->active_self());
                    break;
                case 1:
                    if (auto* image = n->get_component<rt::Image>())
                        image->set_texture(picture(pictures[random() % 4]));
                    break;
                case 2:
                    if (auto* b = n->get_component<rt::Button>()) b->set_enabled(!b->is_enabled());
                    break;
                case 3:
                    n->set_name(names[random() % 5]);
                    break;
                default:
                    // Moving Lamp, or a node above it, under Lamp would close a loop in the tree.
                    if (n != &at("Lamp") && !n->is_ancestor_of(&at("Lamp")))
                        n->set_parent(&at("Lamp"), false);
            }
        }
        std::uint64_t before = capture.walks();
        std::string text(capture.capture(*root_, info));
        (capture.walks() == before ? patched : walks) += 1;
        // A new capture has nothing to patch from, so it walks; its record needs the same
        // SaveVersion or the texts would differ.
        game::LevelCapture fresh;
        game::GameInfo want;
        want.SaveVersion = "1";
        EXPECT_EQ(text, fresh.capture(*root_, want));
        EXPECT_EQ(info, want);
    }
    // Both ways were taken.
    EXPECT_GT(walks, 1u);
    // Of the 400 rounds, 11 make twelve changes and 8 may move a node, with round 0 in both
    // groups. That leaves 382 with at most three changes and no move.
    EXPECT_GT(patched, 300u);
}

// What the world tells is noted up to a bound: past it, and for a change of the tree's shape even
// outside the level root, the next capture walks.
TEST_F(Capture, PatchesUpToTheChangesItNotes) {
    put_in_world();
    rt::Node* outside = world_->add_root(std::make_unique<rt::Node>("Outside"));
    struct Case {
        const char* what;
        std::size_t flips;  // of the lamp's flag
        bool reshape_outside;
        bool walks;
    };
    const std::size_t most = game::LevelCapture::kMostNoted;
    const Case cases[] = {
        {"one change", 1, false, false},
        {"as many changes as are noted", most, false, false},
        {"one more", most + 1, false, true},
        {"a node added outside the level root", 1, true, true},
    };
    game::LevelCapture capture;
    game::GameInfo info;
    // This first capture walks, so the cases below start from a capture that is already following
    // the world.
    capture.capture(*root_, info);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint64_t walks = capture.walks();
        // The flips all hit one node, and an even number of them ends where it began. The bound
        // therefore counts changes as they come, not nodes that differ.
        for (std::size_t i = 0; i < c.flips; ++i) at("Lamp").set_active(!at("Lamp").active_self());
        if (c.reshape_outside) outside->add_child(std::make_unique<rt::Node>("Late"));
        std::string text(capture.capture(*root_, info));
        EXPECT_EQ(capture.walks() != walks, c.walks);
        game::LevelCapture fresh;
        game::GameInfo want;
        EXPECT_EQ(text, fresh.capture(*root_, want));
        EXPECT_EQ(info, want);
    }
}

// A capture subscribes to the world of the root it walked while it lives; a copy (a cloned
// archive behaviour's) starts afresh and walks.
TEST_F(Capture, FollowsTheWorldOfItsRootWhileItLives) {
    put_in_world();
    const rt::WorldObservers& observers = world_->observers();
    const std::size_t before = observers.size();
    game::GameInfo info;
    {
        game::LevelCapture capture;
        // Constructing a capture subscribes to nothing; the first capture call does, and the
        // second adds no further subscription.
        EXPECT_EQ(observers.size(), before);
        capture.capture(*root_, info);
        capture.capture(*root_, info);
        EXPECT_EQ(observers.size(), before + 1);
        game::LevelCapture copy(capture);
        EXPECT_EQ(observers.size(), before + 1);
        game::GameInfo other;
        copy.capture(*root_, other);
        // The copy counts its own walks from zero and does not take over the one made by the
        // original.
        EXPECT_EQ(copy.walks(), 1u);
        EXPECT_EQ(other, info);
        EXPECT_EQ(observers.size(), before + 2);
    }
    EXPECT_EQ(observers.size(), before);
}

TEST_F(Capture, LongListsGrowTheirRoom) {
    // Together with the six nodes from SetUp this makes 3006 flags and picture names, and 1002
    // button names: 1000 here plus Lever and Bell.
    for (int i = 0; i < 3000; ++i)
        add("Node" + std::to_string(i), i % 2 ? "item10" : "", i % 3 == 0);
    game::LevelCapture capture;
    game::GameInfo info;
    std::string text(capture.capture(*root_, info));
    EXPECT_EQ(info.activeSelf->size(), 3006u);
    EXPECT_EQ(text, game::serialise(info));
}

}  // namespace
