#pragma once
// Picture frames filled by using props on them: a tap on an empty frame with a prop selected
// places the prop's picture, each picture in one frame at most. Solved when the frames show the
// pictures of the class's answer: every prop of itemlist is used up at once, and 0.5 s later the
// Open and close lists switch, cue 5 plays and the puzzle hides its own node. Taps while that
// wait runs are ignored.

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace rt {
class Image;
class Texture;
}  // namespace rt

namespace game {

class PictureFrames : public rt::Behaviour {
public:
    std::vector<rt::Texture*> Mtextuer;     // picture k goes into a frame
    std::vector<rt::Texture*> itemtexture;  // the image of the prop that places picture k
    rt::Ref<rt::Node> itm;                  // the selection marker
    NodeList myimage;                       // the frames, each with an Image; inactive is empty
    NodeList Open;
    NodeList close;
    NodeList truelist;
    NodeList itemlist;  // props, used up when the puzzle is solved

    void OnbtC(int nub);
    // Hides every frame and clears its picture. The props stay as they are.
    void Onback();

    // True when a prop is selected and its image shows one of itemtexture.
    bool OnMtexture() const;
    // Returns the lowest k whose itemtexture the selected prop's image shows; 4 when none does.
    int OnMtexturenub() const;
    // True when no frame shows the picture the selected prop places, and when none is selected.
    bool Onm() const;

    // What a class's frames must show, as indices into Mtextuer, and its placing cue.
    struct Answer {
        int cue;
        std::size_t frames;
        std::array<int, 4> pictures;
    };

protected:
    virtual const Answer& answer() const = 0;
    template <class T>
    static void describe_frames(rt::ClassInfo<T>& c);

private:
    // Runs the closing. Copying does not copy the handle, so a copy of the puzzle does not
    // share it.
    struct Closing {
        rt::SequenceHandle handle;
        Closing() = default;
        Closing(const Closing&) {}
        Closing& operator=(const Closing&) { return *this; }
    };

    // Returns the lowest k whose itemtexture the selected prop's image shows.
    std::optional<std::size_t> placed_picture() const;
    std::vector<rt::Image*> frames() const;
    rt::Sequence waitclose();

    Closing closing_;
};

// Four frames: pictures 3, 2, 0, 1; placing plays cue 39.
class m40control : public PictureFrames {
public:
    static void describe(rt::ClassInfo<m40control>& c);

private:
    const Answer& answer() const override;
};

// Three frames: pictures 1, 2, 0; placing plays cue 36.
class U28change : public PictureFrames {
public:
    static void describe(rt::ClassInfo<U28change>& c);

private:
    const Answer& answer() const override;
};

}  // namespace game
