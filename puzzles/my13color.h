#pragma once
// Four colour tiles: each tap shows the tile and steps its state 0 blue, 1 green, 2 yellow,
// 3 red, then blue again. Solved when tiles 0 to 3 show their target colours, read from their
// tints, and every marker holds.

#include <array>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/math.h"
#include "puzzles/puzzle_tool.h"

namespace game {

class my13color : public rt::Behaviour {
public:
    // The colour of each state.
    static constexpr std::array<rt::Color, 4> kStateColours{{
        {0, 0, 1, 1},
        {0, 1, 0, 1},
        {1, 0.92156863f, 0.015686275f, 1},
        {1, 0, 0, 1},
    }};
    // What tiles 0 to 3 must show: green, yellow, red, blue. From states 0 a tile k needs k + 1
    // taps.
    static constexpr std::array<rt::Color, 4> kTargetColours{
        {kStateColours[1], kStateColours[2], kStateColours[3], kStateColours[0]}};

    NodeList Open;
    NodeList Close;
    NodeList MyImage;        // the tiles, each with an Image; at least four
    std::vector<int> Mynub;  // one state per tile
    NodeList TrueList;

    void Onbt(int nub);
    void Onsuccess();
    // Hides every tile and turns it white. The states stay, so the next tap goes on from them.
    void Onback();

    static void describe(rt::ClassInfo<my13color>& c);
};

}  // namespace game
