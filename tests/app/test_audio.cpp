// Sound through SDL2_mixer on SDL's dummy audio driver: channels per source.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_audio.h"
#include "platform/resources.h"
#include "sdl_fixture.h"

namespace rt::test {
namespace {

// Gives each test the headless drivers and a 30 s sound, long enough that no channel falls free by
// itself during a test. The tests create and open SdlAudio themselves, because when open() is
// called is part of what some of them check.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        // The drivers are read from the environment when SDL starts its audio, so they must be set
        // before any open().
        use_headless_drivers();
        write_wav(dir_ / "long.wav", 30);
    }
    TestDir dir_{"audio"};
};

TEST_F(Audio, OneShotsOverlapAndStopCutsEveryCueOfTheSource) {
    SdlAudio audio;
    audio.open();
    ASSERT_TRUE(audio.is_open());
    AudioClip clip("sounds/long", dir_ / "long.wav");
    audio.play_one_shot(1, clip, 1, false);
    audio.play_one_shot(1, clip, 1, false);
    audio.play(2, clip, 0.5f, true, false);
    // Both one-shots hold a channel of their own although they share a clip and a source.
    EXPECT_EQ(audio.channels_of(1).size(), 2u);
    EXPECT_EQ(audio.channels_of(2).size(), 1u);
    audio.stop(1);
    EXPECT_TRUE(audio.channels_of(1).empty());
    EXPECT_EQ(audio.channels_of(2).size(), 1u) << "another source keeps sounding";
}

TEST_F(Audio, PlayReplacesTheSourcesOwnClipButNotItsOneShots) {
    SdlAudio audio;
    audio.open();
    ASSERT_TRUE(audio.is_open());
    AudioClip clip("sounds/long", dir_ / "long.wav");
    audio.play_one_shot(1, clip, 1, false);
    audio.play(1, clip, 1, true, false);
    audio.play(1, clip, 1, true, false);
    // One channel is the one-shot and one the source's own clip. The second play() took the place
    // of the first, otherwise there would be three.
    EXPECT_EQ(audio.channels_of(1).size(), 2u);
}

TEST_F(Audio, MuteAndVolumeReachEverySoundOfTheSource) {
    SdlAudio audio;
    audio.open();
    ASSERT_TRUE(audio.is_open());
    AudioClip clip("sounds/long", dir_ / "long.wav");
    audio.play(1, clip, 0.5f, true, false);
    audio.play_one_shot(1, clip, 0.5f, false);
    audio.play_one_shot(2, clip, 1, false);
    // SDL_mixer's volumes run from 0 to 128, so 0.5 is read back as 64.
    for (int ch : audio.channels_of(1)) EXPECT_EQ(audio.channel_volume(ch), 64);
    audio.set_mute(1, true);
    for (int ch : audio.channels_of(1)) EXPECT_EQ(audio.channel_volume(ch), 0);
    for (int ch : audio.channels_of(2)) EXPECT_EQ(audio.channel_volume(ch), 128);
    audio.set_mute(1, false);
    // Applies to sounds already playing, the one-shot included: both were started at 0.5 and must
    // now read 128.
    audio.set_volume(1, 1);
    for (int ch : audio.channels_of(1)) EXPECT_EQ(audio.channel_volume(ch), 128);
    // A muted source starts its next sounds silent.
    audio.set_mute(2, true);
    // The closing true passes the mute along with the play, so the new sound is silent from its
    // first sample, as the older one on this source already is.
    audio.play_one_shot(2, clip, 1, true);
    for (int ch : audio.channels_of(2)) EXPECT_EQ(audio.channel_volume(ch), 0);
    audio.release(1);
    EXPECT_TRUE(audio.channels_of(1).empty());
}

TEST_F(Audio, ManyCuesAtOnceGetMoreChannels) {
    SdlAudio audio;
    audio.open();
    ASSERT_TRUE(audio.is_open());
    AudioClip clip("sounds/long", dir_ / "long.wav");
    // SDL_mixer starts with 8 channels, so 40 cues sound together only if more are allocated on
    // demand.
    for (int i = 0; i < 40; ++i) audio.play_one_shot(7, clip, 1, false);
    EXPECT_EQ(audio.channels_of(7).size(), 40u);
}

TEST_F(Audio, MusicAskedForWhileTheDeviceOpensSoundsOnceItIsOpen) {
    SdlAudio audio;
    audio.open();
    AudioClip clip("sounds/long", dir_ / "long.wav");
    // Most likely still opening here; either way the music must end up sounding.
    audio.play(3, clip, 0.5f, true, false);
    // Must hold even when the opening was still under way a moment ago, so is_open() cannot simply
    // answer false in the meantime.
    ASSERT_TRUE(audio.is_open());
    audio.update();
    ASSERT_EQ(audio.channels_of(3).size(), 1u);
    EXPECT_EQ(audio.channel_volume(audio.channels_of(3).front()), 64);
}

