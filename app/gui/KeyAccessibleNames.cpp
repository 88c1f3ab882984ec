/*
 * Builds the spoken name of a keypad key from its code and the resource texts. accessibleKeyName
 * tries digits, then plainTextOf for keys named by one text, then composedName, which puts names
 * together from several texts and hands trigonometric and statistics keys to their own functions.
 * Many names come from arithmetic on codes and text ids, so the order of both matters. A code that
 * no step knows gives an empty string.
 */
#include "app/gui/KeyAccessibleNames.h"

#include "engine/KeyCode.h"
#include "platform/QtText.h"
#include "resources/Resources.h"
#include "statistics/StatDataSet.h"

namespace tb {

namespace {

// The keypad's own keys, beside the engine codes.
constexpr int kRadixFirst = 44, kShift = 48, kHyp = 68, kFunctionPage1 = 91, kFunctionPage2 = 92;

namespace text {
enum : int {
    // The ids count up from Clear, so an entry added or removed in the middle shifts all that
    // follow. Sine, for example, is 41966, and Cosine and Tangent must come right after it.
    Clear = 41930, ClearEntry, Backspace, Memory, Recall, Store, ChangeSign, Plus, Minus, Times, DividedBy,
    SquareRoot, Percent, Reciprocal, Equals, DecimalPoint, OpenParen, CloseParen, Exponent, And, Or, Xor, Not,
    Modulo, Factorial, Base, Shift, Square, ToThePower, Root, Log10, LogE, IntegerPart, FractionPart, ShiftLeft,
    ShiftRight, Sine, Cosine, Tangent, Inverse, Hyperbolic, Constants, Degrees, Radians, Grads, ConvertTo, Bits,
    Enter, SwapXY, RollDown, Swap, TaxPlus, TaxMinus, TaxRate, FunctionPage, Dms, Permutations, Combinations,
    Random, Count, Estimate, Coefficient,
};
// Texts of the statistics pages that name the same things.
enum : int {
    // These ids have gaps, so each run restarts with its own number. Linear to PowerModel must
    // stay together, 40167 to 40170, for statisticsName adds an offset to the first.
    Linear = 40167, Logarithmic, Exponential, PowerModel, Mean = 40187, Sum, SumOfSquares, Minimum, Maximum,
    StdDev, SampleStdDev, WeightedMean = 40195, StatisticsLists = 40159, XData = 41303, YData = 41304,
};
} // namespace text

QString t(int id) { return toQString(res::text(id)); }

// "mean (x)": a statistics name with the list it is of.
QString ofList(int id, QStringView list) { return QStringLiteral("%1 (%2)").arg(t(id), list); }

QString trigonometric(int code)
{
    // Reduces the code to 0, 1 or 2 within its group of three, which then picks sine, cosine or
    // tangent. This needs the groups in the order Sin, ArcSin, Sinh, ArcSinh, with the three
    // functions in the same order in each.
    const int base = code - (code >= Key::Sinh ? (code >= Key::ArcSinh ? Key::ArcSinh : Key::Sinh)
                                               : (code >= Key::ArcSin ? Key::ArcSin : Key::Sin));
    QString name = t(text::Sine + base);
    if (code >= Key::Sinh)
        name = t(text::Hyperbolic).arg(name);
    // Comes after the hyperbolic step so that "inverse" wraps the whole name: ArcSinh becomes the
    // inverse of the hyperbolic sine. The upper bound ArcTan keeps the plain hyperbolic codes out.
    if ((code >= Key::ArcSin && code <= Key::ArcTan) || code >= Key::ArcSinh)
        name = t(text::Inverse).arg(name);
    return name;
}

QString statisticsName(int code)
{
    using namespace StatKey;
    if (code >= SumX && code <= CountY) {
        // Must follow the order of the key codes from SumX and from SumY, since one table serves
        // both lists: SumX + 2 and SumY + 2 both give the mean, marked x or y.
        static constexpr int kNames[] = {text::Sum,    text::SumOfSquares, text::Mean,    text::WeightedMean,
                                         text::Estimate, text::StdDev,     text::SampleStdDev, text::Minimum,
                                         text::Maximum, text::Count};
        const bool x = code < SumY;
        return ofList(kNames[code - (x ? SumX : SumY)], x ? u"x" : u"y");
    }
    switch (code) {
    // The distance from the first key carries over to the text ids: an offset of 3 gives 40170,
    // PowerModel.
    case Linear: case Logarithmic: case Exponential: case Power: return t(text::Linear + (code - Linear));
    case CoefficientA: return t(text::Coefficient).arg(u'a');
    case CoefficientB: return t(text::Coefficient).arg(u'b');
    case Correlation: return t(text::Coefficient).arg(u'r');
    case AddX: case AddY: return QStringLiteral("%1 %2").arg(t(code == AddX ? text::XData : text::YData), t(text::Plus));
    case WindowKey::DataPage: return t(text::StatisticsLists);
    case ShowXKeys: case ShowYKeys: return t(text::FunctionPage).arg(code == ShowXKeys ? u'x' : u'y');
    case SumXY: return ofList(text::Sum, u"x \u00b7 y");
    default: return {};
    }
}

// Keys whose name is one text of the table.
int plainTextOf(int code)
{
    // The 0 at the end means "no single text" and sends the caller on to composedName; it cannot
    // be mistaken for a name, as the ids used here are all far above it.
    switch (code) {
    case Key::Clear: return text::Clear;
    case Key::ClearEntry: return text::ClearEntry;
    case Key::Backspace: return text::Backspace;
    case Key::ChangeSign: return text::ChangeSign;
    case Key::Add: return text::Plus;
    case Key::Subtract: return text::Minus;
    case Key::Multiply: return text::Times;
    case Key::Divide: return text::DividedBy;
    case Key::SquareRoot: return text::SquareRoot;
    case Key::Percent: return text::Percent;
    case Key::Reciprocal: return text::Reciprocal;
    case Key::Equals: return text::Equals;
    case Key::DecimalPoint: return text::DecimalPoint;
    case Key::OpenParen: return text::OpenParen;
    case Key::CloseParen: return text::CloseParen;
    case Key::Exponent: return text::Exponent;
    case Key::And: return text::And;
    case Key::Or: return text::Or;
    case Key::Xor: return text::Xor;
    case Key::Not: return text::Not;
    case Key::Mod: return text::Modulo;
    case Key::Factorial: return text::Factorial;
    case kShift: return text::Shift;
    case Key::Square: return text::Square;
    case Key::Root: return text::Root;
    case Key::Log10: return text::Log10;
    case Key::LogE: return text::LogE;
    case Key::IntegerPart: return text::IntegerPart;
    case Key::FractionPart: return text::FractionPart;
    case Key::ShiftLeft: return text::ShiftLeft;
    case Key::ShiftRight: return text::ShiftRight;
    case WindowKey::Constants: return text::Constants;
    case Key::AngleDeg: return text::Degrees;
    case Key::AngleRad: return text::Radians;
    case Key::AngleGrad: return text::Grads;
    case Key::Enter: return text::Enter;
    case Key::SwapXY: return text::SwapXY;
    case Key::RollDown: return text::RollDown;
    case WindowKey::Swap: return text::Swap;
    case Key::TaxPlus: return text::TaxPlus;
    case Key::TaxMinus: return text::TaxMinus;
    case Key::SetTaxRate: return text::TaxRate;
    case Key::DegreesToDms: return text::Dms;
    case Key::Permutations: return text::Permutations;
    case Key::Combinations: return text::Combinations;
    case Key::Random: return text::Random;
    default: return 0;
    }
}

QString composedName(int code)
{
    switch (code) {
    case Key::ClearX: return QStringLiteral("%1 %2").arg(t(text::Clear), u"x");
    // The Memory text is a pattern, and the action's own name fills its placeholder; the other
    // memory keys work the same way.
    case Key::MemoryRecall: return t(text::Memory).arg(t(text::Recall));
    case Key::MemoryClear: return t(text::Memory).arg(t(text::Clear));
    case Key::MemoryAdd: return t(text::Memory).arg(t(text::Plus));
    case Key::MemoryStore: return t(text::Memory).arg(t(text::Store));
    // Each arg fills the lowest-numbered placeholder left, so the base must come first and the
    // exponent second.
    case Key::Power: return t(text::ToThePower).arg(u'x').arg(u'y');
    case Key::PowerOf10: return t(text::ToThePower).arg(QStringLiteral("10")).arg(u'x');
    case Key::PowerOfE: return t(text::ToThePower).arg(u'e').arg(u'x');
    // The key alone has no function to name, so the pattern is filled with nothing and the space
    // left over is trimmed.
    case kHyp: return t(text::Hyperbolic).arg(QString()).trimmed();
    case Key::ToDeg: case Key::ToRad: case Key::ToGrad:
        return t(text::ConvertTo).arg(t(text::Degrees + (code - Key::ToDeg)));
    case Key::WordDouble: case Key::WordSingle: case Key::WordByte:
        // Halves the width for each code after WordDouble: 32, 16, 8.
        return t(text::Bits).arg(32 >> (code - Key::WordDouble));
    case kFunctionPage1: case kFunctionPage2: return t(text::FunctionPage).arg(code - kFunctionPage1 + 1);
    default: break;
    }
    // Covers codes 44 to 47, for bases 10, 16, 8 and 2 in that order; 48 is already the Shift key.
    if (code >= kRadixFirst && code < kRadixFirst + 4) {
        static constexpr int kBases[] = {10, 16, 8, 2};
        return t(text::Base).arg(kBases[code - kRadixFirst]);
    }
    // The codes from Sin to ArcTanh are not all trigonometric: the one after ArcTan is left out
    // here and goes on to the statistics names.
    if (code >= Key::Sin && code <= Key::ArcTanh && code != Key::ArcTan + 1 && code != kHyp)
        return trigonometric(code);
    return statisticsName(code);
}

} // namespace

QString accessibleKeyName(int code)
{
    // Digits and the letters A to F are read as the character itself and need no resource text.
    // They are two separate code ranges, hence two tests.
    if (code >= Key::Digit0 && code <= Key::Digit9)
        return QString(QChar(u'0' + (code - Key::Digit0)));
    if (code >= Key::DigitA && code <= Key::DigitF)
        return QString(QChar(u'A' + (code - Key::DigitA)));
    if (const int id = plainTextOf(code))
        return t(id);
    return composedName(code);
}

} // namespace tb
