#pragma once
// A prop: picked up into the inventory bar by a click, selected by the next, inspected in the
// inspection view, stepped through its pictures, used up on its targets.

#include <vector>

#include "inventory/prop_tint.h"
#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/image.h"

namespace game {

class Props_button : public rt::Behaviour {
public:
    std::vector<rt::Texture*> rep;  // the picture sequence
    rt::Ref<rt::Image> PropsXX;     // the inspection view
    std::vector<rt::Texture*> pe;   // pe[0]: the current picture
    int i = 0;
    rt::Ref<rt::Node> Props;            // the inventory bar
    rt::Ref<rt::Node> itm;              // the selection marker
    std::vector<rt::Ref<rt::Node>> fe;  // the targets
    bool e = false;
    int savenu = 0;  // the prop's slot
    bool me = false;
    bool prop = false;  // a two-stage prop not yet used once
    bool itme = false;
    bool button = false;
    rt::Ref<rt::Node> sx;  // the overflow holder
    int zh = 0;
    bool Fn = false;
    bool ColorButton = false;

    void on_first_activation() override;
    void on_frame() override;

    void OnProps();
    void OnProps_y();
    void Onitm();
    void Onback();
    void OnPicture();
    void OnPicture(int nub);
    void Onme(bool ma) { me = ma; }
    void ChangeItemState() { itme = false; }
    void ChangeColor(bool istrue);

    static void describe(rt::ClassInfo<Props_button>& c);

private:
    rt::Image& image() const;
    rt::Texture* current() const { return rt::at(pe, 0); }
    void set_current(rt::Texture* t) { rt::at(pe, 0) = t; }
};

}  // namespace game