// The game starts on a thread of its own while the window opens: what it asks for then must not
// reach SDL, whose parts are being started on the main thread.
TEST_F(Audio, NothingReachesSdlBeforeOpenAndTheMusicAskedForThenSoundsOnceItIs) {
    SdlAudio audio;
    AudioClip clip("sounds/long", dir_ / "long.wav");
    audio.play(3, clip, 0.5f, true, false);
    audio.play_one_shot(4, clip, 1, false);
    audio.set_mute(4, true);
    // Even an update must leave SDL alone as long as open() has not been called.
    audio.update();
    EXPECT_FALSE(audio.is_open());
    // This also relies on the tests run earlier in the same process: each SdlAudio has to shut the
    // subsystem down when it is destroyed.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the audio subsystem was started";
    audio.open();
    ASSERT_TRUE(audio.is_open());
    audio.update();
    ASSERT_EQ(audio.channels_of(3).size(), 1u);
    EXPECT_EQ(audio.channel_volume(audio.channels_of(3).front()), 64);
    // Looped music is still wanted once the device is ready, but a cue would come too late, so
    // only the music is held.
    EXPECT_TRUE(audio.channels_of(4).empty()) << "a one-shot asked for before open() is dropped";
}

// The samples a channel plays, in the device's format.
Uint32 samples_of(int channel) {
    // alen is the length in bytes after conversion to the device's format, so the tests compare
    // ratios and not absolute sizes. A channel without a chunk counts as 0.
    Mix_Chunk* c = Mix_GetChunk(channel);
    return c ? c->alen : 0;
}

TEST_F(Audio, AReloadedClipPlaysItsNewFileAndOneThatDoesNotDecodeKeepsTheOld) {
    SdlAudio audio;
    audio.open();
    ASSERT_TRUE(audio.is_open());
    AudioClip clip("sounds/long", dir_ / "long.wav");
    std::string error;
    EXPECT_TRUE(audio.reload_clip(clip, &error)) << "never played: the next play reads the file";
    audio.play(1, clip, 0.5f, true, false);
    audio.play_one_shot(2, clip, 1, false);
    ASSERT_EQ(audio.channels_of(1).size(), 1u);
    Uint32 before = samples_of(audio.channels_of(1).front());

    // 20 s in place of 30 s makes the decoded sound two thirds as long, the ratio checked below.
    write_wav(dir_ / "long.wav", 20);
    ASSERT_TRUE(audio.reload_clip(clip, &error)) << error;
    ASSERT_EQ(audio.channels_of(1).size(), 1u) << "the music starts again";
    int music = audio.channels_of(1).front();
    EXPECT_EQ(samples_of(music), before * 2 / 3) << "with the new file";
    EXPECT_EQ(audio.channel_volume(music), 64) << "at its source's volume";
    EXPECT_TRUE(audio.channels_of(2).empty()) << "the old file's one-shot stops";

    // Opening truncates the WAV, and the temporary stream closes at the end of the statement, so
    // the text is on disk before the reload reads it.
    std::ofstream(dir_ / "long.wav", std::ios::binary) << "no sound";
    EXPECT_FALSE(audio.reload_clip(clip, &error));
    EXPECT_NE(error.find("cannot decode the sound"), std::string::npos) << error;
    ASSERT_EQ(audio.channels_of(1).size(), 1u) << "the music plays on";
    audio.play_one_shot(2, clip, 1, false);
    ASSERT_EQ(audio.channels_of(2).size(), 1u) << "from the file decoded before";
    // Still the 20 s length: the failed reload replaced nothing, and new plays use the last sound
    // that decoded.
    EXPECT_EQ(samples_of(audio.channels_of(2).front()), before * 2 / 3);
}

TEST_F(Audio, ADeviceThatDoesNotOpenTakesEveryCallAndSoundsNothing) {
    // Copied into a string because the pointer from getenv may not survive the setenv that
    // follows.
    std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    // Overwrites the value set by use_headless_drivers, which would itself leave an existing one
    // alone.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner scope destroys the audio object before the driver is restored, so its whole
        // life is spent under the failing one.
        SdlAudio audio;
        audio.open();
        AudioClip clip("sounds/long", dir_ / "long.wav");
        audio.play(1, clip, 1, true, false);
        audio.play_one_shot(1, clip, 1, false);
        audio.set_mute(1, true);
        audio.update();
        EXPECT_FALSE(audio.is_open());
        // The earlier plays came while the outcome could still be unknown; this one comes after
        // the failure is known, and neither may get a channel.
        audio.play(1, clip, 1, true, false);
        EXPECT_TRUE(audio.channels_of(1).empty());
        audio.release(1);
    }
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

}  // namespace
}  // namespace rt::test
