/*
 * Maps key codes to and from text: enumerator names for lookup in both directions, short labels
 * for the tape, and typed characters to codes. The name functions share one constant table and
 * scan it from the start, while labels, operator levels and characters are handled by switches.
 * Nothing here holds changing state, so calls may come in any order. Inputs without a match give
 * Key::None or an empty view, except in algebraicLevel, which has a level for every code.
 */
#include "engine/KeyCode.h"

#include <array>

#include "engine/AsciiText.h"

namespace tb {

namespace {

// Both lookups depend on this table alone, so a new enumerator needs a row here before its name
// can be found or printed. Key::None has no row, which keeps a result of 0 unambiguous as "unknown
// name". The WindowKey codes have none either, so keyName gives an empty view for them.
constexpr KeyName kNames[] = {
    {"Clear", Key::Clear}, {"ClearEntry", Key::ClearEntry}, {"Backspace", Key::Backspace},
    {"ClearX", Key::ClearX},
    {"Digit0", Key::Digit0}, {"Digit1", Key::Digit1}, {"Digit2", Key::Digit2},
    {"Digit3", Key::Digit3}, {"Digit4", Key::Digit4}, {"Digit5", Key::Digit5},
    {"Digit6", Key::Digit6}, {"Digit7", Key::Digit7}, {"Digit8", Key::Digit8},
    {"Digit9", Key::Digit9}, {"DigitA", Key::DigitA}, {"DigitB", Key::DigitB},
    {"DigitC", Key::DigitC}, {"DigitD", Key::DigitD}, {"DigitE", Key::DigitE},
    {"DigitF", Key::DigitF},
    {"MemoryRecall", Key::MemoryRecall}, {"MemoryClear", Key::MemoryClear},
    {"MemoryAdd", Key::MemoryAdd}, {"MemoryStore", Key::MemoryStore},
    {"ChangeSign", Key::ChangeSign}, {"Add", Key::Add}, {"Subtract", Key::Subtract},
    {"Multiply", Key::Multiply}, {"Divide", Key::Divide}, {"SquareRoot", Key::SquareRoot},
    {"Percent", Key::Percent}, {"Reciprocal", Key::Reciprocal}, {"Equals", Key::Equals},
    {"DecimalPoint", Key::DecimalPoint}, {"OpenParen", Key::OpenParen},
    {"CloseParen", Key::CloseParen}, {"Exponent", Key::Exponent}, {"And", Key::And},
    {"Or", Key::Or}, {"Xor", Key::Xor}, {"Not", Key::Not}, {"Mod", Key::Mod},
    {"Factorial", Key::Factorial}, {"Square", Key::Square}, {"Power", Key::Power},
    {"Root", Key::Root}, {"Log10", Key::Log10}, {"PowerOf10", Key::PowerOf10},
    {"LogE", Key::LogE}, {"PowerOfE", Key::PowerOfE}, {"IntegerPart", Key::IntegerPart},
    {"FractionPart", Key::FractionPart}, {"ShiftLeft", Key::ShiftLeft},
    {"ShiftRight", Key::ShiftRight}, {"Sin", Key::Sin}, {"Cos", Key::Cos}, {"Tan", Key::Tan},
    {"ArcSin", Key::ArcSin}, {"ArcCos", Key::ArcCos}, {"ArcTan", Key::ArcTan},
    {"Sinh", Key::Sinh}, {"Cosh", Key::Cosh}, {"Tanh", Key::Tanh},
    {"ArcSinh", Key::ArcSinh}, {"ArcCosh", Key::ArcCosh}, {"ArcTanh", Key::ArcTanh},
    {"AngleDeg", Key::AngleDeg}, {"AngleRad", Key::AngleRad}, {"AngleGrad", Key::AngleGrad},
    {"ToDeg", Key::ToDeg}, {"ToRad", Key::ToRad}, {"ToGrad", Key::ToGrad},
    {"WordDouble", Key::WordDouble}, {"WordSingle", Key::WordSingle},
    {"WordByte", Key::WordByte}, {"Enter", Key::Enter}, {"SwapXY", Key::SwapXY},
    {"RollDown", Key::RollDown}, {"TaxPlus", Key::TaxPlus}, {"TaxMinus", Key::TaxMinus},
    {"SetTaxRate", Key::SetTaxRate}, {"DegreesToDms", Key::DegreesToDms},
    {"Permutations", Key::Permutations}, {"Combinations", Key::Combinations},
    {"Random", Key::Random},
};

} // namespace

// Levels rise from 0 for the additive group to 2 for powers: in 2+3*4 the plus has 0 and the times
// 1. Mod, the bitwise operators and the shifts share level 0 with plus and minus, not the level of
// Multiply as in C++.
int algebraicLevel(KeyCode code)
{
    switch (code) {
    case Key::Add: case Key::Subtract: case Key::And: case Key::Or: case Key::Xor:
    case Key::Mod: case Key::ShiftLeft: case Key::ShiftRight:
        return 0;
    case Key::Multiply: case Key::Divide:
        return 1;
    case Key::Power: case Key::Root:
        return 2;
    // Codes without a case get 3, above Power and Root; Permutations and Combinations are among
    // them.
    default:
        return 3;
    }
}

// The views point at string literals, so they stay valid for the whole run. Labels can't be turned
// back into codes, since Clear and ClearEntry both give "C".
std::u16string_view tapeText(KeyCode code)
{
    switch (code) {
    case Key::Clear: case Key::ClearEntry: return u"C";
    case Key::ClearX: return u"CLX";
    case Key::Add: return u"+";
    case Key::Subtract: return u"-";
    case Key::Multiply: return u"*";
    case Key::Divide: return u"/";
    case Key::SquareRoot: return u"\u221A";
    case Key::Percent: return u"%";
    case Key::Reciprocal: return u"1/x";
    case Key::Equals: return u"=";
    case Key::OpenParen: return u"(";
    case Key::CloseParen: return u")";
    case Key::And: return u"and";
    case Key::Or: return u"or";
    case Key::Xor: return u"xor";
    case Key::Not: return u"not";
    case Key::Mod: return u"mod";
    case Key::Factorial: return u"N!";
    case Key::Square: return u"x\u00B2";
    case Key::Power: return u"x^y";
    case Key::Root: return u"y\u221Ax";
    case Key::Log10: return u"Log";
    case Key::PowerOf10: return u"10^x";
    case Key::LogE: return u"Ln";
    case Key::PowerOfE: return u"Exp";
    case Key::IntegerPart: return u"Int";
    case Key::FractionPart: return u"Frac";
    case Key::ShiftLeft: return u"LSH";
    case Key::ShiftRight: return u"RSH";
    case Key::Sin: return u"sin";
    case Key::Cos: return u"cos";
    case Key::Tan: return u"tan";
    case Key::ArcSin: return u"aSin";
    case Key::ArcCos: return u"aCos";
    case Key::ArcTan: return u"aTan";
    case Key::Sinh: return u"sinh";
    case Key::Cosh: return u"cosh";
    case Key::Tanh: return u"tanh";
    case Key::ArcSinh: return u"aSinh";
    case Key::ArcCosh: return u"aCosh";
    case Key::ArcTanh: return u"aTanh";
    case Key::ToDeg: return u"> Deg";
    case Key::ToRad: return u"> Rad";
    case Key::ToGrad: return u"> Grad";
    case Key::Enter: return u"ENTER";
    case Key::SwapXY: return u"X<>Y";
    case Key::RollDown: return u"RDOWN";
    case Key::TaxPlus: return u"Tax+";
    case Key::TaxMinus: return u"Tax-";
    case Key::DegreesToDms: return u"dms";
    case Key::Permutations: return u"nPr";
    case Key::Combinations: return u"nCr";
    // Digits, the decimal point, memory keys, ChangeSign and the angle and word size keys end up
    // here, among others.
    default: return {};
    }
}

void tapeText(KeyCode code, std::u16string& destination)
{
    // For a code without a label this empties the destination, so no earlier text remains.
    destination.assign(tapeText(code));
}

KeyCode charToKey(char16_t c, Mode mode, Logic logic)
{
    const bool calculator = isCalculatorMode(mode);
    // Parentheses and the factorial need Engineering mode with a logic other than Rpn;
    // Logic::Simple qualifies too.
    const bool algebraicEngineering = mode == Mode::Engineering && logic != Logic::Rpn;
    switch (c) {
    // 8 is the backspace control character, and 13 below is the carriage return.
    case 8: return Key::Backspace;
    case u'%': return Key::Percent;
    case u'*': return Key::Multiply;
    case u'+': return Key::Add;
    case u'-': return Key::Subtract;
    case u'.': return Key::DecimalPoint;
    case u'/': return Key::Divide;
    case u'=': return Key::Equals;
    // C clears in every mode, so it can't type the hexadecimal digit; the other hexadecimal
    // letters are dropped.
    case u'C': case u'c': return Key::Clear;
    case u'!': return algebraicEngineering ? Key::Factorial : Key::None;
    case u'(': return algebraicEngineering ? Key::OpenParen : Key::None;
    case u')': return algebraicEngineering ? Key::CloseParen : Key::None;
    // Outside Rpn the carriage return is dropped rather than treated as Equals.
    case 13: return (calculator && logic == Logic::Rpn) ? Key::Enter : Key::None;
    default:
        // Relies on Digit0 to Digit9 being consecutive: '7' gives 5 + 7 = 12, which is Digit7.
        // Only ASCII digits pass, not those of other scripts.
        if (c >= u'0' && c <= u'9')
            return static_cast<KeyCode>(Key::Digit0 + (c - u'0'));
        return Key::None;
    }
}

std::span<const KeyName> keyNames() { return kNames; }

// The whole name must match, apart from case: "digita" finds DigitA, "digit" finds nothing.
KeyCode keyCodeFromName(std::string_view name)
{
    for (const KeyName& k : kNames)
        if (equalsIgnoringAsciiCase(k.name, name))
            return k.code;
    return Key::None;
}

std::string_view keyName(KeyCode code)
{
    for (const KeyName& k : kNames)
        if (k.code == code)
            return k.name;
    return {};
}

} // namespace tb
