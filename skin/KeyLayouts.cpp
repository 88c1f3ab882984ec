/*
 * Holds the key positions and codes of the seven modes as constant tables and hands out the table
 * for one mode. Small helper functions turn short argument lists into KeyDef entries, the arrays
 * collect them, and kLayouts ties keys, selectors, sprite set and tap area to a mode number.
 * Keypad::build() walks the entries in order, so a table's order decides drawing, hit-testing and
 * the index ranges of its groups.
 */
#include "skin/KeyLayouts.h"

#include <array>

namespace tb {

namespace {

using B = KeyBehaviour;
using G = KeyGroup;
using R = KeyRole;

// The one code fills all four slots, so no modifier slot is left at 0, and codeCount 1 makes
// makeKey() pass on the first alone. key(0, 43, 118, 12) gives {12, 12, 12, 12}.
constexpr KeyDef key(int kind, int x, int y, int code, G group = G::None, R role = R::None,
                     B behaviour = B::Momentary)
{
    return KeyDef{kind, x, y, {code, code, code, code}, 1, behaviour, group, role};
}

// codeCount 2 makes makeKey() pass the plain and SHIFT codes. The HYP slots repeat the plain code:
// 75 with 78 gives {75, 78, 75, 75}.
constexpr KeyDef shifted(int kind, int x, int y, int code, int shiftCode, B behaviour = B::Momentary)
{
    return KeyDef{kind, x, y, {code, shiftCode, code, code}, 2, behaviour, G::None, R::None};
}

// The arguments follow the slot order of KeyDef::codes. With 60, 64, 69, 72 the key carries 72 for
// SHIFT and HYP together.
constexpr KeyDef modified(int kind, int x, int y, int code, int shiftCode, int hypCode, int bothCode, G group)
{
    return KeyDef{kind, x, y, {code, shiftCode, hypCode, bothCode}, 4, B::Momentary, group, R::None};
}

// ---- Mode 0, Simple ----------------------------------------------------------------
constexpr std::array kSimpleKeys{
    key(0, 43, 118, 12), key(0, 43, 155, 9), key(0, 43, 192, 6), key(0, 43, 229, 5),
    key(0, 82, 118, 13), key(0, 82, 155, 10), key(0, 82, 192, 7), key(0, 82, 229, 34),
    key(0, 121, 118, 14), key(0, 121, 155, 11), key(0, 121, 192, 8), key(2, 121, 229, 25),
    key(2, 160, 118, 29), key(2, 160, 155, 28), key(2, 160, 192, 27), key(2, 160, 229, 26),
    key(2, 199, 118, 30), key(2, 199, 155, 31), key(2, 199, 192, 32),
    key(2, 199, 229, 33, G::None, R::Equals),
    key(1, 160, 82, 1), key(1, 82, 82, 2, G::None, R::ClearEntry), key(1, 4, 82, 3),
    key(3, 4, 118, 22), key(3, 4, 155, 21), key(3, 4, 192, 24), key(3, 4, 229, 23),
    key(4, 4, 50, 90), key(4, 82, 50, 88), key(4, 160, 50, 89),
};

// ---- Modes 1 and 2: the lower block -------------------------------------------------
constexpr int kRow1 = 157, kRow2 = 184, kRow3 = 211, kRow4 = 238;

// Keys of one group must stand next to each other, because Keypad keeps just the first and last
// index of a group and shows or hides everything between. PageA takes indexes 24 to 34, PageB 35
// to 45, FunctionRow 50 to 54 and HexRow 55 to 60. An ungrouped key put inside such a run would
// vanish with it. The two pages share their positions, so build() has to set their visibility once
// the keys exist.
constexpr std::array kEngineeringKeys{
    key(0, 43, kRow1, 12), key(0, 43, kRow2, 9), key(0, 43, kRow3, 6), key(0, 43, kRow4, 5),
    key(0, 82, kRow1, 13), key(0, 82, kRow2, 10), key(0, 82, kRow3, 7), key(0, 82, kRow4, 34),
    key(0, 121, kRow1, 14), key(0, 121, kRow2, 11), key(0, 121, kRow3, 8), key(1, 121, kRow4, 25),
    key(1, 160, kRow1, 35, G::None, R::OpenParen), key(1, 160, kRow2, 28), key(1, 160, kRow3, 26),
    key(1, 160, kRow4, 37),
    key(1, 199, kRow1, 36, G::None, R::CloseParen), key(1, 199, kRow2, 29), key(1, 199, kRow3, 27),
    key(1, 199, kRow4, 33, G::None, R::Equals),
    key(4, 199, 79, 3), key(4, 199, 59, 2, G::None, R::ClearEntry), key(4, 199, 39, 1),
    key(3, 4, 128, 63),
    // Fn1 page
    key(3, 4, 101, 91, G::PageA, R::FunctionPage1), key(3, 43, 101, 49, G::PageA),
    key(3, 82, 101, 50, G::PageA), key(3, 121, 101, 52, G::PageA), key(3, 160, 101, 54, G::PageA),
    key(3, 199, 101, 93, G::PageA), key(3, 43, 128, 30, G::PageA), key(3, 82, 128, 51, G::PageA),
    key(3, 121, 128, 53, G::PageA), key(3, 160, 128, 55, G::PageA), key(3, 199, 128, 31, G::PageA),
    // Fn2 page
    key(3, 4, 101, 92, G::PageB, R::FunctionPage2), key(3, 43, 101, 38, G::PageB),
    key(3, 82, 101, 39, G::PageB), key(3, 121, 101, 40, G::PageB), key(3, 160, 101, 56, G::PageB),
    key(3, 199, 101, 58, G::PageB), key(3, 43, 128, 41, G::PageB), key(3, 82, 128, 43, G::PageB),
    key(3, 121, 128, 42, G::PageB), key(3, 160, 128, 57, G::PageB), key(3, 199, 128, 59, G::PageB),
    key(2, 4, kRow1, 22), key(2, 4, kRow2, 21), key(2, 4, kRow3, 24), key(2, 4, kRow4, 23),
    // function row
    key(6, 4, 59, 68, G::FunctionRow, R::Hyp, B::Sticky),
    key(6, 4, 79, 48, G::FunctionRow, R::Shift, B::Sticky),
    modified(6, 52, 79, 60, 64, 69, 72, G::FunctionRow),
    modified(6, 101, 79, 61, 65, 70, 73, G::FunctionRow),
    modified(6, 150, 79, 62, 66, 71, 74, G::FunctionRow),
    // hex row
    key(7, 4, 79, 15, G::HexRow), key(7, 37, 79, 16, G::HexRow), key(7, 69, 79, 17, G::HexRow),
    key(7, 101, 79, 18, G::HexRow), key(7, 133, 79, 19, G::HexRow), key(7, 166, 79, 20, G::HexRow),
};

// An item's place in the list is the value stored in engineeringRadix. Index 0 brings up the
// function row and index 1 the hex row, so reordering the items changes their effect.
constexpr std::array kRadixItems{
    key(5, 4, 39, 44, G::None, R::None, B::SelectorItem), key(5, 52, 39, 45, G::None, R::None, B::SelectorItem),
    key(5, 100, 39, 46, G::None, R::None, B::SelectorItem), key(5, 148, 39, 47, G::None, R::None, B::SelectorItem),
};
// The items start at x 52 because the HYP key stands at x 4 in the same row. Each has a second
// code for SHIFT, which is why setShiftState() reaches this selector too.
constexpr std::array kAngleItems{
    shifted(5, 52, 59, 75, 78, B::SelectorItem), shifted(5, 100, 59, 76, 79, B::SelectorItem),
    shifted(5, 148, 59, 77, 80, B::SelectorItem),
};
// These share the row at y 59 with HYP and the angle items; applyRadixVisibility() shows them for
// a radix index other than 0, when the others are hidden.
constexpr std::array kWordSizeItems{
    key(8, 4, 59, 81, G::None, R::None, B::SelectorItem), key(8, 68, 59, 82, G::None, R::None, B::SelectorItem),
    key(8, 132, 59, 83, G::None, R::None, B::SelectorItem),
};
constexpr std::array kEngineeringSelectors{
    SelectorDef{SelectorId::Radix, kRadixItems},
    SelectorDef{SelectorId::Angle, kAngleItems},
    SelectorDef{SelectorId::WordSize, kWordSizeItems},
};

// The keys with codes 33 and 2 have no role here, so equalsKey_ and clearEntryKey_ stay null and
// logicChanged() leaves both codes alone. The page runs must stay unbroken: PageA is 24 to 34,
// PageB 35 to 45.
constexpr std::array kStatisticsKeys{
    key(0, 43, kRow1, 12), key(0, 43, kRow2, 9), key(0, 43, kRow3, 6), key(0, 43, kRow4, 5),
    key(0, 82, kRow1, 13), key(0, 82, kRow2, 10), key(0, 82, kRow3, 7), key(0, 82, kRow4, 34),
    key(0, 121, kRow1, 14), key(0, 121, kRow2, 11), key(0, 121, kRow3, 8), key(1, 121, kRow4, 25),
    key(1, 160, kRow1, 94), key(1, 160, kRow2, 28), key(1, 160, kRow3, 26), key(1, 160, kRow4, 37),
    key(1, 199, kRow1, 95), key(1, 199, kRow2, 29), key(1, 199, kRow3, 27), key(1, 199, kRow4, 33),
    key(4, 199, 79, 3), key(4, 199, 59, 2), key(4, 199, 39, 1),
    key(3, 4, 128, 109),
    // x page
    key(3, 4, 101, 107, G::PageA, R::XPage), key(3, 43, 101, 110, G::PageA),
    key(3, 82, 101, 111, G::PageA), key(3, 121, 101, 112, G::PageA), key(3, 160, 101, 113, G::PageA),
    key(3, 199, 101, 114, G::PageA), key(3, 43, 128, 115, G::PageA), key(3, 82, 128, 116, G::PageA),
    key(3, 121, 128, 117, G::PageA), key(3, 160, 128, 118, G::PageA), key(3, 199, 128, 119, G::PageA),
    // y page
    key(3, 4, 101, 108, G::PageB, R::YPage), key(3, 43, 101, 120, G::PageB),
    key(3, 82, 101, 121, G::PageB), key(3, 121, 101, 122, G::PageB), key(3, 160, 101, 123, G::PageB),
    key(3, 199, 101, 124, G::PageB), key(3, 43, 128, 125, G::PageB), key(3, 82, 128, 126, G::PageB),
    key(3, 121, 128, 127, G::PageB), key(3, 160, 128, 128, G::PageB), key(3, 199, 128, 129, G::PageB),
    key(2, 4, kRow1, 22), key(2, 4, kRow2, 21), key(2, 4, kRow3, 24), key(2, 4, kRow4, 23),
    key(6, 4, 59, 101), key(6, 53, 59, 102), key(6, 102, 59, 103), key(10, 151, 59, 96),
    key(9, 4, 79, 104), key(9, 69, 79, 105), key(9, 134, 79, 106),
};

// The list index is stored in selectedModel, and press() posts the chosen item's code at once.
constexpr std::array kModelItems{
    key(5, 4, 39, 97, G::None, R::None, B::SelectorItem), key(5, 52, 39, 98, G::None, R::None, B::SelectorItem),
    key(5, 100, 39, 99, G::None, R::None, B::SelectorItem), key(5, 148, 39, 100, G::None, R::None, B::SelectorItem),
};
constexpr std::array kStatisticsSelectors{SelectorDef{SelectorId::Model, kModelItems}};

// ---- Modes 3 to 6 ------------------------------------------------------------------
template <int Y1, int Y2, int Y3, int Y4, int Code4, bool Swap, int SwapY>
constexpr auto moneyKeys()
{
    // The 24 listed keys fill the array when Swap is false; otherwise one slot is left for the
    // extra key.
    std::array<KeyDef, Swap ? 25 : 24> keys{
        key(0, 43, Y1, 12), key(0, 43, Y2, 9), key(0, 43, Y3, 6), key(0, 43, Y4, 5),
        key(0, 82, Y1, 13), key(0, 82, Y2, 10), key(0, 82, Y3, 7), key(0, 82, Y4, 34),
        key(0, 121, Y1, 14), key(0, 121, Y2, 11), key(0, 121, Y3, 8), key(1, 121, Y4, Code4),
        key(1, 160, Y1, 29), key(1, 160, Y2, 28), key(1, 160, Y3, 27), key(1, 160, Y4, 26),
        key(3, 199, Y1, 1), key(3, 199, Y2, 2), key(3, 199, Y3, 3), key(1, 199, Y4, 33),
        key(2, 4, Y1, 22), key(2, 4, Y2, 21), key(2, 4, Y3, 24), key(2, 4, Y4, 23),
    };
    // Index 24 exists just when Swap is true, and if constexpr keeps this access out of the 24-key
    // versions.
    if constexpr (Swap)
        keys[24] = key(4, 179, SwapY, 87);
    return keys;
}

// The arguments are the four row positions, the code of the key at x 121 in the last row, then the
// extra key and its y. Here that makes 25 keys, the last at (179, 95).
constexpr auto kUnitKeys = moneyKeys<157, 184, 211, 238, 25, true, 95>();
constexpr auto kCurrencyKeys = moneyKeys<157, 184, 211, 238, 31, true, 67>();
constexpr auto kMortgageKeys = moneyKeys<157, 184, 211, 238, 31, false, 0>();
// The rows are 29 base pixels apart here, against 27 in the other three tables.
constexpr auto kTipKeys = moneyKeys<152, 181, 210, 239, 31, false, 0>();

// Rows must stay in mode order, since keypadLayout() uses the mode number as the index. The spans
// point into the arrays above, which have static storage and so outlive each use.
const std::array<KeypadLayout, 7> kLayouts{{
    {0, 0, 4, 50, 240, 268, kSimpleKeys, {}},
    {1, 1, 4, 39, 240, 268, kEngineeringKeys, kEngineeringSelectors},
    {2, 1, 4, 39, 240, 268, kStatisticsKeys, kStatisticsSelectors},
    {3, 2, 4, 95, 240, 260, kUnitKeys, {}},
    {4, 2, 4, 67, 240, 260, kCurrencyKeys, {}},
    {5, 2, 4, 152, 240, 260, kMortgageKeys, {}},
    {6, 2, 4, 152, 240, 260, kTipKeys, {}},
}};

} // namespace

// The mode number must be 0 to 6; Keypad::build() replaces an unknown mode with Simple before it
// asks.
const KeypadLayout& keypadLayout(Mode mode) { return kLayouts[std::size_t(toInt(mode))]; }

} // namespace tb
