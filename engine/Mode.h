#pragma once
// The seven modes and three logics by name. Their numbers are what "set.dat"
// stores and what the menus and the mode list order by, so they never change.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/AsciiText.h"

namespace tb {

enum class Mode : std::uint8_t {
    Simple = 0,
    Engineering = 1,
    Statistics = 2,
    Units = 3,
    Currency = 4,
    Mortgage = 5,
    Tip = 6,
};
inline constexpr int kModeCount = 7;

enum class Logic : std::uint8_t { Simple = 0, Algebraic = 1, Rpn = 2 };
inline constexpr int kLogicCount = 3;

constexpr int toInt(Mode m) { return static_cast<int>(m); }
constexpr int toInt(Logic l) { return static_cast<int>(l); }
// False for a number cast in from outside the range.
constexpr bool isKnown(Mode m) { return toInt(m) < kModeCount; }
constexpr bool isKnown(Logic l) { return toInt(l) < kLogicCount; }
// Out-of-range numbers (from a damaged file) give the first mode or logic.
constexpr Mode modeFromInt(int n) { return n >= 0 && n < kModeCount ? static_cast<Mode>(n) : Mode::Simple; }
constexpr Logic logicFromInt(int n) { return n >= 0 && n < kLogicCount ? static_cast<Logic>(n) : Logic::Simple; }

// Simple and Engineering: the modes with a logic, memories and the tape.
constexpr bool isCalculatorMode(Mode m) { return m == Mode::Simple || m == Mode::Engineering; }
// Currency and mortgage: the modes whose read-outs are input fields the user selects.
constexpr bool hasInputFields(Mode m) { return m == Mode::Currency || m == Mode::Mortgage; }
// Unit, currency, mortgage and tip: the converter modes.
constexpr bool isConverterMode(Mode m) { return toInt(m) >= toInt(Mode::Units); }
// Currency, mortgage and tip: the modes that count money (fixed precision, short read-out).
constexpr bool isMoneyMode(Mode m) { return m == Mode::Currency || m == Mode::Mortgage || m == Mode::Tip; }

inline constexpr std::array<Mode, kModeCount> kAllModes{Mode::Simple, Mode::Engineering, Mode::Statistics,
                                                        Mode::Units, Mode::Currency, Mode::Mortgage, Mode::Tip};
inline constexpr std::array<Logic, kLogicCount> kAllLogics{Logic::Simple, Logic::Algebraic, Logic::Rpn};

// The names of the command line (--mode, --logic), in number order.
inline constexpr std::array<std::string_view, kModeCount> kModeNames{
    "simple", "engineering", "statistics", "units", "currency", "mortgage", "tip"};
inline constexpr std::array<std::string_view, kLogicCount> kLogicNames{"simple", "algebraic", "rpn"};

constexpr std::string_view modeName(Mode m) { return kModeNames[static_cast<std::size_t>(m)]; }
constexpr std::string_view logicName(Logic l) { return kLogicNames[static_cast<std::size_t>(l)]; }
// Case-insensitive; nothing for a name that is none of them.
constexpr std::optional<Mode> modeFromName(std::string_view name)
{
    for (int i = 0; i < kModeCount; ++i)
        if (equalsIgnoringAsciiCase(name, kModeNames[static_cast<std::size_t>(i)]))
            return static_cast<Mode>(i);
    return std::nullopt;
}
constexpr std::optional<Logic> logicFromName(std::string_view name)
{
    for (int i = 0; i < kLogicCount; ++i)
        if (equalsIgnoringAsciiCase(name, kLogicNames[static_cast<std::size_t>(i)]))
            return static_cast<Logic>(i);
    return std::nullopt;
}

} // namespace tb
