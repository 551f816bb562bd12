#pragma once
// The headless backends in one piece, for the hosts and tests that build a world: nothing
// sounds or opens, everything is recorded.

#include "platform/backends/headless/headless_audio.h"
#include "platform/backends/headless/headless_services.h"
#include "platform/time.h"
#include "platform/world_config.h"

namespace rt {

struct HeadlessBackends {
    HeadlessAudio audio;
    HeadlessBrowser browser;
    HeadlessNetwork network;

    HeadlessBackends() = default;
    // The config points at these members.
    HeadlessBackends(const HeadlessBackends&) = delete;
    HeadlessBackends& operator=(const HeadlessBackends&) = delete;

    // Each backend the config leaves null becomes one of these, which must then outlive the
    // world built over it.
    WorldConfig& fill_in(WorldConfig& config) {
        if (!config.audio) config.audio = &audio;
        if (!config.browser) config.browser = &browser;
        if (!config.network) config.network = &network;
        return config;
    }
    // Recorded sounds carry this clock's scaled time; the clock (the world's) must outlive
    // every sound played.
    void follow(const Time& clock) {
        audio.set_clock([&clock] { return clock.time; });
    }
};

}  // namespace rt
