#pragma once
// The decimal and group separator characters and the negative-money style,
// from the user's regional settings or from the Settings' own choices.
#include "app/core/Settings.h"

#include <string>

namespace tb {

struct NumberSettings;

// What the regional settings say; empty texts and -1 mean "could not be read".
struct RegionalInfo {
    std::u16string decimalSeparator;
    std::u16string thousandsSeparator;
    int negativeCurrencyFormat = -1; // the conventional codes 0..15
};

// The user's locale (LC_NUMERIC and LC_MONETARY of the environment), read
// without touching the process locale.
RegionalInfo readSystemRegionalInfo();

struct Separators {
    char16_t decimal = u'.';
    char16_t group = u',';
    int negativeMoneyStyle = 0; // 0 leading minus, 1 trailing minus, 2 parentheses
};

// 1, 2, 5, 8, 9, 12 give 0; 3, 6, 7, 10, 11, 13 give 1; 0, 4, 14, 15 give 2;
// anything else 0.
int moneyStyleFromFormat(int negativeCurrencyFormat);

// The character of a separator setting: 0 '.', 1 ',', 2 ' ', 3 '\''.
char16_t separatorChar(int index);

Separators computeSeparators(const Settings& s, const RegionalInfo& regional);

// Stores the separators into the number settings.
void applySeparators(const Separators& sep, NumberSettings& ns);

} // namespace tb
