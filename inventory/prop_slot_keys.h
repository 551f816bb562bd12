#pragma once
// The preference keys of a prop slot: the prefix followed by the slot number in decimal
// ("save15"). Slot i is the prop at position i of the level's prop list.

#include <string>

namespace game::keys {

inline std::string slot(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

// Place of the prop of slot i: 0 not picked up, 1 in the inventory bar, 2 parked.
inline std::string save(int i) {
    return slot("save", i);
}
inline std::string butto(int i) {
    return slot("butto", i);
}
inline std::string prop(int i) {
    return slot("prop", i);
}
inline std::string ColorButton(int i) {
    return slot("ColorButton", i);
}
inline std::string itme(int i) {
    return slot("itme", i);
}
// Name of the prop's current picture (string).
inline std::string saveitm(int i) {
    return slot("saveitm", i);
}
// 1: the prop is used up and shown dimmed.
inline std::string itm_colol(int i) {
    return slot("itm_colol", i);
}
inline std::string Props_fjname(int i) {
    return slot("Props_fjname", i);
}

// A new game resets the slots 0 to 15.
inline constexpr int kSlots = 16;

// The keys a slot save writes. Built once, since a slot is saved at every click.
struct SlotKeys {
    explicit SlotKeys(int i)
        : save(keys::save(i)),
          butto(keys::butto(i)),
          prop(keys::prop(i)),
          ColorButton(keys::ColorButton(i)),
          itme(keys::itme(i)),
          saveitm(keys::saveitm(i)) {}
    std::string save, butto, prop, ColorButton, itme, saveitm;
};

}  // namespace game::keys
