// Platform facilities seen through the headless backends: links, sound, ray casts.

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "platform/backends/headless/headless_audio.h"
#include "platform/backends/headless/headless_backends.h"
#include "platform/backends/headless/headless_services.h"
#include "platform/components/audio_source.h"
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/node.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "tests/platform/world_fixture.h"

namespace rt::test {
namespace {

// Checks what a world passes on to its backends by reading back what the headless ones recorded.
// The first two tests fill a WorldConfig by hand, since they are about how a world gets its
// backends; the others act on the fixture's world and compare the opened links, the error log or
// the audio events. Those records pile up, so they are cleared before the step being measured. The
// ray cast test compares the returned collider directly.
class Services : public WorldTest {};

TEST(WorldBackends, AWorldIsNotBuiltWithoutEveryBackend) {
    struct Case {
        const char* missing;
        void (*clear)(WorldConfig&);
    };
    const std::vector<Case> cases = {
        {"an audio device", [](WorldConfig& c) { c.audio = nullptr; }},
        {"a browser", [](WorldConfig& c) { c.browser = nullptr; }},
        {"a network backend", [](WorldConfig& c) { c.network = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        HeadlessBackends backends;
        WorldConfig config;
        // fill_in hands the config back, so the clearing works on a complete one and exactly one
        // backend is null when the world is built.
        c.clear(backends.fill_in(config));
        try {
            World world(config);
            ADD_FAILURE() << "built without " << c.missing;
        } catch (const Error& e) {
            // The phrase in missing labels the case and must also appear in the error's text, so
            // rewording that message means changing the table.
            EXPECT_NE(std::string(e.what()).find(c.missing), std::string::npos) << e.what();
        }
    }
}

TEST(WorldBackends, HeadlessOnesFillInOnlyWhatTheConfigLeavesNull) {
    // Two sets give each backend two possible addresses, so comparing pointers shows which set it
    // came from.
    HeadlessBackends mine, fallback;
    WorldConfig config;
    config.browser = &mine.browser;
    fallback.fill_in(config);
    EXPECT_EQ(config.audio, &fallback.audio);
    EXPECT_EQ(config.browser, &mine.browser);
    EXPECT_EQ(config.network, &fallback.network);
}

TEST_F(Services, OnlyHttpAndHttpsLinksAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"http://example.com", true},
        {"https://example.com/app?id=1", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"ftp://x", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"http://a b", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // One world serves all the cases, so the log and the list are emptied first; otherwise the
        // second refused link would find two errors.
        world().log().clear();
        headless().browser.opened.clear();
        EXPECT_EQ(world().open_url(c.url), c.opened);
        if (c.opened) {
            EXPECT_EQ(headless().browser.opened, std::vector<std::string>{c.url});
            EXPECT_TRUE(errors().empty());
        } else {
            EXPECT_TRUE(headless().browser.opened.empty());
            EXPECT_EQ(errors().size(), 1u);
        }
    }
}

TEST_F(Services, ARefusedLinkIsToldInOneEscapedLine) {
    // A newline would split the line, an escape reach the terminal, a NUL cut it short.
    std::FILE* echo = std::tmpfile();
    ASSERT_NE(echo, nullptr);
    world().log().set_echo(echo);
    // The length is passed because a plain literal would end at the NUL: 12 characters up to the
    // first a, then the newline, b, the escape, [2J, the NUL and c make 20.
    EXPECT_FALSE(world().open_url(std::string("javascript:a\nb\x1b[2J\0c", 20)));
    // Detached before the fclose below, so that the log is not left holding a closed stream.
    world().log().set_echo(nullptr);
    const std::string line =
        "refused to open \"javascript:a\\nb\\x1b[2J\\x00c\": only http and https links are opened";
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], line);
    std::rewind(echo);
    char buf[256] = {};
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, echo);
    std::fclose(echo);
    EXPECT_EQ(std::string(buf, n), "error: " + line + "\n");
}

TEST_F(Services, HeadlessAudioRecordsEveryCallAtScaledTime) {
    AudioClip music("Sounds/music", "music.ogg");
    AudioClip click("Sounds/click", "click.wav");
    auto* source = add_root("Speaker")->add_component<AudioSource>();
    source->set_clip(&music);
    world().time().time_scale = 0.5;
    frames(10, 0.1);
    HeadlessAudio& audio = headless().audio;
    audio.clear();

    source->play();
    source->play_one_shot(&click);
    // The ten frames before brought the scaled time to 0.5. Two more of 0.1 at half speed add 0.1,
    // so the mute and the stop are expected at 0.6, not 0.7.
    frames(2, 0.1);
    source->set_mute(true);
    source->stop();

    const auto& events = audio.events();
    ASSERT_EQ(events.size(), 4u);
    using Kind = AudioEvent::Kind;
    EXPECT_EQ(events[0].kind, Kind::play);
    EXPECT_EQ(events[0].clip, "Sounds/music");
    EXPECT_EQ(events[1].kind, Kind::one_shot);
    EXPECT_EQ(events[1].clip, "Sounds/click");
    EXPECT_EQ(events[2].kind, Kind::mute);
    EXPECT_TRUE(events[2].muted);
    EXPECT_EQ(events[3].kind, Kind::stop);
    for (const auto& e : events) EXPECT_EQ(e.source, source->id());
    EXPECT_NEAR(events[0].time, 0.5, 1e-9);
    EXPECT_NEAR(events[1].time, 0.5, 1e-9);
    EXPECT_NEAR(events[2].time, 0.6, 1e-9);
    EXPECT_NEAR(events[3].time, 0.6, 1e-9);
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"Sounds/music", "Sounds/click"}));
    EXPECT_FALSE(source->is_playing());
}

TEST_F(Services, RaycastHitsTheNearestColliderOnAnActiveNode) {
    Node* cam = add_root("Camera");
    cam->add_component<Camera>();
    cam->set_local_position({0, 0, -10});
    Node* props = add_root("Props");
    auto box = [&](const std::string& name, float z) {
        Node* n = add_child(*props, name);
        n->set_local_position({0, 0, z});
        return n->add_component<Collider>();
    };
    Collider* near = box("Near", 0);
    Collider* far = box("Far", 5);
    Collider* aside = box("Aside", -5);
    // box put Aside on the ray at distance 5, ahead of Near at 10. Moved 3 sideways it is off the
    // line, so Near becomes the nearest hit.
    aside->node()->set_local_position({3, 0, -5});

    EXPECT_EQ(world().raycast_from_main_camera({0, 0, 1}, 100), near);
    near->node()->set_active(false);
    EXPECT_EQ(world().raycast_from_main_camera({0, 0, 1}, 100), far);
    // Too short to reach it.
    EXPECT_EQ(world().raycast_from_main_camera({0, 0, 1}, 10), nullptr);
    far->node()->set_active(false);
    EXPECT_EQ(world().raycast_from_main_camera({0, 0, 1}, 100), nullptr);
    props->set_active(false);
    // Near's own flag is on again but its parent Props is off, so the ray must still miss it until
    // Props comes back.
    near->node()->set_active(true);
    EXPECT_EQ(world().raycast_from_main_camera({0, 0, 1}, 100), nullptr);
    props->set_active(true);
    EXPECT_EQ(world().raycast_from_main_camera({0, 0, 1}, 100), near);
}

}  // namespace
}  // namespace rt::test
