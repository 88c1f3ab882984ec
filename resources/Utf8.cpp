/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Both decoders walk the bytes with
 * decodeAt and hand the result to appendUtf16; they differ in what a failed decode does, since one
 * substitutes and goes on and the other stops. toUtf8 joins surrogate pairs before it picks the
 * byte count.
 */
#include "resources/Utf8.h"

namespace tb::res {

namespace {

// The code point at s[i] and its length in bytes; false when the sequence is
// malformed or cut.
bool decodeAt(std::string_view s, std::size_t i, char32_t& cp, std::size_t& len)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        cp = c;
        len = 1;
        return true;
    }
    // The high bits of the lead byte give the length: 110 for two, 1110 for three, 11110 for four.
    // A continuation byte (10xxxxxx) in this place fails.
    if ((c >> 5) == 6)
        len = 2;
    else if ((c >> 4) == 14)
        len = 3;
    else if ((c >> 3) == 30)
        len = 4;
    else
        return false;
    // Tested before the loop, which would otherwise read past the end of s.
    if (i + len > s.size())
        return false;
    // Drops the length bits, then each further byte adds six: E4 B8 AD gives 4, 0x138, 0x4E2D.
    cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char n = static_cast<unsigned char>(s[i + k]);
        if ((n >> 6) != 2)
            return false;
        cp = (cp << 6) | (n & 0x3F);
    }
    return true;
}

void appendUtf16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and so into D83D DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

} // namespace

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string fromUtf8(std::string_view text)
{
    std::u16string out;
    // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t len = 0;
        if (!decodeAt(text, i, cp, len)) {
            cp = 0xFFFD;
            // Skipping a single byte lets a good character after a bad lead survive: C3 41 gives
            // U+FFFD and then A.
            len = 1;
        }
        appendUtf16(out, cp);
        i += len;
    }
    return out;
}

// Appends to `out` without clearing it, so earlier contents stay in front.
bool fromUtf8Strict(std::string_view text, std::u16string& out)
{
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t len = 0;
        if (!decodeAt(text, i, cp, len))
            return false;
        appendUtf16(out, cp);
        i += len;
    }
    return true;
}

} // namespace tb::res
