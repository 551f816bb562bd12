/*
 * Turns a row of text labels into digit dials that keep their state in the labels themselves.
 * Onbtc reads the tapped label, writes the next digit, joins the labels in list order and compares
 * the result with Mynub; Onsuccess then tests the markers and passes the cue on.
 */
#include "puzzles/my17clockchange.h"

#include "inventory/field_checks.h"
#include "platform/components/text.h"
#include "platform/registry.h"
#include "puzzles/node_steps.h"
#include "puzzles/pattern_lint.h"

namespace game {

void my17clockchange::describe(rt::ClassInfo<my17clockchange>& c) {
    c.field("mytext", &my17clockchange::mytext)
        .field("TrueList", &my17clockchange::TrueList)
        .field("Open", &my17clockchange::Open)
        .field("Close", &my17clockchange::Close)
        .field("Mynub", &my17clockchange::Mynub)
        .field("nub", &my17clockchange::nub)
        .handler("Onbtc", &my17clockchange::Onbtc)
        .handler("Onsuccess", &my17clockchange::Onsuccess)
        .handler("Onback", &my17clockchange::Onback)
        .lint(lint_dials);
}

void my17clockchange::Onbtc(int n) {
    element(mytext, n, "mytext");
    // The whole list is resolved, not just the tapped dial, because the joined code reads each of
    // them.
    auto dials = need_all(mytext, "mytext");
    need_all(TrueList, "TrueList");
    rt::Text& dial = *dials[static_cast<std::size_t>(n)];
    std::optional<int> value = plain_decimal(dial.text());
    if (!value)
        throw_field_error("mytext[" + std::to_string(n) + "]",
                          "\"" + dial.text() + "\" is not a number written plainly");
    dial.set_text(std::to_string(*value >= 9 ? 0 : *value + 1));
    // Dials showing 0, 7 and 4 join to "074"; the comparison is by text, so a leading zero counts.
    std::string joined;
    for (rt::Text* d : dials) joined += d->text();
    if (joined == Mynub) Onsuccess();
}

void my17clockchange::Onsuccess() {
    if (!MyPassWordTool::JugeTrue(TrueList)) return;
    if (nub == 0) nub = 5;
    MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, nub);
}

void my17clockchange::Onback() {
    for (rt::Text* dial : need_all(mytext, "mytext")) dial->set_text("0");
}

}  // namespace game
