#pragma once
// The more-games panel: one entry per listed game, built on first activation by filling and
// cloning the container's template entry; tapping an entry opens its link. It also opens the
// privacy-policy page and shows and hides itself.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace rt {
class Texture;
}

namespace game {

struct MoreGameInfor {
    std::string AndroidName;
    std::string AndroidLink;
    rt::Texture* AndroidIcon = nullptr;
    std::string IosName;  // the Ios members are read by nothing
    std::string IosLink;
    rt::Texture* IosIcon = nullptr;

    static void describe(rt::RecordInfo<MoreGameInfor>& r);
};

class MoreGame : public rt::Behaviour {
public:
    std::vector<MoreGameInfor> Infors;
    // Child 0 is the template: a Button, a SpriteImage on its child 0, a Text on its child 1.
    rt::Ref<rt::Node> MoreGameContainer;

    void on_first_activation() override;
    void Show();
    void OnBtnCloseClick();
    void Onprav();

    static void describe(rt::ClassInfo<MoreGame>& c);

private:
    void CreateItems();
    void CreateNewItem(int index, rt::Node* obj);
    void OpenLink(int index);
    void open(const std::string& link, const std::string& what);
};

}  // namespace game
