/*
 * Checks how a scene sets up four kinds of dial lock: that the nodes they use are there, that
 * handler calls carry valid indices, and that the stored answer can be entered. For letter and
 * picture wheels it lists every text a wheel can contribute and counts how the answer splits into
 * them; for the matrix it reads the answer back as key presses. An answer that cannot be entered
 * is an error, and for picture wheels and the matrix one that can be entered in two ways is a
 * warning.
 */
#include "puzzles/dial_lock_lint.h"

#include "audio/cue_checks.h"
#include "platform/lint/lint_context.h"
#include "puzzles/Arrow_password.h"
#include "puzzles/Letter_pass.h"
#include "puzzles/Matrix_password.h"
#include "puzzles/Password.h"
#include "puzzles/code_lint.h"

namespace game {

namespace {

// Shared by the locks that open with one node shown and one hidden; picture wheels switch four
// nodes and check them on their own.
void need_opening(const rt::Ref<rt::Node>& open, const rt::Ref<rt::Node>& disappear,
                  rt::LintContext& ctx) {
    ctx.need(open, "Open", "the opening shows it");
    ctx.need(disappear, "Disappear", "the opening hides it");
}

// Checks one answer, a code joined of one option per wheel: an error when no setting shows it,
// a warning when two do.
void check_joined(const std::string& answer, const char* field,
                  const std::vector<std::vector<std::string>>& options, bool warn_twice,
                  rt::LintContext& ctx) {
    // The count stops at two, so 2 means two or more. With options "1" and "11" on the first wheel
    // and "2" and "12" on the second, "112" splits as 1, 12 and as 11, 2.
    std::size_t ways = count_joins(answer, options);
    if (ways == 0)
        ctx.error(field, "no setting of the " + std::to_string(options.size()) +
                             " wheels shows \"" + answer + "\": the lock never opens");
    else if (ways > 1 && warn_twice)
        ctx.warning(field, "\"" + answer + "\" is shown by more than one setting of the wheels: " +
                               "each of them opens the lock");
}

}  // namespace

void lint_arrows(const Arrow_password& a, rt::LintContext& ctx) {
    ctx.need(a.Prompt_information, "Prompt_information", "the lock opens only while it is active");
    need_opening(a.Open, a.Disappear, ctx);
    ctx.need_each(a.Direction, "Direction", "an arrow turns it");
    // The length must match as well as the digits: for three arrows "031" passes, "03" is too
    // short and "041" has a digit out of range.
    bool digits = a.num.size() == a.Direction.size();
    for (char c : a.num) digits &= c >= '0' && c <= '3';
    if (!digits)
        ctx.error("num", "\"" + a.num + "\" is not one digit 0 to 3 for each of the " +
                             std::to_string(a.Direction.size()) + " arrows: the lock never opens");
    // An index that names no arrow turns nothing.
    ctx.check_indices("On_Num", {{"Direction", a.Direction.size()}}, rt::Severity::warning);
}

void lint_letters(const Letter_pass& l, rt::LintContext& ctx) {
    need_opening(l.Open, l.Disappear, ctx);
    ctx.need_each(l.Prompt_information, "Prompt_information",
                  "the lock opens only while every prompt node is active");
    std::vector<std::vector<std::string>> shown;
    for (std::size_t i = 0; i < l.Le.size(); ++i) {
        const Letter& wheel = l.Le[i];
        // The lock compares label texts, so a wheel's options are more than its symbols: it can
        // also show Lock_name after a reset, and the scene's own text until its first turn.
        std::vector<std::string> faces = wheel.Letter_num;
        faces.push_back(l.Lock_name);
        if (ctx.need(wheel.Direction, rt::LintContext::entry("Le", i) + ".Direction",
                     "the wheel's label is read"))
            faces.push_back(wheel.Direction->text());
        // Added even when the label is missing, so that each wheel keeps its place in the answer
        // and one bad reference does not also make the answer look unreachable for want of a
        // wheel.
        shown.push_back(std::move(faces));
    }
    // Passes false: only an answer that no setting shows is reported, not one with several
    // readings.
    check_joined(l.num, "num", shown, false, ctx);
    ctx.check_indices("On_Num", {{"Le", l.Le.size()}});
}

void lint_picture_wheels(const Password& p, rt::LintContext& ctx) {
    ctx.need(p.Prompt_information, "Prompt_information", "the lock opens only while it is active");
    const std::pair<const rt::Ref<rt::Node>*, const char*> switched[] = {
        {&p.xyy_1, "xyy_1"}, {&p.xyy_2, "xyy_2"}, {&p.xyy_3, "xyy_3"}, {&p.xyy_4, "xyy_4"}};
    for (auto [ref, name] : switched) ctx.need(*ref, name, "the opening switches it");
    check_cue(ctx, "sounds", p.sounds);
    std::vector<std::vector<std::string>> values;
    for (std::size_t i = 0; i < p.num.size(); ++i) {
        const number& wheel = p.num[i];
        std::string field = rt::LintContext::entry("num", i);
        if (wheel.num_texture.empty())
            ctx.error(field + ".num_texture", "is empty: a wheel shows one face for each value");
        if (ctx.need(wheel.num_button, field + ".num_button", "the wheel's face"))
            for (std::size_t k = 0; k < wheel.num_texture.size(); ++k)
                ctx.may_show(*wheel.num_button->node(), wheel.num_texture[k],
                             field + ".num_texture[" + std::to_string(k) + "]");
        // The scene's value and the one Onback sets may lie outside the faces, yet both count in
        // the joined text until the wheel turns. With four faces, n at 7, Initial_value 0 and
        // Initial off, the options are 7, -1 and 0 to 3.
        std::vector<std::string> v{std::to_string(wheel.n),
                                   std::to_string(p.Initial ? 0 : wheel.Initial_value - 1)};
        for (std::size_t k = 0; k < wheel.num_texture.size(); ++k) v.push_back(std::to_string(k));
        values.push_back(std::move(v));
    }
    check_joined(p.Answer, "Answer", values, true, ctx);
    ctx.check_indices("On_Num", {{"num", p.num.size()}});
}

void lint_matrix(const Matrix_password& m, rt::LintContext& ctx) {
    ctx.need(m.Prompt_information, "Prompt_information", "the lock opens only while it is active");
    need_opening(m.Open, m.Disappear, ctx);
    // Every press fetches the images of all keys, so a single key without an Image stops the whole
    // matrix and not just itself.
    for (std::size_t i = 0; i < m.number.size(); ++i)
        if (ctx.need(m.number[i], rt::LintContext::entry("number", i), "a key of the matrix"))
            ctx.need_on<rt::Image>(m.number[i]->node(), rt::LintContext::entry("number", i),
                                   "a pressed key vanishes");
    // The same bound as in OnPassword, where the sixth press clears the entry. It counts presses
    // and not characters: with 13 keys "101112" is accepted as 10, 11, 12, while its reading as
    // six single digits is refused.
    auto five = [](const Presses& p) { return !p.empty() && p.size() <= 5; };
    auto readings = code_readings(m.value1, m.number.size(), five);
    if (readings.empty())
        ctx.error("value1", "\"" + m.value1 + "\" is not one to five presses of the " +
                                std::to_string(m.number.size()) + " keys: the lock never opens");
    else if (readings.size() > 1)
        ctx.warning("value1", read_two_ways(m.value1, readings, "the lock"));
    ctx.check_indices("OnPassword", {{"number", m.number.size()}});
}

}  // namespace game
