#pragma once
// The number of every register and field: a value in one of two
// representations (a non-negative double magnitude with a sign for the decimal
// base, a 64-bit integer within the word mask for the integer bases), the state
// of a number being typed, and the texts the read-outs draw.
//
// A DisplayNumber works under the NumberSettings it points to (given at
// construction, kept by copies). The default constructor binds a constant set
// of defaults (decimal, Float, precision 12), so only code that formats or
// works in an integer base needs to pass the application's settings.
//
// Texts: the char16_t* forms write a terminated text into a caller buffer of
// at least kTextCapacity (kMoneyCapacity for formatMoney) characters and return
// its length; they never allocate. The std::u16string forms reuse the string's
// capacity.
#include "engine/DigitConversion.h"
#include "engine/NumberSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tb {

class DisplayNumber {
public:
    static constexpr std::size_t kTextCapacity = 50;   // characters, terminator included
    static constexpr std::size_t kMoneyCapacity = 100;
    static constexpr int kMaxDigitString = 48;

    DisplayNumber();
    explicit DisplayNumber(const NumberSettings& settings);

    const NumberSettings& settings() const { return *settings_; }
    void setSettings(const NumberSettings& settings) { settings_ = &settings; }
    // Settings used when none were given.
    static const NumberSettings& defaultSettings();

    // Lifecycle and entry.
    void clear();
    void appendDigit(int d);
    void deleteLastDigit();
    void startFraction();
    void startExponent();
    void changeSign();
    // Copies sign, magnitude, integer, scale, integer representation, exponent
    // entry, exponent and exponent sign (not the typing counters).
    void assign(const DisplayNumber& other);

    // Setting and reading the value.
    void setDouble(double v);
    void setInteger(std::int64_t v);
    void setParts(std::int8_t sign, std::int64_t mantissa, std::int32_t scale);
    double toDouble() const;
    std::int64_t toInteger() const;
    bool isZero() const;
    bool isInteger() const;
    void normalise();
    // A finished number: normalised and no exponent entry left open, so that
    // +/- and later arithmetic act on the value itself.
    void finish()
    {
        normalise();
        exponentEntry = false;
    }
    void adaptToBase();
    void applyWordMask(std::uint64_t mask);
    void roundToDecimals(int n);

    // Arithmetic; the result replaces this value.
    void add(const DisplayNumber& other);
    void subtract(const DisplayNumber& other);
    void multiply(const DisplayNumber& other);
    void divide(const DisplayNumber& other);

    // Function-key operations. Division and modulo by zero are the caller's to
    // report beforehand (a zero divisor leaves the value unchanged).
    void modulo(const DisplayNumber& b);
    void bitAnd(const DisplayNumber& b);
    void bitOr(const DisplayNumber& b);
    void bitXor(const DisplayNumber& b);
    void bitNot();
    void shiftLeft(const DisplayNumber& count);  // counts of 64 or more give 0
    void shiftRight(const DisplayNumber& count);
    void reciprocal();
    // False (value unchanged) when n > 150, or for a negative integer.
    bool factorial();
    void truncateToInteger();
    void fractionalPart();

    // The significant digits D (ASCII, terminated), their count n and the
    // exponent q with |value| = D x 10^(q + scale), for a display format.
    struct DigitString {
        char digits[kMaxDigitString + 1];
        int n;
        int q;
    };
    // Under other settings than the number's own (the texts of another field).
    DigitString digitString(const NumberSettings& settings, int displayFormat) const;
    DigitString digitString(int displayFormat) const { return digitString(*settings_, displayFormat); }
    DigitString digitString() const { return digitString(settings_->displayFormat); }

    // The value in the display format; an infinite or NaN value reads
    // "-error-" and becomes 0.
    std::size_t formatResult(char16_t* text);
    std::size_t formatResult(char16_t* text, const NumberSettings& settings);
    void formatResult(std::u16string& text);
    std::u16string formatResult();
    // The number as it is being typed.
    std::size_t formatEntry(char16_t* text) const;
    void formatEntry(std::u16string& text) const;
    std::u16string formatEntry() const;
    // Two decimals, grouping, negative money style.
    std::size_t formatMoney(char16_t* text) const;
    void formatMoney(std::u16string& text) const;
    std::u16string formatMoney() const;

    // Fields.
    std::int8_t sign = 1;
    double magnitude = 0.0;
    std::int64_t integer = 0;
    std::int32_t scale = 0;
    std::int32_t decimals = 0;
    bool pointTyped = false;
    bool exponentEntry = false;
    std::int32_t exponent = 0;
    std::int8_t exponentSign = 1;
    bool exponentTyped = false;
    bool integerRepresentation = false;
    std::int8_t digitCount = 0;

private:
    bool intBase() const { return settings_->base != NumberSettings::Decimal; }
    void recomputeScale() { scale = exponentSign * exponent - decimals; }
    void setSignedResult(double v);
    void shiftBy(const DisplayNumber& count, bool left);

    const NumberSettings* settings_;
};

} // namespace tb
