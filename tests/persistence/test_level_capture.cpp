// The one-pass capture writes the bytes the record's serialisation gives, and keeps the record's
// lists equal to the tree, click after click.

#include "game_fixture.h"

#include <functional>

#include "persistence/GameInfo.h"
#include "persistence/level_capture.h"
#include "platform/components/image.h"
#include "platform/resources.h"

using testing_game::GameWorld;

namespace {

class Capture : public GameWorld {
public:
    void SetUp() override {
        GameWorld::SetUp();
        for (const char* name : {"item10", "item11", "é"})
            resource(std::string("mate1/") + name + ".png");
        start();
        ASSERT_NE(picture("é"), nullptr);
        root_ = std::make_unique<rt::Node>("LevelRoot");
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
    rt::Node& add(const std::string& name, const std::string& texture = "", bool button = false,
                  rt::Node* parent = nullptr) {
        auto n = std::make_unique<rt::Node>(name);
        if (!texture.empty()) n->add_component<rt::Image>()->set_texture(picture(texture));
        if (button) n->add_component<rt::Button>();
        rt::Node& added = *(parent ? parent : root_.get())->add_child(std::move(n));
        nodes_[name] = &added;
        return added;
    }
    rt::Node& at(const std::string& name) { return *nodes_.at(name); }

    // The lists as the walk finds them, written out plainly.
    static void expected(const rt::Node& n, game::GameInfo& g) {
        g.activeSelf->push_back(n.active_self());
        auto* image = n.get_component<rt::Image>();
        g.textureName->push_back(image && image->texture() ? image->texture()->name() : "");
        if (auto* b = n.get_component<rt::Button>())
            (b->is_enabled() ? *g.buttonabled : *g.buttonEnabled).push_back(n.name());
        for (auto& c : n.children()) expected(*c, g);
    }

    std::unique_ptr<rt::Node> root_;
    std::map<std::string, rt::Node*> nodes_;
};

TEST_F(Capture, TextAndRecordFollowTheTreeClickAfterClick) {
    struct Step {
        const char* what;
        std::function<void(Capture&, game::GameInfo&, game::LevelCapture&)> change;
        bool text_changes;
    };
    auto button = [](Capture& t, const char* name) -> rt::Button& {
        return t.at(name).component<rt::Button>();
    };
    const Step steps[] = {
        {"first capture", [](Capture&, game::GameInfo&, game::LevelCapture&) {}, true},
        {"nothing changed", [](Capture&, game::GameInfo&, game::LevelCapture&) {}, false},
        {"a flag",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) { t.at("Lamp").set_active(false); },
         true},
        {"a picture",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) {
             t.at("Lamp").component<rt::Image>().set_texture(t.picture("item11"));
         },
         true},
        {"no picture",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) {
             t.at("Lever").component<rt::Image>().set_texture(nullptr);
         },
         true},
        {"a button disabled in a hidden box",
         [&](Capture& t, game::GameInfo&, game::LevelCapture&) {
             button(t, "Lever").set_enabled(false);
         },
         true},
        {"names JSON escapes",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) {
             t.at("Bell").set_name("a\"b\\c\n\x01");
         },
         true},
        // Both bytes are no UTF-8 and both are written as U+FFFD: the text stays, the record
        // follows the tree.
        {"a name not UTF-8",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) { t.at("Bell").set_name("\xff"); },
         true},
        {"another name not UTF-8",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) { t.at("Bell").set_name("\xfe"); },
         false},
        {"a node added",
         [](Capture& t, game::GameInfo&, game::LevelCapture&) { t.add("Late", "item10", true); },
         true},
        {"the record's own members",
         [](Capture&, game::GameInfo& info, game::LevelCapture&) {
             info.SaveVersion = "3";
             info.OpenNum = -2;
         },
         true},
        {"the record replaced by a load",
         [](Capture&, game::GameInfo& info, game::LevelCapture& capture) {
             info =
                 game::read_archive(R"({"textureName": ["x"], "SaveVersion": "3", "OpenNum": -2})")
                     .info;
             capture.forget();
         },
         false},
    };
    game::LevelCapture capture;
    game::GameInfo info;
    std::uint64_t generation = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*this, info, capture);
        std::string text(capture.capture(*root_, info));
        game::GameInfo want = info;
        want.activeSelf.emplace();
        want.textureName.emplace();
        want.buttonEnabled.emplace();
        want.buttonabled.emplace();
        expected(*root_, want);
        EXPECT_EQ(info, want);
        EXPECT_EQ(text, game::serialise(info));
        EXPECT_EQ(capture.generation() != generation, step.text_changes);
        generation = capture.generation();
    }
}

TEST_F(Capture, LongListsGrowTheirRoom) {
    for (int i = 0; i < 3000; ++i)
        add("Node" + std::to_string(i), i % 2 ? "item10" : "", i % 3 == 0);
    game::LevelCapture capture;
    game::GameInfo info;
    std::string text(capture.capture(*root_, info));
    EXPECT_EQ(info.activeSelf->size(), 3006u);
    EXPECT_EQ(text, game::serialise(info));
}

}  // namespace
