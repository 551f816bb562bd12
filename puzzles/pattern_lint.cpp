/*
 * Checks puzzle fields against the calls wired in the scene and reports what it finds to the
 * LintContext, without changing the puzzle. Answers typed by joining key texts are compared with
 * the texts of the wired keys, and click indices with the sizes of the lists they select from.
 * Where a puzzle swaps pictures, each image and picture pair is passed to may_show. Most rules
 * stand alone; lint_reveal also carries the pictures its keys name into its last check.
 */
#include "puzzles/pattern_lint.h"

#include <algorithm>
#include <set>

#include "audio/cue_checks.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/lint/lint_context.h"
#include "platform/resources.h"
#include "puzzles/IchangeImage.h"
#include "puzzles/JugeRLContrel.h"
#include "puzzles/M43control.h"
#include "puzzles/changeImage.h"
#include "puzzles/code_lint.h"
#include "puzzles/judges.h"
#include "puzzles/key_codes.h"
#include "puzzles/m13changetexture.h"
#include "puzzles/m24get.h"
#include "puzzles/my13color.h"
#include "puzzles/my17clockchange.h"
#include "puzzles/my17open.h"
#include "puzzles/picture_frames.h"

namespace game {

namespace {

// Collects the string arguments the scene's keys call `handler` with.
std::vector<std::string> key_texts(const rt::LintContext& ctx, std::string_view handler) {
    // Calls without an argument, or with one that is not a string, are left out, so they do not
    // count as keys when an answer is tested.
    std::vector<std::string> keys;
    for (const rt::BoundCall* call : ctx.calls(handler))
        if (call->arg && call->arg->is_string()) keys.push_back(call->arg->get<std::string>());
    return keys;
}

// Checks that the answer joins from the texts of the keys wired to `handler`.
void check_keys(const std::string& answer, const char* field, std::string_view handler,
                rt::LintContext& ctx) {
    auto keys = key_texts(ctx, handler);
    if (joins_keys(answer, keys)) return;
    std::string wired;
    // The separator carries the opening quote, so keys 0 and 1 are listed as "0", "1". The text
    // stays empty when no key is wired, which the message below shows as (none).
    for (const std::string& k : keys) wired += (wired.empty() ? "\"" : ", \"") + k + "\"";
    ctx.error(field, "\"" + answer + "\" is no sequence of the keys wired to " +
                         std::string(handler) + (wired.empty() ? " (none)" : " (" + wired + ")") +
                         ": the puzzle never opens");
}

// Declares every picture as one the image may show, named by field and position, such as
// TextureList[2]. An unset image declares nothing.
void show_on(const rt::Node* image, const std::vector<rt::Texture*>& pictures, const char* field,
             rt::LintContext& ctx) {
    if (!image) return;
    for (std::size_t k = 0; k < pictures.size(); ++k)
        ctx.may_show(*image, pictures[k], std::string(field) + "[" + std::to_string(k) + "]");
}

}  // namespace

void lint_colour_keys(const ColorButtonPassWord& p, rt::LintContext& ctx) {
    check_keys(p.Result, "Result", "ColorbuttonClick", ctx);
}

void lint_side_keys(const RLButtonIStrue& p, rt::LintContext& ctx) {
    check_keys(p.result, "result", "OnbuttonClick", ctx);
    check_cue(ctx, "SE", p.SE);
}

void lint_colour_tiles(const my13color& p, rt::LintContext& ctx) {
    // Unset tiles are passed over here, but they still count in the size that bounds the click
    // index.
    for (std::size_t i = 0; i < p.MyImage.size(); ++i)
        if (p.MyImage[i])
            ctx.need_on<rt::Image>(p.MyImage[i].get(), "MyImage[" + std::to_string(i) + "]",
                                   "the tile's tint shows its state");
    // One index selects from both lists, so it is checked against both sizes; the shorter list
    // sets the limit.
    ctx.check_indices("Onbt", {{"MyImage", p.MyImage.size()}, {"Mynub", p.Mynub.size()}});
}

void lint_groups(const M43control& p, rt::LintContext& ctx) {
    ctx.check_indices("Onbtn", {{"gamelist", p.gamelist.size()}});
}

void lint_toggles(const my17open& p, rt::LintContext& ctx) {
    // On first activation the own node's children join the toggled images.
    const rt::Node& own = ctx.node();
    // With three entries in imagelist and two children the size is 5, so indices 0 to 4 are within
    // it.
    ctx.check_indices(
        "Onbtn", {{"imagelist and the node's children", p.imagelist.size() + own.child_count()}});
    for (const auto& child : own.children())
        if (child->get_component<rt::Button>())
            ctx.error("", "the child " + child->path() + " has a Button, and my17open toggles " +
                              "every child of its node and Onback hides them all: the button " +
                              "goes with them");
}

void lint_dials(const my17clockchange& p, rt::LintContext& ctx) {
    // A nub of 0 is checked as cue 5, so a field left at 0 is not reported as a bad cue.
    check_cue(ctx, "nub", p.nub == 0 ? 5 : p.nub);
    std::vector<std::vector<std::string>> digits;
    for (std::size_t i = 0; i < p.mytext.size(); ++i) {
        std::string field = "mytext[" + std::to_string(i) + "]";
        // A dial that fails this check adds no digits, which leaves digits shorter than mytext and
        // so turns off the answer test below.
        if (!ctx.need(p.mytext[i], field, "a dial")) continue;
        const std::string& text = p.mytext[i]->text();
        if (text.size() != 1 || text[0] < '0' || text[0] > '9')
            ctx.error(field, "the dial " + p.mytext[i]->node()->path() + " shows \"" + text +
                                 "\", not one digit: a tap on it fails");
        // Whatever the dial shows now, it counts as able to reach each digit from 0 to 9, so a
        // wrong starting text does not also make the answer look impossible.
        std::vector<std::string> d;
        for (int k = 0; k <= 9; ++k) d.push_back(std::to_string(k));
        digits.push_back(std::move(d));
    }
    // The answer is tested only when every dial was found, since a missing one would make it look
    // too long. With three dials "407" can be joined, while "47" and "4a7" cannot.
    if (digits.size() == p.mytext.size() && count_joins(p.Mynub, digits) == 0)
        ctx.error("Mynub", "\"" + p.Mynub + "\" is not one digit for each of the " +
                               std::to_string(p.mytext.size()) + " dials: the puzzle never opens");
    ctx.check_indices("Onbtc", {{"mytext", p.mytext.size()}});
}

void lint_picture_tiles(const m13changetexture& p, rt::LintContext& ctx) {
    for (const auto& tile : p.RawimageList)
        if (tile) show_on(tile->node(), p.TextureList, "TextureList", ctx);
    ctx.check_indices("Onbtn", {{"RawimageList", p.RawimageList.size()}});
}

void lint_reveal(const m24get& p, rt::LintContext& ctx) {
    // Holds the pictures that some key reveals, filled from the calls that read well and used at
    // the end to drop readings nobody can press.
    std::set<int> wired;
    for (const rt::BoundCall* call : ctx.calls("Onbtn")) {
        // A missing or non-string argument is treated as an empty text, so the call still goes
        // through the same check.
        std::string text = call->arg && call->arg->is_string() ? call->arg->get<std::string>() : "";
        // The predicate accepts only readings of a single press, because one key must name one
        // picture.
        auto readings = code_readings(
            text, p.imagelist.size(), [](const Presses& k) { return k.size() == 1; }, 1);
        if (readings.empty())
            ctx.error(*call, "m24get.Onbtn(\"" + text + "\") on " + ctx.node().path() +
                                 " names no picture of imagelist, which holds " +
                                 std::to_string(p.imagelist.size()));
        else
            wired.insert(readings[0][0]);
    }
    check_keys(p.Passnub, "Passnub", "Onbtn", ctx);
    // From ten pictures on, the joined texts of the presses may be read more than one way.
    auto readings = code_readings(p.Passnub, p.imagelist.size(), [&wired](const Presses& k) {
        // Keeps a reading only if each of its pictures has a key. With twelve pictures "111" may
        // be read as 1, 1, 1 or 1, 11 or 11, 1; with no key for 11 only the first remains.
        return std::all_of(k.begin(), k.end(), [&wired](int i) { return wired.contains(i); });
    });
    // A second reading is a warning and not an error: it does not mean that the answer cannot be
    // entered, which check_keys has already tested.
    if (readings.size() > 1)
        ctx.warning("Passnub", read_two_ways(p.Passnub, readings, "the puzzle"));
}

void lint_frames(const PictureFrames& p, rt::LintContext& ctx) {
    for (const auto& frame : p.myimage) show_on(frame.get(), p.Mtextuer, "Mtextuer", ctx);
    ctx.check_indices("OnbtC", {{"myimage", p.myimage.size()}});
}

void lint_face_wheels(const IchangeImage& p, rt::LintContext& ctx) {
    ctx.check_indices("Onaddbt", {{"Mtexture", p.Mtexture.size()}});
    ctx.check_indices("Onbt", {{"Mtexture", p.Mtexture.size()}});
}

void lint_stepper(const changeImage& p, rt::LintContext& ctx) {
    const auto& pictures = p.Changetexture;
    for (std::size_t j = 0; j < pictures.size(); ++j) {
        // The search covers only the entries before j, so the first of two equal pictures is not
        // reported, only the later one. With P, Q, P, R entry 2 repeats entry 0: a step from it
        // goes on to Q, and R is never reached.
        auto first = std::find(pictures.begin(), pictures.begin() + j, pictures[j]);
        if (first != pictures.begin() + j)
            ctx.error("Changetexture[" + std::to_string(j) + "]",
                      "repeats Changetexture[" + std::to_string(first - pictures.begin()) +
                          "]: a step from it goes on from the first, and the stepping comes round "
                          "again before the last picture");
    }
    if (p.changetag) show_on(p.changetag->node(), pictures, "Changetexture", ctx);
}

void lint_judge(const jugetrue& p, rt::LintContext& ctx) {
    // Here a nub of 0 is not checked at all, unlike in lint_dials, where it is checked as cue 5.
    if (p.nub != 0) check_cue(ctx, "nub", p.nub);
}

void lint_prop_pair(const JugeRLContrel& p, rt::LintContext& ctx) {
    for (const rt::BoundCall* call : ctx.calls("OnbuttonClick")) {
        // A call without a string argument becomes an empty name, which matches neither prop and
        // is therefore reported.
        std::string name = call->arg && call->arg->is_string() ? call->arg->get<std::string>() : "";
        if (name != "item10" && name != "item14")
            ctx.error(*call, "JugeRLContrel.OnbuttonClick(\"" + name + "\") on " +
                                 ctx.node().path() +
                                 ": the gate expects \"item10\" or \"item14\", the props the pair "
                                 "takes, and sets its marker for no other");
    }
    for (const auto& picture : p.List)
        if (picture)
            for (rt::Texture* t : {p.lefttexture, p.righttexture})
                ctx.may_show(*picture, t, t == p.lefttexture ? "lefttexture" : "righttexture");
}

}  // namespace game
