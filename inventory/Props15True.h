#pragma once
// Piece collection: each piece's click shows its marker; the click that leaves every marker
// shown starts the success sequence, and so does every later one.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class Props15True : public rt::Behaviour {
public:
    std::vector<rt::Ref<rt::Node>> Open;
    std::vector<rt::Ref<rt::Node>> Close;
    std::vector<rt::Ref<rt::Node>> istrue;  // one marker per piece
    int SEnub = 0;                          // the success cue

    void OnbtnClick(int n);

    static void describe(rt::ClassInfo<Props15True>& c);
};

}  // namespace game
