/*
 * Draws the digit strips and the small captions of the panels in black on white, each at 1x and
 * 2x, and writes them as PNG files. Shapes are described in base pixels by tables, and a Pen turns
 * each base pixel into a block of s x s device pixels, so both scales come from the same data.
 * Digits are built from segments and simple strokes, captions from pixel patterns held in strings.
 * writeFonts walks both tables, and with a preview folder it also saves enlarged copies and sample
 * read-outs.
 */
#include "tools/assets/Fonts.h"

#include <cstdio>
#include <string>
#include <vector>

#include <QImage>

#include "resources/AssetIds.h"
#include "tools/assets/PngOut.h"

namespace tbgen {

namespace {

using namespace tb::res::assetid;

// ---- Read-out digits: segments, as on a calculator's display -------------------

enum Seg : unsigned { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };

// Gives the segments to light as a set of bits; '1' is B | C, or 6. As drawGlyph places them, A, G
// and D are the top, middle and bottom bars, F and B the upper left and right strokes, E and C the
// lower ones. Letters B and D take the shape of small b and d, which keeps them apart from 8 and
// 0. Zero means the character has no segment form, and drawGlyph goes on to its punctuation cases.
unsigned segmentsOf(char c)
{
    switch (c) {
    case '0': return A | B | C | D | E | F;
    case '1': return B | C;
    case '2': return A | B | G | E | D;
    case '3': return A | B | G | C | D;
    case '4': return F | G | B | C;
    case '5': return A | F | G | C | D;
    case '6': return A | F | G | E | D | C;
    case '7': return A | B | C;
    case '8': return A | B | C | D | E | F | G;
    case '9': return A | B | C | D | F | G;
    case 'A': return A | B | C | E | F | G;
    case 'B': return F | E | D | C | G;
    case 'C': return A | F | E | D;
    case 'D': return B | C | D | E | G;
    case 'E': return A | F | G | E | D;
    case 'F': return A | F | G | E;
    case 'e': return A | B | F | G | E | D;
    case 'r': return E | G;
    case 'o': return C | D | E | G;
    case 'a': return A | B | C | D | E | G;
    case 't': return D | E | F | G;
    case '-': return G;
    default: return 0;
    }
}

// All in base pixels. The bottom row is exclusive, so {2, 20, 2, 2} means digits 18 rows high in
// rows 2 to 19.
struct Geometry {
    int top, bottom; // digit rows [top, bottom)
    int th, tv;      // thickness of horizontal and vertical strokes
};

// The place of one character in its strip, in base pixels: it takes columns x to x + width - 1.
struct GlyphDef {
    char ch;
    int width, x;
};

// One strip. The height covers more than the digit rows where a comma needs room below them.
struct FontDef {
    const char* name;
    int id, id2x;
    int stripWidth, height;
    Geometry g;
    std::vector<GlyphDef> glyphs;
};

// Fills base-pixel rectangles of one glyph, s device pixels per base pixel.
struct Pen {
    // Held by reference, so the image must outlive the Pen.
    QImage& img;
    int s;
    void rect(int x, int y, int w, int h)
    {
        // Clips at the edges of the image, not of the glyph, so a stroke that is too wide would
        // run into the neighbouring glyph. A width or height of zero or less draws nothing. At s =
        // 2, rect(3, 4, 1, 1) blackens columns 6 and 7 in rows 8 and 9.
        for (int yy = y * s; yy < (y + h) * s; ++yy)
            for (int xx = x * s; xx < (x + w) * s; ++xx)
                if (xx >= 0 && yy >= 0 && xx < img.width() && yy < img.height())
                    img.setPixel(xx, yy, qRgb(0, 0, 0));
    }
};

// Draws one character into its box of w columns from x. A minus comes first, then anything with
// segments, then punctuation; a character known to none of them leaves its box white, as a space
// does.
void drawGlyph(Pen& p, char c, int x, int w, int height, const Geometry& g)
{
    const int top = g.top, bot = g.bottom, th = g.th, tv = g.tv;
    // Top row of the middle bar. The large font gives 22 / 2 - 1 = 10, so the bar takes rows 10
    // and 11 with 6 free rows on either side.
    const int mid = (top + bot) / 2 - th / 2;
    if (c == '-') {
        // Wide boxes keep a blank column at each side; narrow ones need all their columns.
        const int inset = w > 5 ? 1 : 0;
        p.rect(x + inset, mid, w - 2 * inset, th);
        return;
    }
    if (unsigned segs = segmentsOf(c)) {
        // Digit "1" and other narrow glyphs sit at the right of their box.
        int l = x, r = x + w;
        if (c == '1')
            l = r - tv;
        // Horizontal bars run between the two vertical strokes, at least one pixel long.
        const int inner = std::max(1, r - l - 2 * tv);
        if (segs & A) p.rect(l + tv, top, inner, th);
        if (segs & G) p.rect(l + tv, mid, inner, th);
        if (segs & D) p.rect(l + tv, bot - th, inner, th);
        // Vertical strokes fill the rows between the bars and don't cross them. The corners stay
        // white, which gives the look of separate segments.
        const int upper = mid - (top + th), lower = (bot - th) - (mid + th);
        if (segs & F) p.rect(l, top + th, tv, upper);
        if (segs & B) p.rect(r - tv, top + th, tv, upper);
        if (segs & E) p.rect(l, mid + th, tv, lower);
        if (segs & C) p.rect(r - tv, mid + th, tv, lower);
        return;
    }
    switch (c) {
    case '+': {
        const int inner = w - 2 * (w > 5 ? 1 : 0);
        p.rect(x + (w - inner) / 2, mid, inner, th);
        // The upright is as long as the bar if the digit rows allow it, and shares its centre. In
        // the large font the bar is 6 wide in rows 10 and 11, and the upright takes rows 8 to 13.
        const int len = std::min(inner, bot - top - 2 * th);
        p.rect(x + (w - tv) / 2, mid + (th - len) / 2, tv, len);
        break;
    }
    case '.': p.rect(x + (w - std::min(w, tv)) / 2, bot - th, std::min(w, tv), th); break;
    case ',':
        p.rect(x + (w - std::min(w, tv)) / 2, bot - th, std::min(w, tv), th);
        // The tail hangs below the digit rows and is cut to the rows left in the strip: the large
        // font has 24 - 20 = 4 and uses 2. With no rows left there is no tail.
        p.rect(x, bot, 1, std::min(height - bot, std::max(1, th)));
        break;
    // Half as tall again as a bar, but at least one row more: 3 rows for a thickness of 2, and 2
    // rows for 1.
    case '\'': p.rect(x + (w - std::min(w, tv)) / 2, top, std::min(w, tv), th + std::max(1, th / 2)); break;
    case '(':
    case ')': {
        // The two brackets mirror each other. In the large font, 5 wide with strokes of 2, '(' has
        // its stem in columns 1 and 2 and its hooks in 3 and 4; ')' has hooks in 0 and 1 and its
        // stem in 2 and 3.
        const int stem = c == '(' ? x + (w > 3 ? 1 : 0) : x + w - tv - (w > 3 ? 1 : 0);
        p.rect(stem, top + 1, tv, bot - top - 2);
        const int hook = std::max(1, w - tv - (w > 3 ? 1 : 0));
        p.rect(c == '(' ? stem + tv : stem - hook, top, hook, th);
        p.rect(c == '(' ? stem + tv : stem - hook, bot - th, hook, th);
        break;
    }
    case '=':
        // Digits taller than 9 rows get one more row between the two lines. The 7-row rate font
        // draws them in rows 2 and 4.
        p.rect(x, mid - th - (bot - top > 9 ? 1 : 0), w, th);
        p.rect(x, mid + th, w, th);
        break;
    case '%': {
        // Two small boxes and a slash between them.
        const int bw = std::max(1, (w - 1) / 3);
        p.rect(x, top, bw, th + 1);
        p.rect(x + w - bw, bot - th - 1, bw, th + 1);
        const int rows = bot - top;
        for (int i = 0; i < rows; ++i) {
            // One pixel per row, from the right edge at the top to the left edge at the bottom. In
            // the small font, 11 wide and 9 high, row 0 lands in column 10, row 4 in column 5 and
            // row 8 in column 0. The inner maximum avoids a division by zero for a single row.
            const int cx = x + (w - 1) - (i * (w - 1)) / std::max(1, rows - 1);
            p.rect(cx, top + i, 1, 1);
        }
        break;
    }
    default: break; // space
    }
}

std::vector<FontDef> fonts()
{
    // Glyphs lie edge to edge: each x is the previous x plus the previous width, and the last
    // glyph ends at the strip width. In the large font '1' is at 10 and 6 wide, so '2' starts at
    // 16. Changing one width therefore moves all later glyphs and the strip width. The order of
    // the fonts matters too, as writeFonts pairs them with its samples by position.
    return {
        {"large", kLargeFont, kLargeFont2x, 222, 24, {2, 20, 2, 2},
         {{'0', 10, 0}, {'1', 6, 10}, {'2', 10, 16}, {'3', 10, 26}, {'4', 11, 36}, {'5', 10, 47}, {'6', 10, 57},
          {'7', 11, 67}, {'8', 10, 78}, {'9', 10, 88}, {'A', 10, 98}, {'B', 10, 108}, {'C', 10, 118},
          {'D', 10, 128}, {'E', 10, 138}, {'F', 10, 148}, {'-', 8, 158}, {'+', 8, 166}, {',', 2, 174},
          {'.', 2, 176}, {'e', 10, 178}, {'r', 10, 188}, {'o', 10, 198}, {' ', 2, 208}, {'(', 5, 210},
          {')', 5, 215}, {'\'', 2, 220}}},
        {"rate", kRateFont, kRateFont2x, 80, 7, {0, 7, 1, 1},
         {{'0', 5, 0}, {'1', 2, 5}, {'2', 5, 7}, {'3', 5, 12}, {'4', 5, 17}, {'5', 5, 22}, {'6', 5, 27},
          {'7', 5, 32}, {'8', 5, 37}, {'9', 5, 42}, {'%', 7, 47}, {'r', 5, 54}, {'a', 5, 59}, {'t', 5, 64},
          {'e', 5, 69}, {'=', 5, 74}, {'.', 1, 79}}},
        {"paren", kParenFont, kParenFont2x, 40, 7, {0, 7, 1, 1},
         {{'0', 4, 0}, {'1', 2, 4}, {'2', 4, 6}, {'3', 4, 10}, {'4', 4, 14}, {'5', 4, 18}, {'6', 4, 22},
          {'7', 4, 26}, {'8', 4, 30}, {'9', 4, 34}, {'(', 2, 38}}},
        {"medium", kMediumFont, kMediumFont2x, 135, 12, {1, 10, 1, 1},
         {{'0', 6, 0}, {'1', 4, 6}, {'2', 6, 10}, {'3', 6, 16}, {'4', 6, 22}, {'5', 6, 28}, {'6', 6, 34},
          {'7', 6, 40}, {'8', 6, 46}, {'9', 6, 52}, {'.', 2, 58}, {',', 2, 60}, {'A', 6, 62}, {'B', 6, 68},
          {'C', 6, 74}, {'D', 6, 80}, {'E', 6, 86}, {'F', 6, 92}, {'e', 5, 98}, {'r', 5, 103}, {'o', 5, 108},
          {'-', 5, 113}, {'+', 5, 118}, {' ', 2, 123}, {'(', 4, 125}, {')', 4, 129}, {'\'', 2, 133}}},
        {"small", kSmallFont, kSmallFont2x, 100, 11, {1, 10, 1, 1},
         {{'0', 6, 0}, {'1', 6, 6}, {'2', 6, 12}, {'3', 6, 18}, {'4', 6, 24}, {'5', 6, 30}, {'6', 6, 36},
          {'7', 6, 42}, {'8', 6, 48}, {'9', 6, 54}, {'.', 2, 60}, {',', 2, 62}, {'-', 3, 64}, {'e', 6, 67},
          {'+', 7, 73}, {'%', 11, 80}, {' ', 2, 91}, {'(', 3, 93}, {')', 3, 96}, {'\'', 1, 99}}},
        {"binary", kBinaryFont, kBinaryFont2x, 55, 24, {2, 20, 2, 1},
         {{'0', 5, 0}, {'1', 4, 5}, {'-', 8, 9}, {',', 2, 17}, {'e', 10, 19}, {'r', 10, 29}, {'o', 10, 39},
          {'.', 2, 49}, {' ', 2, 51}, {'\'', 2, 53}}},
    };
}

// White is the background and glyphs are pure black. No smoothing is used, so the 2x strip is an
// exact doubling of the 1x strip.
QImage renderStrip(const FontDef& f, int s)
{
    QImage img(f.stripWidth * s, f.height * s, QImage::Format_RGB32);
    img.fill(Qt::white);
    Pen pen{img, s};
    for (const GlyphDef& g : f.glyphs) {
        Geometry geo = f.g;
        // The digit "1" of the narrow fonts is a single stroke at the right.
        drawGlyph(pen, g.ch, g.x, g.width, f.height, geo);
    }
    return img;
}

// ---- Captions: small pixel fonts ---------------------------------------------------

// 3 x 5 letters (M is 5 wide).
const char* tiny(char c)
{
    // Rows are parted by '|', '#' is ink and any other mark is blank. Widths differ by character:
    // ':' takes 1 column, '1' takes 2 and 'N' takes 4. A character without a pattern gives null,
    // which drawPixelText skips.
    switch (c) {
    case 'A': return ".#.|#.#|###|#.#|#.#";
    case 'B': return "##.|#.#|##.|#.#|##.";
    case 'C': return ".##|#..|#..|#..|.##";
    case 'D': return "##.|#.#|#.#|#.#|##.";
    case 'E': return "###|#..|##.|#..|###";
    case 'G': return ".##|#..|#.#|#.#|.##";
    case 'H': return "#.#|#.#|###|#.#|#.#";
    case 'I': return "###|.#.|.#.|.#.|###";
    case 'M': return "#...#|##.##|#.#.#|#...#|#...#";
    case 'N': return "#..#|##.#|#.##|#..#|#..#";
    case 'O': return ".#.|#.#|#.#|#.#|.#.";
    case 'R': return "##.|#.#|##.|#.#|#.#";
    case 'T': return "###|.#.|.#.|.#.|.#.";
    case 'X': return "#.#|#.#|.#.|#.#|#.#";
    case 'Y': return "#.#|#.#|.#.|.#.|.#.";
    case '1': return ".#|##|.#|.#|.#";
    case '2': return "##.|..#|.#.|#..|###";
    case '3': return "##.|..#|.#.|..#|##.";
    case '6': return ".##|#..|##.|#.#|.#.";
    case '8': return ".#.|#.#|.#.|#.#|.#.";
    case ':': return ".|#|.|#|.";
    case ' ': return "..|..|..|..|..";
    default: return nullptr;
    }
}

// 5 x 7 capitals.
const char* small57(char c)
{
    // Same notation as in tiny, with seven rows. Just the characters used by the big captions are
    // present, so a new caption text may need new patterns here.
    switch (c) {
    case 'A': return ".###.|#...#|#...#|#####|#...#|#...#|#...#";
    case 'E': return "#####|#....|#....|####.|#....|#....|#####";
    case 'H': return "#...#|#...#|#...#|#####|#...#|#...#|#...#";
    case 'I': return "###|.#.|.#.|.#.|.#.|.#.|###";
    case 'M': return "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#";
    case 'O': return ".###.|#...#|#...#|#...#|#...#|#...#|.###.";
    case 'P': return "####.|#...#|#...#|####.|#....|#....|#....";
    case 'R': return "####.|#...#|#...#|####.|#.#..|#..#.|#...#";
    case 'S': return ".####|#....|#....|.###.|....#|....#|####.";
    case 'T': return "#####|..#..|..#..|..#..|..#..|..#..|..#..";
    case 'X': return "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#";
    case 'Y': return "#...#|#...#|.#.#.|..#..|..#..|..#..|..#..";
    case 'Z': return "#####|....#|...#.|..#..|.#...|#....|#####";
    case ':': return ".|#|#|.|#|#|.";
    case ' ': return "...|...|...|...|...|...|...";
    default: return nullptr;
    }
}

// Draws text in a pixel font at (x, y) base pixels; returns the width used.
int drawPixelText(QImage& img, int s, int x, int y, const char* text, const char* (*font)(char))
{
    Pen pen{img, s};
    int cx = x;
    for (const char* t = text; *t; ++t) {
        const char* g = font(*t);
        // Skipped without moving on, so an unknown character leaves no gap.
        if (!g)
            continue;
        int row = 0, col = 0, width = 0;
        for (const char* q = g; *q; ++q) {
            if (*q == '|') {
                ++row;
                col = 0;
                continue;
            }
            if (*q == '#')
                pen.rect(cx + col, y + row, 1, 1);
            // Blank marks count as well, so the widest row sets the width and a space made of dots
            // still moves the text on.
            width = std::max(width, ++col);
        }
        // One blank column separates characters. "MEM" in the 5 x 7 font takes 5 + 1 + 5 + 1 + 5 =
        // 17 columns, the full width of its sheet.
        cx += width + 1;
    }
    // Takes off the gap after the last character; an empty text gives -1.
    return cx - x - 1;
}

// Position of the upper left corner of the text in its sheet, in base pixels.
struct Caption {
    const char* text;
    int x, y;
    bool big; // 5 x 7 rather than 3 x 5
};

// One picture holding several captions, with its size in base pixels. Text beyond that size is
// clipped by Pen.
struct CaptionSheet {
    const char* name;
    int id, id2x, width, height;
    std::vector<Caption> items;
};

std::vector<CaptionSheet> captionSheets()
{
    // Captions sit on fixed cells. The indicators start every 17 columns and every 6 rows, five
    // for the letters and one blank, so the last row ends at 12 + 5 = 17, the sheet height.
    return {
        {"indicators", kIndicatorStrip, kIndicatorStrip2x, 64, 17,
         {{"DEC", 0, 0, false}, {"HEX", 17, 0, false}, {"OCT", 34, 0, false}, {"BIN", 51, 0, false},
          {"DEG", 0, 6, false}, {"RAD", 17, 6, false}, {"GRD", 34, 6, false}, {"32B", 0, 12, false},
          {"16B", 17, 12, false}, {"8B", 34, 12, false}}},
        {"mem_simple", kMemCaptionSimple, kMemCaptionSimple2x, 17, 7, {{"MEM", 0, 0, true}}},
        {"mem", kMemCaption, kMemCaption2x, 17, 5, {{"MEM", 1, 0, false}}},
        {"stack", kStackCaptions, kStackCaptions2x, 36, 10,
         {{"X:", 1, 2, true}, {"Y:", 10, 2, true}, {"Z:", 19, 2, true}, {"T:", 28, 2, true}}},
        {"tip", kTipCaptions, kTipCaptions2x, 71, 20,
         {{"TO PAY:", 0, 2, true}, {"TIP:", 48, 2, true}, {"SHARE:", 0, 12, true}}},
        {"counts", kCountCaptions, kCountCaptions2x, 19, 10, {{"NX:", 0, 0, false}, {"NY:", 0, 5, false}}},
    };
}

} // namespace

// Writes the strips first, then the samples, then the caption sheets. An empty previewDir turns
// off the enlarged copies and the samples; failures in saving those don't affect the result.
bool writeFonts(const QString& outDir, const QString& previewDir)
{
    bool ok = true;
    for (const FontDef& f : fonts()) {
        for (int s = 1; s <= 2; ++s) {
            const QImage strip = renderStrip(f, s);
            const QString name = QStringLiteral("digits_%1_%2x.png").arg(QLatin1String(f.name)).arg(s);
            // After the first failure the && skips all further writes, but the loops run on, so
            // previews are still made.
            ok = ok && writeFile(outDir + '/' + name, encodeMono(strip));
            if (!previewDir.isEmpty())
                strip.scaled(strip.size() * (8 / (s * 2))).save(previewDir + '/' + name);
        }
    }
    if (!previewDir.isEmpty()) {
        // Sample read-outs drawn the way the panels draw them, to look at.
        const char* samples[6] = {"-1'234'567.89e+12 (ABCDEF) error", "rate=12.5%", "0123456789(",
                                  "-123,456.78 (ABCDEF) error", "(12.50%) 1'234.5e-3", "1011'0010 -,e.ro"};
        // Samples go with the fonts by position, so a font added to fonts() needs a sample at the
        // same place.
        int i = 0;
        for (const FontDef& f : fonts()) {
            for (int s = 1; s <= 2; ++s) {
                const QImage strip = renderStrip(f, s);
                // Four rows more than the strip, which leaves a margin of two base pixels above
                // and below.
                QImage out(360 * s, (f.height + 4) * s, QImage::Format_RGB32);
                out.fill(QColor(120, 201, 255));
                int x = 2 * s;
                // The strips hold no space between glyphs, so it is added here. The names are
                // compared through std::string because == on two char pointers would compare
                // addresses.
                const int spacing = (f.name == std::string("large") || f.name == std::string("small") ? 2 : 1) * s;
                for (const char* c = samples[i]; *c; ++c)
                    for (const GlyphDef& g : f.glyphs)
                        if (g.ch == *c) {
                            // Copies just the dark pixels, so the coloured background shows
                            // through. A character the font lacks is passed over without a gap.
                            for (int yy = 0; yy < strip.height(); ++yy)
                                for (int xx = 0; xx < g.width * s; ++xx)
                                    if (qGray(strip.pixel(g.x * s + xx, yy)) < 128)
                                        out.setPixel(x + xx, 2 * s + yy, qRgb(0, 0, 0));
                            x += g.width * s + spacing;
                        }
                out.scaled(out.size() * (s == 1 ? 3 : 2)).save(previewDir + QStringLiteral("/sample_%1_%2x.png").arg(QLatin1String(f.name)).arg(s));
            }
            ++i;
        }
    }
    for (const CaptionSheet& c : captionSheets()) {
        for (int s = 1; s <= 2; ++s) {
            QImage img(c.width * s, c.height * s, QImage::Format_RGB32);
            img.fill(Qt::white);
            for (const Caption& item : c.items)
                drawPixelText(img, s, item.x, item.y, item.text, item.big ? small57 : tiny);
            const QString name = QStringLiteral("caption_%1_%2x.png").arg(QLatin1String(c.name)).arg(s);
            ok = ok && writeFile(outDir + '/' + name, encodeMono(img));
            // The factor is 4 at 1x and 2 at 2x, so both previews come out at the same size.
            if (!previewDir.isEmpty())
                img.scaled(img.size() * (8 / (s * 2))).save(previewDir + '/' + name);
        }
    }
    if (!ok)
        std::fprintf(stderr, "tb_assetgen: cannot write the fonts\n");
    return ok;
}

} // namespace tbgen
