#pragma once
// A fixed set of indicators for one level, each shown while the watched image shows its picture
// and the selected prop (the marker's parent, shown or hidden) is the one it asks for.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/image.h"

namespace rt {
class Texture;
}  // namespace rt

namespace game {

class jugeitemchange : public rt::Behaviour {
public:
    rt::Ref<rt::Image> propxx;  // the watched image
    std::vector<rt::Texture*> mytextures;
    std::vector<rt::Ref<rt::Node>> istruelist;  // node k: shown while propxx shows picture k
    rt::Ref<rt::Node> item2active;              // its own flag enables indicators 1 and 2
    rt::Texture* mtag = nullptr;                // the pictures that arm indicators 1 to 5
    rt::Texture* mtag1 = nullptr;
    rt::Texture* mtag2 = nullptr;
    rt::Texture* mtag3 = nullptr;
    rt::Texture* mtag4 = nullptr;
    rt::Ref<rt::Node> item3change;   // indicator 1
    rt::Ref<rt::Node> item13change;  // indicator 5
    rt::Ref<rt::Node> itm;           // the selection marker
    rt::Ref<rt::Node> item2;         // the prop indicators 1 and 2 ask for
    rt::Ref<rt::Node> item12;        // the prop indicator 5 asks for
    rt::Texture* item4 = nullptr;    // the picture name indicators 3 and 4 ask of the prop's image
    rt::Ref<rt::Node> item11change;  // indicator 2
    rt::Ref<rt::Node> item5change;   // indicator 3
    rt::Ref<rt::Node> item11_1change;  // indicator 4

    void on_frame() override;

    static void describe(rt::ClassInfo<jugeitemchange>& c);
};

}  // namespace game
