#pragma once
// Owns the level root and puts the saved state back onto it when the level is loaded.

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

struct GameInfo;
}
namespace rt {
class Texture;
}
namespace game {

class LevelControl : public rt::Behaviour {
public:
    // The most recently created one in `world`; never cleared.
    static rt::Ref<LevelControl>& instance(rt::World& world);

    rt::Ref<rt::Node> Root;

    void on_create() override;
    void on_first_activation() override;

    void LevelInit();
    void SetInfo(rt::Node* item);
    void OnProp_Load();

    static void describe(rt::ClassInfo<LevelControl>& c);

private:
    friend class JsonArchiveControl;
    bool archive_exists() const;
    void report_size_mismatch(std::size_t described, std::size_t walked);
    // Looks a saved texture name up under "mate1/", else "UI/"; nullptr when in neither.
    rt::Texture* find_texture(const std::string& name);

    int Index_a = 0;
    int infoNum = 0;
    // Set for the length of one restore.
    const GameInfo* restoring_ = nullptr;
    std::unordered_set<std::string> disabled_;
    std::unordered_map<std::string, rt::Texture*> textures_;
    std::string last_report_;
};

}  // namespace game
