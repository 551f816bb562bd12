#pragma once
// The hint button of every view of a level, and its panel: a nudge (where to look), a direction
// (which thing and what to do) and the answer (the button to tap next, marked where it is, step by
// step until the next saved change), all for the saved state the player is in now, from the
// level's hint table (flow/hint_table.h). The words are the author's (HintWords); the answer is
// the table's, and comes after a rewarded video, or at once when there is no ad to show. The
// search of a level's states never taps these buttons (player_aid).

#include <optional>
#include <string>

#include "flow/hint_table.h"
#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/math.h"

namespace rt {
class Button;
class Text;
}  // namespace rt

namespace game {

class HintGuide : public rt::Behaviour {
public:
    enum class Tier { none, nudge, direction, waiting, answer };

    // The button that opens the panel; the panel with its tier buttons and its way out.
    rt::Ref<rt::Node> button;
    rt::Ref<rt::Node> panel;
    rt::Ref<rt::Node> nudge_button;
    rt::Ref<rt::Node> direction_button;
    rt::Ref<rt::Node> answer_button;
    rt::Ref<rt::Node> close_button;
    // Shown when no step can be reached from where the player is: the level opened again on
    // its saved files, where the table's steps start (nothing is lost, every tap is saved).
    rt::Ref<rt::Node> room_button;
    // What the panel says.
    rt::Ref<rt::Text> words;
    // Set over the button the answer points at; its label counts the steps.
    rt::Ref<rt::Node> marker;
    rt::Ref<rt::Text> marker_text;

    void on_first_activation() override;
    void on_frame() override;
    void on_destroy() override;

    void Open();
    void Close();
    void Nudge();
    void Direction();
    void Answer();
    void Room();

    Tier tier() const { return tier_; }
    // The button the answer marks now ("#id" or a path as the table names it); empty for none.
    const std::string& marked() const { return marked_; }
    // The marked tap is the one that ends the level.
    bool marks_end() const { return marks_end_; }
    // Taps from the player's state to the end on a shortest way; -1 when the table has none.
    int taps_to_end();
    // The key of the player's saved state now (flow/hint_table.h); empty without a table.
    std::string saved_state() {
        entry();
        return key_;
    }
    // The player's world is one the table keeps apart from a restart on its files (a restart
    // would not bring them back).
    bool going_on() {
        entry();
        return live_ && table_ && table_->going_on.contains(key_);
    }

    static void describe(rt::ClassInfo<HintGuide>& c);

private:
    // The entry for the player's state now; null when the table has none. A new saved state
    // starts its steps again and ends an answer being shown.
    const HintEntry* entry();
    std::string state_key();
    void load_table();
    void say(const std::string& text);
    std::string author_words(const HintEntry& e, bool nudge) const;
    void show_answer();
    // Points the marker at the first step from the player's progress that a finger can reach.
    void place_marker();
    void unhook();
    void on_step_tapped(int step);
    void on_cover_tapped();
    void mark(rt::Node& node, rt::Vec2 at, const std::string& name, const std::string& words);
    void offer_room();
    void stop_video();

    std::optional<HintTable> table_;
    bool table_read_ = false;
    std::string key_;
    int progress_ = 0;
    Tier tier_ = Tier::none;
    std::string marked_;
    bool marks_end_ = false;
    // Covers tapped since the last step or saved change: one that is no way out is not marked
    // again.
    int covers_tapped_ = 0;
    // The files were handed over by this world (not read at its start).
    bool live_ = false;
    rt::Ref<rt::Button> hooked_;
    // The state whose answer was paid for: asked again there, it comes at once.
    std::string earned_;
    int failures_at_ = 0;
};

}  // namespace game
