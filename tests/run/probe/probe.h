#pragma once
// A test-only behaviour for escape-run's own tests: each handler records what it received in
// fields that `expect field` reads, and a few reach the services a script observes (prefs, files,
// links, scenes, ads).

#include <memory>
#include <string>

#include "platform/ads/ads_sdk.h"
#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace rt {
class Registry;
class Text;
class Texture;
}  // namespace rt

namespace app::probe {

class Probe : public rt::Behaviour {
public:
    int calls = 0;
    std::string lastCall;
    int lastInt = 0;
    float lastFloat = 0;
    bool lastBool = false;
    std::string lastString;
    rt::Ref<rt::Node> lastNode;
    rt::Texture* lastTexture = nullptr;
    bool started = false;
    int frames = 0;
    bool paused = false;
    bool online = false;
    float screenWidth = 0;
    std::string adState;
    // Every Probe's calls in `world`: a restart, a new world, starts it again from zero.
    static int& total_calls(rt::World& world);

    void Hit();
    void TakeInt(int v);
    void TakeFloat(float v);
    void TakeBool(bool v);
    void TakeString(std::string v);
    void TakeNode(rt::Node* v);
    void TakeTexture(rt::Texture* v);
    // A preference and a file in the app data directory.
    void Save();
    void Forget();
    void Open(std::string url);
    void Load(std::string scene);
    void LoadAd();

    // The first Probe of a world logs "Probe worlds N": the worlds this process has made one
    // in, so that a script tells a restart in the same process from one in a new process.
    void on_create() override;
    void on_first_activation() override { started = true; }
    void on_frame() override;
    void on_pause(bool now_paused) override { paused = now_paused; }

    static void describe(rt::ClassInfo<Probe>& c);

private:
    void note(const std::string& call, const std::string& what);
    std::unique_ptr<rt::ads::InterstitialAd> ad_;
};

// Counts the frames in which a primary press began.
class Presses : public rt::Behaviour {
public:
    int count = 0;
    void on_frame() override;
    static void describe(rt::ClassInfo<Presses>& c);
};

// Its root node survives scene loads.
class Kept : public rt::Behaviour {
public:
    void on_create() override;
    static void describe(rt::ClassInfo<Kept>& c);
};

// A keypad whose keys add to an entry that a label shows, tried whole on its confirm (a wrong try
// starts again). Its description marks the entry, which escape-solve's tests fold.
class EntryPad : public rt::Behaviour {
public:
    std::string code;
    std::string entry;
    rt::Ref<rt::Text> display;
    rt::Ref<rt::Node> door;

    void Press(std::string key);
    void Confirm();
    static void describe(rt::ClassInfo<EntryPad>& c);
};

void register_probe(rt::Registry& registry);

}  // namespace app::probe
