/*
 * Works out the decimal and group characters and the negative-money style. The locale is read into
 * a RegionalInfo, computeSeparators combines that with the user's settings, and applySeparators
 * copies the result into the number settings. Values that cannot be read travel along as empty
 * texts or -1 and are replaced by defaults in computeSeparators.
 */
#include "app/core/Separators.h"

#include "engine/NumberSettings.h"
#include "resources/Resources.h"

#include <climits>
#include <langinfo.h>
#include <locale.h>

namespace tb {

namespace {

// The conventional negative-currency code from the POSIX monetary fields.
int formatFromPosix(int csPrecedes, int sepBySpace, int signPosn)
{
    // Unspecified fields arrive as -1 and make the whole format unknown.
    if (csPrecedes < 0 || csPrecedes > 1 || sepBySpace < 0 || sepBySpace > 2)
        return -1;
    // Spacing values 1 and 2 differ only in where the space goes, so both count as having one.
    bool p = csPrecedes == 1, s = sepBySpace != 0;
    switch (signPosn) {
    case 0: return p ? (s ? 14 : 0) : (s ? 15 : 4);
    case 1: return p ? (s ? 9 : 1) : (s ? 8 : 5);
    case 2: return p ? (s ? 11 : 3) : (s ? 10 : 7);
    case 3: return p ? (s ? 9 : 1) : (s ? 13 : 6);
    case 4: return p ? (s ? 12 : 2) : (s ? 10 : 7);
    default: return -1;
    }
}

// These items hold a small number in the first byte of the string, not text. CHAR_MAX marks an
// unspecified value; it is 127 or 255 depending on whether char is signed, so both are tested.
int langInfoChar(nl_item item, locale_t loc)
{
    const char* v = nl_langinfo_l(item, loc);
    if (!v)
        return -1;
    int c = static_cast<unsigned char>(v[0]);
    return c == CHAR_MAX || c == 0xFF ? -1 : c;
}

} // namespace

RegionalInfo readSystemRegionalInfo()
{
    RegionalInfo info;
    locale_t loc = newlocale(LC_NUMERIC_MASK | LC_MONETARY_MASK, "", static_cast<locale_t>(nullptr));
    // The untouched info leads to '.', ',' and a leading minus when the regional settings are in
    // use.
    if (!loc)
        return info;
    if (const char* d = nl_langinfo_l(RADIXCHAR, loc))
        info.decimalSeparator = res::fromUtf8(d);
    if (const char* t = nl_langinfo_l(THOUSEP, loc))
        info.thousandsSeparator = res::fromUtf8(t);
    info.negativeCurrencyFormat = formatFromPosix(langInfoChar(__N_CS_PRECEDES, loc),
                                                  langInfoChar(__N_SEP_BY_SPACE, loc),
                                                  langInfoChar(__N_SIGN_POSN, loc));
    // The texts returned by nl_langinfo_l belong to the locale object, so it may be freed only
    // after they have been converted.
    freelocale(loc);
    return info;
}

// Only the place of the sign survives; the symbol's side and the spacing are dropped. A trailing
// symbol with a space and a leading sign is format 8, hence style 0.
int moneyStyleFromFormat(int f)
{
    switch (f) {
    case 3: case 6: case 7: case 10: case 11: case 13:
        return 1;
    case 0: case 4: case 14: case 15:
        return 2;
    default:
        return 0;
    }
}

char16_t separatorChar(int index)
{
    switch (index) {
    case 1: return u',';
    case 2: return u' ';
    case 3: return u'\'';
    default: return u'.';
    }
}

Separators computeSeparators(const Settings& s, const RegionalInfo& regional)
{
    Separators sep;
    if (!s.regional) {
        sep.decimal = separatorChar(s.decimalSeparator);
        sep.group = separatorChar(s.groupSeparator);
        sep.negativeMoneyStyle = 0;
        return sep;
    }
    // Only the first UTF-16 unit of each text is used. With a decimal comma and no grouping text,
    // the group starts as ',', collides with the decimal below and becomes '.'.
    sep.decimal = regional.decimalSeparator.empty() ? u'.' : regional.decimalSeparator[0];
    sep.group = regional.thousandsSeparator.empty() ? u',' : regional.thousandsSeparator[0];
    // The read-out fonts have a plain space only; POSIX locales use the
    // narrow or thin no-break spaces where others use U+00A0.
    if (sep.group == u'\u00A0' || sep.group == u'\u2007' || sep.group == u'\u2009' || sep.group == u'\u202F')
        sep.group = u' ';
    // Locales without a grouping character (pt_PT, bg_BG, ...) would otherwise
    // get ',' next to a decimal comma, and no number could be read back.
    if (sep.group == sep.decimal)
        sep.group = sep.decimal == u',' ? u'.' : u',';
    sep.negativeMoneyStyle = moneyStyleFromFormat(regional.negativeCurrencyFormat);
    return sep;
}

void applySeparators(const Separators& sep, NumberSettings& ns)
{
    ns.decimalSeparator = sep.decimal;
    ns.groupSeparator = sep.group;
    ns.negativeMoneyStyle = sep.negativeMoneyStyle;
}

} // namespace tb
