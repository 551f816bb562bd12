#pragma once
// Labels cycling through lists of symbols; the labels' texts joined are the code.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/text.h"
#include "puzzles/puzzle_tool.h"

namespace game {

// The symbols of one label, in cycle order.
struct Textcontent {
    std::vector<std::string> nub;

    static void describe(rt::RecordInfo<Textcontent>& r);
};

class my31cont : public rt::Behaviour {
public:
    std::vector<rt::Ref<rt::Text>> mytextlist;
    std::vector<Textcontent> mytextcontent;  // one for each label
    NodeList truelist;
    NodeList Open;
    NodeList Close;
    std::string mypassword;  // the labels joined on the current tap
    std::string password;

    // Shows the symbol after the label's text (the first after the last). A text that is not
    // among its symbols stays.
    void Onbtn(int mnub);
    // Sets every label to "A".
    void Onback();

    static void describe(rt::ClassInfo<my31cont>& c);
};

}  // namespace game
