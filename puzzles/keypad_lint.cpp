/*
 * Checks keypad and entry code locks for setups that can never be solved or that fail on a tap.
 * Each rule first reports missing references and lists too short for the list they are read
 * beside, then tests the answer where the lock has one. Locks made of labels gather the texts each
 * label can show and look for a way to join them; locks made of numbered keys split the answer
 * into presses and replay them. Findings go to the lint context, and a rule carries on after an
 * error, so one run can report several.
 */
#include "puzzles/keypad_lint.h"

#include <algorithm>
#include <set>

#include "platform/components/text.h"
#include "platform/lint/lint_context.h"
#include "puzzles/BoxPassword.h"
#include "puzzles/EndPassWord.h"
#include "puzzles/LockPass.h"
#include "puzzles/MyPassword.h"
#include "puzzles/code_lint.h"
#include "puzzles/my30control.h"
#include "puzzles/my31cont.h"
#include "puzzles/my35controll.h"

namespace game {

namespace {

// Reports a list with fewer entries than the one it is read beside: 3 against 4 is an error, while
// 4 or 5 against 4 pass.
void need_shorter(std::size_t size, std::size_t wanted, const char* field, const char* other,
                  rt::LintContext& ctx) {
    if (size < wanted)
        ctx.error(field, "holds " + std::to_string(size) + " entries for the " +
                             std::to_string(wanted) + " of " + other + ": it is read beside it");
}

// Entry i of options holds the texts label i can show, and the answer must be one text from each,
// joined in order. With {"1", "2"} and {"", "3"}, "13" and "2" can be made but "31" cannot. A text
// listed twice does no harm, since only a count of zero matters.
void check_join(const std::string& answer, const char* field,
                const std::vector<std::vector<std::string>>& options, rt::LintContext& ctx) {
    if (count_joins(answer, options) == 0)
        ctx.error(field, "no texts the " + std::to_string(options.size()) +
                             " labels can show join to \"" + answer + "\": the lock never opens");
}

// Checks an answer of key numbers joined in decimal: an error when no reading opens the lock, a
// warning when more than one does.
void check_keys(const std::string& answer, const char* field, std::size_t keys,
                const std::function<bool(const Presses&)>& accept, const std::string& never,
                rt::LintContext& ctx) {
    // Joined numbers lose their borders: with 12 keys "110" could be 1, 1, 0 or 11, 0 or 1, 10.
    // The accept rule leaves the readings that would open this lock, so an answer is ambiguous
    // only when several of those remain.
    auto readings = code_readings(answer, keys, accept);
    if (readings.empty())
        ctx.error(field, "\"" + answer + "\" " + never);
    else if (readings.size() > 1)
        ctx.warning(field, read_two_ways(answer, readings, "the lock"));
}

bool has(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

void lint_box(const BoxPassword& b, rt::LintContext& ctx) {
    ctx.need(b.istrue, "istrue", "the lock opens only while it is active");
    ctx.need_each(b.Texture, "Texture", "a key's mark");
    ctx.need_each(b.ButtonList, "ButtonList", "a key");
    need_shorter(b.ButtonList.size(), b.Texture.size(), "ButtonList", "Texture", ctx);
    ctx.check_indices("OnbuttonClick", {{"Texture", b.Texture.size()}});
    // The marks set the number of keys, not the buttons: it is the marks that must all be lit.
    std::size_t keys = b.Texture.size();
    // The entry is compared once every mark is lit: by its last press, and not before.
    auto complete_at_last = [keys](const Presses& p) {
        std::set<int> lit;
        // A set, so pressing a key again lights nothing new. With 3 keys the presses 0, 1, 0, 2
        // light the last mark on the last tap and pass; 0, 1, 2, 0 are complete one tap early and
        // fail; 0, 1 never complete.
        for (std::size_t i = 0; i < p.size(); ++i) {
            lit.insert(p[i]);
            if (lit.size() == keys) return i + 1 == p.size();
        }
        return false;
    };
    check_keys(b.result, "result", keys, complete_at_last,
               "is no order of taps that lights all " + std::to_string(keys) +
                   " marks with its last tap: the lock never opens",
               ctx);
}

void lint_lock_texts(const LockPass& l, rt::LintContext& ctx) {
    ctx.need(l.istrue, "istrue", "the lock opens only while it is active");
    ctx.need_each(l.MytextList, "MytextList", "its text is part of the code");
    need_shorter(l.MyLockText.size(), l.MytextList.size(), "MyLockText", "MytextList", ctx);
    // For each label: its present text, "W", and the symbols of every wheel that turns it, added
    // below.
    std::vector<std::vector<std::string>> shown;
    for (const auto& label : l.MytextList)
        if (label) shown.push_back({label->text(), "W"});
    for (std::size_t i = 0; i < l.MyLockText.size(); ++i) {
        const LockText& wheel = l.MyLockText[i];
        std::string field = rt::LintContext::entry("MyLockText", i);
        if (wheel.nub.empty()) ctx.error(field + ".nub", "is empty: a tap shows the next symbol");
        if (!ctx.need(wheel.text, field + ".text", "the wheel's face")) continue;
        // The search does not stop at the first match, so a label listed twice gets the symbols in
        // both places. A null label leaves shown shorter than MytextList and its places shifted;
        // the bound keeps the index inside, and the join check below is then skipped.
        for (std::size_t k = 0; k < l.MytextList.size(); ++k)
            if (l.MytextList[k] == wheel.text && k < shown.size())
                shown[k].insert(shown[k].end(), wheel.nub.begin(), wheel.nub.end());
    }
    // With a label missing, the join would be tested against an incomplete row and could report an
    // error that is not there.
    if (shown.size() == l.MytextList.size()) check_join(l.result, "result", shown, ctx);
    ctx.check_indices("OnbuttonClick", {{"MyLockText", l.MyLockText.size()}});
}

void lint_digit_buttons(const EndPassWord& e, rt::LintContext& ctx) {
    ctx.need_each(e.IsTrue, "IsTrue", "the lock opens only while every marker is active");
    need_shorter(e.nub.size(), e.buttonlist.size(), "nub", "buttonlist", ctx);
    std::vector<std::vector<std::string>> shown;
    for (std::size_t i = 0; i < e.buttonlist.size(); ++i) {
        const rt::Node* button = e.buttonlist[i].get();
        // The second check runs only if the reference is set, and the text is read below only when
        // both pass.
        if (!ctx.need(e.buttonlist[i], rt::LintContext::entry("buttonlist", i), "a digit button") ||
            !ctx.need_on<rt::Text>(button, rt::LintContext::entry("buttonlist", i),
                                   "the button shows its digit"))
            continue;
        // The empty text lets a button add nothing, so an answer may be shorter than the row:
        // three buttons can make "42" as "4", "2" and "".
        std::vector<std::string> digits{"", button->get_component<rt::Text>()->text()};
        for (int d = 0; d <= 9; ++d) digits.push_back(std::to_string(d));
        shown.push_back(std::move(digits));
    }
    if (shown.size() == e.buttonlist.size()) check_join(e.reslut, "reslut", shown, ctx);
    ctx.check_indices("OnbuttonClick",
                      {{"buttonlist", e.buttonlist.size()}, {"nub", e.nub.size()}});
}

void lint_ones_zeros(const my30control& m, rt::LintContext& ctx) {
    ctx.need_each(m.mygamelist, "mygamelist", "a position of the marker ring");
    ctx.need_each(m.truelist, "truelist", "the lock opens only while every marker is active");
    // Judges the characters alone: "0110" passes and "0120" fails at its 2. The length is not
    // compared with the ring.
    if (m.password.find_first_not_of("01") != std::string::npos)
        ctx.error("password",
                  "\"" + m.password + "\" holds more than ones and zeros: the lock never opens");
}

void lint_label_cycles(const my31cont& m, rt::LintContext& ctx) {
    ctx.need_each(m.mytextlist, "mytextlist", "its text is part of the code");
    ctx.need_each(m.truelist, "truelist", "the lock opens only while every marker is active");
    need_shorter(m.mytextcontent.size(), m.mytextlist.size(), "mytextcontent", "mytextlist", ctx);
    // The rules about "A" apply only if something in the scene calls Onback; otherwise no label is
    // put back to it.
    bool resets = !ctx.calls("Onback").empty();
    std::vector<std::vector<std::string>> shown;
    // Stops at the shorter list, whose shortage is already reported above. The faces then number
    // fewer than the labels, and the join check is skipped.
    for (std::size_t i = 0; i < m.mytextlist.size() && i < m.mytextcontent.size(); ++i) {
        const std::vector<std::string>& symbols = m.mytextcontent[i].nub;
        std::string field = rt::LintContext::entry("mytextcontent", i) + ".nub";
        if (resets && !has(symbols, "A"))
            ctx.error(field, "has no \"A\": after Onback the label shows \"A\" and never moves");
        if (!m.mytextlist[i]) continue;
        const std::string& text = m.mytextlist[i]->text();
        if (!has(symbols, text))
            ctx.error(field, "does not hold \"" + text + "\", the text " +
                                 m.mytextlist[i]->node()->path() +
                                 " starts with: the label never moves");
        // A label can show its starting text or the reset "A" even if its cycle holds neither, so
        // both count as faces. Symbols "B", "C" with start "D" and a reset give "B", "C", "D",
        // "A".
        std::vector<std::string> faces = symbols;
        faces.push_back(text);
        if (resets) faces.push_back("A");
        shown.push_back(std::move(faces));
    }
    if (shown.size() == m.mytextlist.size()) check_join(m.password, "password", shown, ctx);
    ctx.check_indices(
        "Onbtn", {{"mytextlist", m.mytextlist.size()}, {"mytextcontent", m.mytextcontent.size()}});
}

void lint_key_order(const my35controll& m, rt::LintContext& ctx) {
    ctx.need_each(m.RawimageList, "RawimageList", "a key's lit image");
    std::size_t keys = m.RawimageList.size();
    // Asks only that each key occurs, in whatever order and however often. Presses after the last
    // new key are still accepted here; the loop below warns about them.
    auto every_key = [keys](const Presses& p) {
        return std::set<int>(p.begin(), p.end()).size() == keys;
    };
    check_keys(m.PassWord, "PassWord", keys, every_key,
               "does not press each of the " + std::to_string(keys) +
                   " keys, and the lock opens only once every key image is lit: it never opens",
               ctx);
    // It opens as soon as every key image is lit.
    for (const Presses& p : code_readings(m.PassWord, keys, every_key, 1)) {
        // Replays the reading until every key is lit. The index cannot run off the end, because
        // every_key accepted only readings that hold each key. With 3 keys, 0, 1, 2, 0 stops after
        // three presses and warns about the fourth, while 0, 0, 1, 2 uses all four and gives no
        // warning.
        std::set<int> lit;
        std::size_t i = 0;
        while (lit.size() < keys) lit.insert(p[i++]);
        if (i < p.size())
            ctx.warning("PassWord",
                        "uses a key twice: the lock opens once every key is lit, after " +
                            presses_text(Presses(p.begin(), p.begin() + i)) +
                            ", and the rest is never entered");
    }
    ctx.check_indices("Onbtn", {{"RawimageList", keys}});
}

// Checks only the counter faces and the click arguments; no answer is tested.
void lint_counters(const MyPassword& m, rt::LintContext& ctx) {
    for (std::size_t i = 0; i < m.myNumbers.size(); ++i)
        ctx.need(m.myNumbers[i].image, rt::LintContext::entry("myNumbers", i) + ".image",
                 "the counter's face");
    ctx.check_indices("Onbutclick", {{"myNumbers", m.myNumbers.size()}});
}

}  // namespace game
