#pragma once
// The fixed key layouts of the seven modes, in key-list order (which decides the
// drawing order), with the groups the keypad shows and hides together.
#include <cstdint>
#include <span>

#include "engine/KeyCode.h"
#include "engine/Mode.h"

namespace tb {

enum class KeyBehaviour : std::uint8_t { Momentary = 0, SelectorItem = 1, Sticky = 2 };

// Ranges of the key list shown or hidden together.
enum class KeyGroup : std::uint8_t { None, FunctionRow, HexRow, PageA, PageB };

// Keys the keypad has to find again after building.
enum class KeyRole : std::uint8_t {
    None, Shift, Hyp, Equals, ClearEntry, OpenParen, CloseParen, FunctionPage1, FunctionPage2,
    XPage, YPage,
};

struct KeyDef {
    int kind;     // sprite index in the mode's set
    int x, y;     // base pixels
    int codes[4]; // plain, SHIFT, HYP, SHIFT+HYP
    int codeCount; // 1 plain only, 2 with SHIFT, 4 with SHIFT and HYP
    KeyBehaviour behaviour = KeyBehaviour::Momentary;
    KeyGroup group = KeyGroup::None;
    KeyRole role = KeyRole::None;
};

enum class SelectorId : std::uint8_t { Radix, Angle, WordSize, Model };

struct SelectorDef {
    SelectorId id;
    std::span<const KeyDef> items;
};

struct KeypadLayout {
    int mode;
    int spriteSet;         // 0 simple, 1 scientific, 2 money
    int areaLeft, areaTop, areaRight, areaBottom; // keypadArea, base pixels
    std::span<const KeyDef> keys;
    std::span<const SelectorDef> selectors;
};

const KeypadLayout& keypadLayout(Mode mode);

// The code that the = key carries under RPN logic.
inline constexpr KeyCode kRpnEqualsCode = Key::Enter;

} // namespace tb
