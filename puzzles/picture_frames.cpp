/*
 * A tap matches the selected prop's image to a picture, puts that picture into the tapped frame if
 * it is empty, and then compares all the answer's frames with the answer. When they match, the
 * props are used up and a delayed closing starts, whose handle blocks further taps while it runs.
 * The frames' own textures and active flags hold the progress. The two concrete classes share all
 * of this and differ only in the Answer they return.
 */
#include "puzzles/picture_frames.h"

#include "audio/Volume.h"
#include "inventory/Props_button.h"
#include "inventory/field_checks.h"
#include "platform/components/image.h"
#include "platform/registry.h"
#include "puzzles/field_rules.h"
#include "puzzles/node_steps.h"
#include "puzzles/pattern_lint.h"
#include "puzzles/selected_prop.h"

namespace game {

namespace {

// What OnMtexturenub answers for no picture, whatever the length of Mtextuer.
constexpr std::size_t kNone = 4;

// Position is the frame and value the picture: frame 0 must show Mtextuer[3], frame 1 Mtextuer[2],
// and so on.
const PictureFrames::Answer kM40{39, 4, {3, 2, 0, 1}};
// Only the first three pictures are read, as frames is 3; the last 0 just fills the array.
const PictureFrames::Answer kU28{36, 3, {1, 2, 0, 0}};

// Faults unless there are enough frames and pictures for the answer, and a prop picture for
// every frame picture.
Fault frames_fault(const PictureFrames& p, const PictureFrames::Answer& a) {
    // Each answer uses pictures 0 to frames - 1, so this minimum for Mtextuer also keeps the
    // answer's indices within it.
    return first_fault({too_short(p.myimage.size(), a.frames, "myimage"),
                        too_short(p.Mtextuer.size(), a.frames, "Mtextuer"),
                        too_short(p.itemtexture.size(), p.Mtextuer.size(), "itemtexture")});
}

}  // namespace

template <class T>
void PictureFrames::describe_frames(rt::ClassInfo<T>& c) {
    c.field("Mtextuer", &PictureFrames::Mtextuer)
        .field("itemtexture", &PictureFrames::itemtexture)
        .field("itm", &PictureFrames::itm)
        .field("myimage", &PictureFrames::myimage)
        .field("Open", &PictureFrames::Open)
        .field("close", &PictureFrames::close)
        .field("truelist", &PictureFrames::truelist)
        .field("itemlist", &PictureFrames::itemlist)
        .handler("OnbtC", &PictureFrames::OnbtC)
        .handler("Onback", &PictureFrames::Onback)
        .validate([](const T& p) {
            // The base reference is needed for access: the derived classes declare answer()
            // private, while PictureFrames may call its own.
            const PictureFrames& frames = p;
            return frames_fault(frames, frames.answer());
        })
        .lint([](const T& p, rt::LintContext& ctx) { lint_frames(p, ctx); });
}

void m40control::describe(rt::ClassInfo<m40control>& c) {
    describe_frames(c);
}

void U28change::describe(rt::ClassInfo<U28change>& c) {
    describe_frames(c);
}

const PictureFrames::Answer& m40control::answer() const {
    return kM40;
}

const PictureFrames::Answer& U28change::answer() const {
    return kU28;
}

std::vector<rt::Image*> PictureFrames::frames() const {
    std::vector<rt::Image*> out;
    for (std::size_t i = 0; i < myimage.size(); ++i)
        out.push_back(&component_of<rt::Image>(myimage[i], "myimage[" + std::to_string(i) + "]"));
    return out;
}

std::optional<std::size_t> PictureFrames::placed_picture() const {
    SelectedProp selected = selected_prop(itm, "itm");
    if (!selected) return std::nullopt;
    // Both sizes bound the loop because OnMtexture, OnMtexturenub and Onm get here without calling
    // frames_fault first.
    for (std::size_t k = 0; k < Mtextuer.size() && k < itemtexture.size(); ++k)
        if (selected.image->texture() == itemtexture[k]) return k;
    return std::nullopt;
}

bool PictureFrames::OnMtexture() const {
    return placed_picture().has_value();
}

int PictureFrames::OnMtexturenub() const {
    return static_cast<int>(placed_picture().value_or(kNone));
}

bool PictureFrames::Onm() const {
    std::optional<std::size_t> k = placed_picture();
    if (!k) return true;
    // Compares textures whether or not the frame is active, so a hidden frame that kept its
    // picture would still block it.
    for (rt::Image* frame : frames())
        if (frame->texture() == Mtextuer[*k]) return false;
    return true;
}

void PictureFrames::OnbtC(int nub) {
    // Without this a tap during the wait would find the answer still shown, use the props again
    // and start a second closing.
    if (closing_.handle.is_running()) return;
    const Answer& a = answer();
    // Faults, frames and props are all looked up before anything changes, even the props that only
    // a solving tap needs.
    refuse(frames_fault(*this, a));
    element(myimage, nub, "myimage");
    auto shown = frames();
    need_all(truelist, "truelist");
    std::vector<Props_button*> props;
    for (std::size_t i = 0; i < itemlist.size(); ++i)
        props.push_back(&prop_on(itemlist[i], "itemlist[" + std::to_string(i) + "]"));

    rt::Image& frame = *shown[static_cast<std::size_t>(nub)];
    std::optional<std::size_t> k = placed_picture();
    if (k && Onm() && !frame.node()->active_self()) {
        play_cue(world_ref(), a.cue);
        frame.node()->set_active(true);
        frame.set_texture(Mtextuer[*k]);
    }
    // This runs even when the tap placed nothing, so if truelist becomes active after the last
    // picture is placed, a tap on any frame can still solve the puzzle.
    if (!MyPassWordTool::JugeTrue(truelist)) return;
    for (std::size_t i = 0; i < a.frames; ++i)
        if (shown[i]->texture() != Mtextuer[static_cast<std::size_t>(a.pictures[i])]) return;
    for (Props_button* prop : props) prop->Onback();
    closing_.handle = start_sequence(waitclose(), "waitclose");
}

rt::Sequence PictureFrames::waitclose() {
    return own_success(world_ref(), 0.5, Open, close, 5, rt::Ref<rt::Node>(node()));
}

void PictureFrames::Onback() {
    for (rt::Image* frame : frames()) {
        // Both steps matter: OnbtC fills only inactive frames, and Onm refuses a picture that some
        // frame still holds.
        frame->node()->set_active(false);
        frame->set_texture(nullptr);
    }
}

}  // namespace game
