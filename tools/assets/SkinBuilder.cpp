/*
 * Draws a complete skin and returns it as the bytes made by tb::writeSkin. Fixed tables give the
 * place of each key sprite and caption, and the face lists say which key code carries which text
 * on which kind of key. Label sheets cut each text out of a rendered key, pack the cut-outs into a
 * picture and supply the coordinates for the face records, so labels have to be collected, then
 * packed, and only then recorded. The same tables, pictures and records also feed the optional
 * preview images, which compose whole calculator screens from them.
 */
#include "tools/assets/SkinBuilder.h"

#include <cstdio>
#include <map>
#include <tuple>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "engine/ByteStream.h"
#include "skin/format/SkinReader.h"
#include "skin/format/SkinWriter.h"
#include "tools/assets/Art.h"
#include "tools/assets/PngOut.h"

namespace tbgen {

using tb::KeyFaceRecord;
using tb::PanelLabelRecord;
using tb::SpriteRecord;

namespace {

// ---- Geometry the keypad and panels were laid out for -------------------------

const SpriteRecord kSimpleSprites[5] = {
    {0, 0, 76, 0, 37, 33}, {0, 0, 0, 0, 76, 28}, {0, 0, 113, 0, 37, 33}, {0, 0, 76, 66, 37, 33}, {0, 0, 0, 56, 76, 28},
};
// The height covers one state only: the pressed picture lies directly below the normal one, so a
// sprite occupies twice its height. Sprite 4, for instance, starts at y 86 and is 18 high, so its
// pressed half runs from 104 to 122.
const SpriteRecord kScientificSprites[11] = {
    {0, 0, 0, 0, 37, 25},    {0, 0, 37, 0, 37, 25},   {0, 0, 74, 0, 37, 25},  {0, 0, 111, 0, 37, 25},
    {0, 0, 0, 86, 37, 18},   {0, 0, 0, 50, 49, 18},   {0, 0, 48, 50, 47, 18}, {0, 0, 94, 50, 31, 18},
    {0, 0, 124, 50, 65, 18}, {0, 0, 37, 86, 63, 18},  {0, 0, 99, 86, 46, 18},
};
// Shares one key picture with the scientific sprites. The first three entries name the same
// rectangles as there, and the other two lie in space that set leaves free, so a change to either
// table has to be checked against the other.
const SpriteRecord kMoneySprites[5] = {
    {0, 0, 0, 0, 37, 25}, {0, 0, 37, 0, 37, 25}, {0, 0, 74, 0, 37, 25}, {0, 0, 148, 0, 37, 25}, {0, 0, 145, 86, 57, 21},
};

// The three style tables run parallel to the sprite tables: entry k styles sprite k, and a face's
// kind selects from both. Reordering one table without the other would draw the wrong style at the
// wrong size.
const KeyStyle kSimpleStyles[5] = {KeyStyle::Digit, KeyStyle::Clear, KeyStyle::Operator, KeyStyle::Memory,
                                   KeyStyle::Accent};
// Entries 0 to 2 must keep the same styles as in the money table, because both sets draw these
// sprites into the same rectangles.
const KeyStyle kScientificStyles[11] = {KeyStyle::Digit,    KeyStyle::Operator, KeyStyle::Memory,   KeyStyle::Function,
                                        KeyStyle::Clear,    KeyStyle::Selector, KeyStyle::Modifier, KeyStyle::Hex,
                                        KeyStyle::Selector, KeyStyle::Function, KeyStyle::Function};
const KeyStyle kMoneyStyles[5] = {KeyStyle::Digit, KeyStyle::Operator, KeyStyle::Memory, KeyStyle::Clear,
                                  KeyStyle::Function};

// Source coordinates are relative to one of three caption pictures, chosen by index: 0 to 7 lie in
// the 79 x 33 picture, 8 to 12 in the 96 x 54 one and 13 to 17 in the 89 x 34 one. Entries 4, 5
// and 7 reuse the source rectangles of 1, 2 and 3, which is why their caption texts are empty.
const PanelLabelRecord kPanelLabels[18] = {
    {4, 50, 0, 0, 45, 13},  {4, 74, 0, 13, 37, 10},  {4, 98, 45, 0, 19, 10},  {4, 132, 38, 13, 41, 10},
    {4, 46, 0, 13, 37, 10}, {4, 70, 45, 0, 19, 10},  {4, 112, 0, 23, 45, 10}, {4, 136, 38, 13, 41, 10},
    {4, 46, 0, 0, 82, 10},  {4, 69, 0, 10, 96, 12},  {4, 92, 0, 22, 93, 12},  {4, 115, 0, 34, 69, 10},
    {4, 138, 0, 44, 95, 10}, {4, 133, 0, 0, 89, 12}, {8, 76, 0, 12, 43, 11},  {8, 103, 0, 23, 43, 11},
    {122, 76, 44, 12, 43, 11}, {122, 103, 44, 23, 34, 11},
};

// Caption texts by panel label (the currency captions share pictures with the
// unit converter's "from", "to" and "value").
const char* const kCaptionText[18] = {
    "类别", "从", "到", "数值", "", "", "佣金", "",
    "借款数量", "借款期限 (月)", "利润率 (%)", "年度缴税", "年度保险",
    "完整检查", "人数", "税率 %", "小费 %", "基准",
};
// The second caption set: the same captions in English (the words of the English
// string table where they fit the box), shown when the program runs in English.
const char* const kEnglishCaptionText[18] = {
    "Category", "From", "To", "Value", "", "", "Fee", "",
    "Loan Amount", "Term (Months)", "Interest Rate (%)", "Annual Tax", "Annual Insurance",
    "Total Check", "People", "Tax %", "Tip %", "Basis",
};

// ---- Key faces of every layout -------------------------------------------------

enum Set { SimpleSet = 0, ScientificSet = 1, MoneySet = 2 };

// One key of a layout. The kind is an index into the sprite and style tables of the set the face
// is used with, so it has no meaning alone: kind 2 is an operator key in the simple set but a
// memory key in the other two. The position serves the preview only and never reaches the skin's
// records.
struct Face {
    int code;
    int kind;
    const char* markup;
    int x = -1, y = -1; // where the preview shows it; -1: an alternative code
};

// Kinds here refer to the simple set: 0 digit, 1 clear, 2 operator, 3 memory, 4 the wide accent
// key. The wide keys are 76 pixels across, so those at x 4, 82 and 160 leave gaps of two pixels.
std::vector<Face> simpleFaces()
{
    std::vector<Face> f = {
        {12, 0, "7", 43, 118}, {9, 0, "4", 43, 155}, {6, 0, "1", 43, 192}, {5, 0, "0", 43, 229},
        {13, 0, "8", 82, 118}, {10, 0, "5", 82, 155}, {7, 0, "2", 82, 192}, {34, 0, ".", 82, 229},
        {14, 0, "9", 121, 118}, {11, 0, "6", 121, 155}, {8, 0, "3", 121, 192}, {25, 2, "±", 121, 229},
        {29, 2, "÷", 160, 118}, {28, 2, "×", 160, 155}, {27, 2, "−", 160, 192}, {26, 2, "+", 160, 229},
        {30, 2, "√", 199, 118}, {31, 2, "%", 199, 155}, {32, 2, "1/x", 199, 192}, {33, 2, "=", 199, 229},
        {1, 1, "C", 160, 82}, {2, 1, "CE", 82, 82}, {3, 1, "←", 4, 82},
        {22, 3, "MC", 4, 118}, {21, 3, "MR", 4, 155}, {24, 3, "MS", 4, 192}, {23, 3, "M+", 4, 229},
        {90, 4, "RATE", 4, 50}, {88, 4, "TAX+", 82, 50}, {89, 4, "TAX−", 160, 50},
    };
    return f;
}

// Neither face has a position, so both get labels and records but do not appear in a preview.
std::vector<Face> simpleRpnFaces()
{
    return {{84, 2, "ENT"}, {4, 1, "CLX"}};
}

// The lower block shared by the Engineering and Statistics modes.
std::vector<Face> scientificLowerBlock(bool statistics)
{
    // Rows are 27 pixels apart and the digit sprites 25 high, which leaves two pixels between
    // keys.
    std::vector<Face> f = {
        {12, 0, "7", 43, 157}, {9, 0, "4", 43, 184}, {6, 0, "1", 43, 211}, {5, 0, "0", 43, 238},
        {13, 0, "8", 82, 157}, {10, 0, "5", 82, 184}, {7, 0, "2", 82, 211}, {34, 0, ".", 82, 238},
        {14, 0, "9", 121, 157}, {11, 0, "6", 121, 184}, {8, 0, "3", 121, 211}, {25, 1, "±", 121, 238},
    };
    // The two modes differ only in the keys at the top of the fourth and fifth columns, so both
    // variants return the same number of faces, 23.
    if (statistics)
        f.push_back({94, 1, "{_n}P{_r}", 160, 157});
    else
        f.push_back({35, 1, "(", 160, 157});
    f.insert(f.end(), {{28, 1, "×", 160, 184}, {26, 1, "+", 160, 211}, {37, 1, "EXP", 160, 238}});
    if (statistics)
        f.push_back({95, 1, "{_n}C{_r}", 199, 157});
    else
        f.push_back({36, 1, ")", 199, 157});
    f.insert(f.end(), {{29, 1, "÷", 199, 184}, {27, 1, "−", 199, 211}, {33, 1, "=", 199, 238},
                       {3, 4, "←", 199, 79}, {2, 4, "CE", 199, 59}, {1, 4, "C", 199, 39}});
    return f;
}

// Faces without coordinates are alternative codes for keys already placed. They still need a label
// and a record each, so they take up room in the label sheet although no preview shows them.
std::vector<Face> engineeringFaces()
{
    std::vector<Face> f = scientificLowerBlock(false);
    f.insert(f.end(), {
        {63, 3, "K", 4, 128},
        {91, 3, "Fn1", 4, 101}, {49, 3, "x{^2}", 43, 101}, {50, 3, "x{^y}", 82, 101}, {52, 3, "Log", 121, 101},
        {54, 3, "Ln", 160, 101}, {93, 3, "dms", 199, 101}, {30, 3, "√", 43, 128}, {51, 3, "{^y}√x", 82, 128},
        {53, 3, "10{^x}", 121, 128}, {55, 3, "e{^x}", 160, 128}, {31, 3, "%", 199, 128},
        {92, 3, "Fn2"}, {38, 3, "And"}, {39, 3, "Or"}, {40, 3, "Xor"}, {56, 3, "Int"}, {58, 3, "LSH"},
        {41, 3, "Not"}, {43, 3, "N!"}, {42, 3, "Mod"}, {57, 3, "Frac"}, {59, 3, "RSH"},
        {22, 2, "MC", 4, 157}, {21, 2, "MR", 4, 184}, {24, 2, "MS", 4, 211}, {23, 2, "M+", 4, 238},
        {68, 6, "HYP", 4, 59}, {48, 6, "SHIFT", 4, 79},
        {60, 6, "sin", 52, 79}, {64, 6, "asin"}, {69, 6, "sinh"}, {72, 6, "asinh"},
        {61, 6, "cos", 101, 79}, {65, 6, "acos"}, {70, 6, "cosh"}, {73, 6, "acosh"},
        {62, 6, "tan", 150, 79}, {66, 6, "atan"}, {71, 6, "tanh"}, {74, 6, "atanh"},
        {15, 7, "A"}, {16, 7, "B"}, {17, 7, "C"}, {18, 7, "D"}, {19, 7, "E"}, {20, 7, "F"},
        {44, 5, "DEC", 4, 39}, {45, 5, "HEX", 52, 39}, {46, 5, "OCT", 100, 39}, {47, 5, "BIN", 148, 39},
        {75, 5, "DEG", 52, 59}, {78, 5, "→DEG"}, {76, 5, "RAD", 100, 59}, {79, 5, "→RAD"},
        {77, 5, "GRAD", 148, 59}, {80, 5, "→GRAD"},
        {81, 8, "32 BIT"}, {82, 8, "16 BIT"}, {83, 8, "8 BIT"},
        {84, 1, "ENT"}, {4, 4, "CLX"}, {85, 1, "x↔y"}, {86, 1, "R↓"},
    });
    return f;
}

// The order matters at the end: buildSkin splits off the last record into a face list of its own.
// New faces therefore have to be inserted before POW, or another key would land in that list.
std::vector<Face> statisticsFaces()
{
    std::vector<Face> f = scientificLowerBlock(true);
    f.insert(f.end(), {
        {109, 3, "Σxy", 4, 128},
        {107, 3, "Fx", 4, 101}, {110, 3, "Σx", 43, 101}, {111, 3, "Σx{^2}", 82, 101}, {112, 3, "{-x}", 121, 101},
        {113, 3, "{-x}{_w}", 160, 101}, {114, 3, "{hx}", 199, 101}, {115, 3, "xσ{_n}", 43, 128},
        {116, 3, "xσ{_n−1}", 82, 128}, {117, 3, "xMin", 121, 128}, {118, 3, "xMax", 160, 128},
        {119, 3, "N{_x}", 199, 128},
        {108, 3, "Fy"}, {120, 3, "Σy"}, {121, 3, "Σy{^2}"}, {122, 3, "{-y}"}, {123, 3, "{-y}{_w}"},
        {124, 3, "{hy}"}, {125, 3, "yσ{_n}"}, {126, 3, "yσ{_n−1}"}, {127, 3, "yMin"}, {128, 3, "yMax"},
        {129, 3, "N{_y}"},
        {22, 2, "MC", 4, 157}, {21, 2, "MR", 4, 184}, {24, 2, "MS", 4, 211}, {23, 2, "M+", 4, 238},
        {101, 6, "A", 4, 59}, {102, 6, "B", 53, 59}, {103, 6, "R", 102, 59}, {96, 10, "RND", 151, 59},
        {104, 9, "X DATA+", 4, 79}, {105, 9, "Y DATA+", 69, 79}, {106, 9, "LISTS...", 134, 79},
        {97, 5, "LIN", 4, 39}, {98, 5, "LOG", 52, 39}, {99, 5, "EXP", 100, 39}, {100, 5, "POW", 148, 39},
    });
    return f;
}

// Modes 3 to 6: the same keys, with +/- in the unit converter and % elsewhere.
std::vector<Face> moneyFaces(bool unitConverter, bool tipRows)
{
    // Top edges of the four key rows. The tip layout spreads them 29 pixels apart instead of 27,
    // starting at 152; its last row then ends at 239 + 25 = 264, just above the bottom border at
    // 265. Only the y positions change, so codes, kinds and labels are the same for both spacings.
    const int r[4] = {tipRows ? 152 : 157, tipRows ? 181 : 184, tipRows ? 210 : 211, tipRows ? 239 : 238};
    std::vector<Face> f = {
        {12, 0, "7", 43, r[0]}, {9, 0, "4", 43, r[1]}, {6, 0, "1", 43, r[2]}, {5, 0, "0", 43, r[3]},
        {13, 0, "8", 82, r[0]}, {10, 0, "5", 82, r[1]}, {7, 0, "2", 82, r[2]}, {34, 0, ".", 82, r[3]},
        {14, 0, "9", 121, r[0]}, {11, 0, "6", 121, r[1]}, {8, 0, "3", 121, r[2]},
        unitConverter ? Face{25, 1, "±", 121, r[3]} : Face{31, 1, "%", 121, r[3]},
        {29, 1, "÷", 160, r[0]}, {28, 1, "×", 160, r[1]}, {27, 1, "−", 160, r[2]}, {26, 1, "+", 160, r[3]},
        {1, 3, "C", 199, r[0]}, {2, 3, "CE", 199, r[1]}, {3, 3, "←", 199, r[2]}, {33, 1, "=", 199, r[3]},
        {22, 2, "MC", 4, r[0]}, {21, 2, "MR", 4, r[1]}, {24, 2, "MS", 4, r[2]}, {23, 2, "M+", 4, r[3]},
    };
    return f;
}

// Any set other than the first two is taken as the money set. The kind is not checked, so it has
// to be below 5 for the simple and money sets and below 11 for the scientific one.
const SpriteRecord& spriteOf(int set, int kind)
{
    if (set == SimpleSet)
        return kSimpleSprites[kind];
    if (set == ScientificSet)
        return kScientificSprites[kind];
    return kMoneySprites[kind];
}

// Must choose the same set for the same number as spriteOf, since callers combine the two results
// for one key.
KeyStyle styleOf(int set, int kind)
{
    if (set == SimpleSet)
        return kSimpleStyles[kind];
    if (set == ScientificSet)
        return kScientificStyles[kind];
    return kMoneyStyles[kind];
}

// ---- Key pictures -----------------------------------------------------------------

QImage keyPicture(int width, int height, std::initializer_list<int> sets)
{
    // The size has to cover the pressed halves as well: the simple set needs 66 + 2 x 33 = 132
    // rows, the shared picture 86 + 2 x 21 = 128.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(kSkinBackground);
    QPainter p(&img);
    for (int set : sets) {
        // These counts repeat the table lengths; a sprite added to a table is not drawn until its
        // count here grows too.
        const int n = set == SimpleSet ? 5 : set == ScientificSet ? 11 : 5;
        for (int k = 0; k < n; ++k) {
            const SpriteRecord& s = spriteOf(set, k);
            p.drawImage(s.sourceX, s.sourceY, renderKey(s.width, s.height, styleOf(set, k), false));
            p.drawImage(s.sourceX, s.sourceY + s.height, renderKey(s.width, s.height, styleOf(set, k), true));
        }
    }
    return img;
}

// ---- Labels -----------------------------------------------------------------------

struct Label {
    // One rectangle serves both states, so the normal and pressed cut-outs are of equal size and a
    // single record can describe them.
    QRect rect;          // within the key (labelDx, labelDy, width, height)
    QImage normal, pressed;
    QPoint source{-1, -1}; // in the label picture
};

// Collects the labels that go into one picture of fixed size. labelFor fills the map, pack gives
// each label its place, and picture and recordOf rely on those places. A label first requested
// after pack would still have the source (-1, -1).
struct LabelSheet {
    int width, height;
    std::map<std::tuple<int, int, int, QString>, Label> labels; // by key size, style and text

    // Returns the stored label when the same text was already drawn on a key of the same size and
    // style, which lets layouts share cut-outs: the digit 7 of the scientific and money sets is
    // stored once. References stay valid while more labels are added, because a std::map does not
    // move its elements.
    Label& labelFor(int set, int kind, const QString& markup)
    {
        const SpriteRecord& s = spriteOf(set, kind);
        const KeyStyle style = styleOf(set, kind);
        // Size folds into one number, 37 x 25 becoming 37025, which is unambiguous while heights
        // stay below 1000. The text alone would not do: the main sheet holds C as a 37 x 18 clear
        // key, a 31 x 18 hex key and a 37 x 25 clear key.
        auto key = std::make_tuple(int(s.width) * 1000 + s.height, int(style), 0, markup);
        auto it = labels.find(key);
        if (it != labels.end())
            return it->second;
        const LabelFont font = labelFontFor(s.width, s.height, style, markup);
        // Each state is rendered with and without its label; comparing the pairs shows which
        // pixels the label touches, with no need to know how the text is laid out.
        const QImage plain0 = renderKey(s.width, s.height, style, false);
        const QImage plain1 = renderKey(s.width, s.height, style, true);
        const QImage with0 = renderKeyWithLabel(s.width, s.height, style, false, markup, font);
        const QImage with1 = renderKeyWithLabel(s.width, s.height, style, true, markup, font);
        // Grows from a null rectangle to the bounds of all pixels that differ in either state.
        // Taking both states together matters because a pixel changed only in the pressed picture
        // would otherwise be cut off.
        QRect box;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (plain0.pixel(x, y) != with0.pixel(x, y) || plain1.pixel(x, y) != with1.pixel(x, y))
                    box |= QRect(x, y, 1, 1);
        // Outside this box the labelled key equals the plain one, so copying just
        // the box onto the key leaves no seam.
        Label l;
        l.rect = box;
        l.normal = with0.copy(box);
        l.pressed = with1.copy(box);
        return labels.emplace(key, l).first->second;
    }

    // Shelf packing, tallest first; false when the labels do not fit.
    bool pack()
    {
        // Pointers into the map are sorted instead of copies, so the places assigned below are
        // stored in the labels themselves.
        std::vector<Label*> order;
        for (auto& [k, l] : labels)
            order.push_back(&l);
        // The stable sort leaves labels of equal size in map order, so the same set of labels is
        // packed the same way on each run.
        std::stable_sort(order.begin(), order.end(), [](const Label* a, const Label* b) {
            return a->rect.height() != b->rect.height() ? a->rect.height() > b->rect.height()
                                                         : a->rect.width() > b->rect.width();
        });
        int x = 0, y = 0, shelf = 0;
        for (Label* l : order) {
            // The height is doubled because the pressed cut-out goes right below the normal one.
            const int w = l->rect.width(), h = 2 * l->rect.height();
            // Starts a new shelf when the label would cross the right edge. On a sheet 416 wide, a
            // label of 30 at x 400 would end at 430, so it moves to x 0, below the tallest label
            // of the shelf just closed. One that ends exactly at the edge stays.
            if (x + w > width) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            // Tested after the shelf change, so y is already final. Giving up here leaves the
            // remaining labels without a place, so the sheet must not be used after a false
            // result.
            if (y + h > height || w > width)
                return false;
            l->source = QPoint(x, y);
            x += w;
            shelf = std::max(shelf, h);
        }
        return true;
    }

    // Call only after pack has succeeded, since each cut-out is drawn at the source it assigned.
    // Space between the labels keeps the skin background.
    QImage picture() const
    {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(kSkinBackground);
        QPainter p(&img);
        for (const auto& [k, l] : labels) {
            p.drawImage(l.source, l.normal);
            p.drawImage(l.source + QPoint(0, l.rect.height()), l.pressed);
        }
        return img;
    }
};

// Converts to the 16-bit fields of the record. The label must be packed by now: a source of -1
// would turn into 65535. The height is that of one state, and the pressed picture is found by
// adding it to the source y.
KeyFaceRecord recordOf(const Face& f, const Label& l)
{
    return KeyFaceRecord{std::uint16_t(f.code),          std::uint16_t(l.rect.x()),     std::uint16_t(l.rect.y()),
                         std::uint16_t(l.source.x()),    std::uint16_t(l.source.y()),   std::uint16_t(l.rect.width()),
                         std::uint16_t(l.rect.height())};
}

// ---- Frames and captions -------------------------------------------------------------

const QColor kBorder[4] = {{118, 117, 132}, {158, 157, 172}, {186, 185, 198}, {172, 171, 186}};

// The picture is a kit of parts: columns 0 to 2 are the left border, 3 to 7 the bottom edge
// between the corners, and 8 to 11 the right border. Rows 0 to 2 show the side borders alone, rows
// 3 to 5 the bottom edge and its two corners.
QImage windowFramePicture()
{
    QImage img(12, 6, QImage::Format_RGB32);
    img.fill(kSkinBackground);
    // Left border 3 wide, right border 4 wide, bottom 3 high; darkest outside.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 3; ++x)
            img.setPixelColor(x, y, kBorder[x]);
        // Listed from the inside out, so the darkest shade ends up in the last column.
        const QColor right[4] = {kBorder[2], kBorder[3], kBorder[1], kBorder[0]};
        for (int x = 0; x < 4; ++x)
            img.setPixelColor(8 + x, y, right[x]);
    }
    for (int x = 0; x < 12; ++x)
        for (int y = 3; y < 6; ++y) {
            // Row 3 takes shade 2 and row 5 shade 0, which puts the darkest at the bottom.
            const QColor c = kBorder[5 - y];
            QColor cur = img.pixelColor(x, y);
            // Corners keep the darker of both borders.
            if (x >= 3 && x < 8)
                img.setPixelColor(x, y, c);
            else if (c.lightness() < cur.lightness())
                img.setPixelColor(x, y, c);
        }
    return img;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor(int(a.red() + (b.red() - a.red()) * t + 0.5), int(a.green() + (b.green() - a.green()) * t + 0.5),
                  int(a.blue() + (b.blue() - a.blue()) * t + 0.5));
}

// The read-out frame of one scheme, drawn whole at a sample size and then cut into
// the pieces the screen drawing stretches: 7-pixel top band and side bands, a
// 2-pixel bottom band, 7 x 12 top corners.
QImage displayFramePicture(const QColor& scheme)
{
    // Any width and height beyond the corners would serve, since only the corners and short
    // samples of the straight runs are cut out.
    const int W = 240, B = 46;
    QImage full(W, B, QImage::Format_RGB32);
    full.fill(kSkinBackground);
    {
        QPainter p(&full);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QColor rim(64, 66, 86);
        QPainterPath outer;
        // The shape is made taller than the image on purpose: it ends at y 56 while the image
        // stops at 46, so its lower round corners are clipped away and the sides run straight
        // down.
        outer.addRoundedRect(QRectF(4, 2, 232, B + 8), 6, 6);
        p.setBrush(rim);
        p.drawPath(outer);
        QPainterPath inner;
        inner.addRoundedRect(QRectF(6, 4, 228, B + 8), 4, 4);
        p.setBrush(scheme);
        p.drawPath(inner);
        // An inner shadow along the top and the left makes the glass sit in.
        p.setRenderHint(QPainter::Antialiasing, false);
        // Shares of dark blue for rows 4, 5 and 6, fading downwards into the plain glass colour.
        const double shade[3] = {0.34, 0.18, 0.07};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(mix(scheme, QColor(20, 22, 40), shade[i]));
            p.drawRect(QRect(9, 4 + i, 222, 1));
        }
        p.setBrush(mix(scheme, QColor(20, 22, 40), 0.14));
        p.drawRect(QRect(6, 9, 1, B));
        // Bottom edge: the rim, then a light line where the case catches the light.
        p.setBrush(rim);
        // Drawn over the glass, so that the read-out closes with a straight edge on the last two
        // rows, exactly the two that the bottom pieces copy.
        p.drawRect(QRect(4, B - 2, 232, 1));
        p.setBrush(kSkinHighlight);
        p.drawRect(QRect(3, B - 1, 234, 1));
    }
    // The window border runs on beside the read-out.
    for (int y = 0; y < B; ++y) {
        // Has to follow the painting above, because the light line also covers columns 3 and 236,
        // which belong to the gap and the border.
        for (int x = 0; x < 3; ++x)
            full.setPixelColor(x, y, kBorder[x]);
        full.setPixelColor(3, y, kSkinBackground);
        const QColor right[4] = {kBorder[2], kBorder[3], kBorder[1], kBorder[0]};
        for (int x = 0; x < 4; ++x)
            full.setPixelColor(236 + x, y, right[x]);
    }
    full.setPixelColor(3, B - 1, kSkinBackground);

    // The pieces form a grid of columns 7, 4 and 7 wide and rows 12, 4 and 2 high. The middle,
    // below the 7-pixel top band, is never overwritten and keeps the scheme colour, which the
    // preview samples at (9, 9) to fill the glass.
    QImage img(18, 18, QImage::Format_RGB32);
    img.fill(scheme);
    // Copies pixel for pixel without scaling. The bands can be taken from x 100 and y 20 because
    // the frame is uniform along its straight runs there.
    auto put = [&](int dx, int dy, int sx, int sy, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(dx + x, dy + y, full.pixel(sx + x, sy + y));
    };
    put(0, 0, 0, 0, 7, 12);          // top-left corner
    put(11, 0, 233, 0, 7, 12);       // top-right corner
    put(7, 0, 100, 0, 4, 7);         // top band (sampled at x 8-9)
    put(0, 12, 0, 20, 7, 4);         // left band (sampled at y 13-14)
    put(11, 12, 233, 20, 7, 4);      // right band
    put(0, 16, 0, B - 2, 7, 2);      // bottom-left
    put(7, 16, 100, B - 2, 4, 2);    // bottom band
    put(11, 16, 233, B - 2, 7, 2);   // bottom-right
    return img;
}

// Draws captions first to last, both included. The same index selects text and record, counted
// over the whole table and not from the start of the group, while the record's source is relative
// to this picture.
QImage captionPicture(int w, int h, const char* const* texts, int first, int last,
                      const std::vector<PanelLabelRecord>& records, const QString& family, int pixelSize)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kSkinBackground);
    QPainter p(&img);
    for (int i = first; i <= last; ++i) {
        // An empty text marks a label whose rectangle belongs to another caption; drawing it would
        // paint over that one.
        if (!*texts[i])
            continue;
        const PanelLabelRecord& r = records[size_t(i)];
        // Caps the size at the box height, so with 12 requested a 13-high box gets 12 and a
        // 10-high box gets 10.
        const int size = std::min(pixelSize, int(r.height));
        p.drawImage(r.sourceX, r.sourceY,
                    renderCaption(r.width, r.height, QString::fromUtf8(texts[i]), size, family));
    }
    return img;
}

// The largest text size, up to `pixelSize`, at which every caption of the group
// fits its box: one size for the whole panel, so that no caption stands out.
int fittingSize(const char* const* texts, int first, int last, const std::vector<PanelLabelRecord>& records,
                const QString& family, int pixelSize)
{
    // Tries sizes downwards and stops at the first that suits the whole group. The lowest box sets
    // a ceiling: captions 13 to 17 include boxes 11 high, so asking for 12 yields at most 11.
    for (int size = pixelSize; size > 6; --size) {
        QFont f(family);
        f.setPixelSize(size);
        f.setHintingPreference(QFont::PreferFullHinting);
        const QFontMetrics m(f);
        bool fits = true;
        for (int i = first; i <= last; ++i) {
            const PanelLabelRecord& r = records[size_t(i)];
            // Empty texts are passed over, as they are not drawn and should not shrink the others.
            fits = fits && (!*texts[i] || (m.horizontalAdvance(QString::fromUtf8(texts[i])) <= r.width && size <= r.height));
        }
        if (fits)
            return size;
    }
    // The floor: 6 is returned without being measured.
    return 6;
}

// ---- Preview ---------------------------------------------------------------------------

void drawPreview(const QString& path, int mode, int set, const std::vector<Face>& faces,
                 const std::vector<KeyFaceRecord>& records, const QImage& keys, const QImage& labels,
                 const QImage& frame, const QImage& windowFrame, int frameBottom)
{
    QImage screen(240, 268, QImage::Format_RGB32);
    screen.fill(kSkinBackground);
    QPainter p(&screen);
    // Window frame and read-out frame, as the screen drawing composes them.
    p.drawImage(QRect(0, 0, 3, 268), windowFrame, QRect(0, 0, 3, 2));
    p.drawImage(QRect(236, 0, 4, 268), windowFrame, QRect(8, 0, 4, 2));
    p.drawImage(QRect(0, 265, 240, 3), windowFrame, QRect(4, 3, 3, 3));
    p.drawImage(QPoint(0, 265), windowFrame, QRect(0, 3, 3, 3));
    p.drawImage(QPoint(236, 265), windowFrame, QRect(8, 3, 4, 3));
    const int b = frameBottom;
    // The glass goes down first, then the bands over its edges, and the unscaled corners last,
    // because the stretched bands run the full width and height and would otherwise show through
    // the rounding.
    p.fillRect(QRect(7, 7, 226, b - 7), frame.pixelColor(9, 9));
    p.drawImage(QRect(0, 0, 240, 7), frame, QRect(8, 0, 2, 7));
    p.drawImage(QRect(0, b - 2, 240, 2), frame, QRect(8, 16, 2, 2));
    p.drawImage(QRect(0, 0, 7, b), frame, QRect(0, 13, 7, 2));
    p.drawImage(QRect(233, 0, 7, b), frame, QRect(11, 13, 7, 2));
    p.drawImage(QPoint(0, 0), frame, QRect(0, 0, 7, 12));
    p.drawImage(QPoint(0, b - 2), frame, QRect(0, 16, 7, 2));
    p.drawImage(QPoint(233, 0), frame, QRect(11, 0, 7, 12));
    p.drawImage(QPoint(233, b - 2), frame, QRect(11, 16, 7, 2));
    // Faces and records are matched by key code, not by position in their lists, so a code should
    // occur once per list.
    std::map<int, KeyFaceRecord> byCode;
    for (const auto& r : records)
        byCode[r.code] = r;
    int n = 0;
    for (const Face& f : faces) {
        if (f.x < 0)
            continue;
        const SpriteRecord& s = spriteOf(set, f.kind);
        // Counts drawn keys only, since faces without a position were skipped above: the 5th,
        // 14th, 23rd and so on appear pressed.
        const bool down = (n++ % 9) == 4; // a few keys shown pressed
        p.drawImage(QPoint(f.x, f.y), keys, QRect(s.sourceX, s.sourceY + (down ? s.height : 0), s.width, s.height));
        const KeyFaceRecord& k = byCode[f.code];
        // A record whose label offset is 0 in x draws no label.
        if (k.labelDx)
            p.drawImage(QPoint(f.x + k.labelDx, f.y + k.labelDy), labels,
                        QRect(k.sourceX, k.sourceY + (down ? k.height : 0), k.width, k.height));
    }
    // Painting has to end before the image is scaled and saved.
    p.end();
    screen.scaled(480, 536).save(path + QStringLiteral("/mode%1.png").arg(mode));
}

} // namespace

std::vector<std::uint8_t> buildSkin(const QString& previewDir)
{
    // Key faces: mode 0 its own 30 + 2; mode 1 87; mode 2 60 + 1; modes 3 and 4 a
    // list of 24 and the SWAP key; modes 4 to 6 share one list.
    LabelSheet simpleSheet{416, 80, {}};
    // Holds the labels of both the scientific and the money set, matching the key picture those
    // two share.
    LabelSheet mainSheet{451, 132, {}};
    struct FaceList {
        int set;
        std::vector<Face> faces;
        LabelSheet* sheet;
        std::vector<KeyFaceRecord> records;
    };
    // Each entry ties a face list to the set its kinds refer to and to the sheet its labels go
    // into. The sheets are held by pointer, so they have to outlive the list.
    std::vector<FaceList> lists = {
        {SimpleSet, simpleFaces(), &simpleSheet, {}},              // 0: mode 0
        {SimpleSet, simpleRpnFaces(), &simpleSheet, {}},           // 1: mode 0, second list
        {ScientificSet, engineeringFaces(), &mainSheet, {}},       // 2: mode 1
        {ScientificSet, statisticsFaces(), &mainSheet, {}},        // 3: mode 2 (last record: second list)
        {MoneySet, moneyFaces(true, false), &mainSheet, {}},       // 4: mode 3
        {MoneySet, moneyFaces(false, false), &mainSheet, {}},      // 5: modes 4 to 6
        {MoneySet, {{87, 4, "SWAP"}}, &mainSheet, {}},             // 6: SWAP of modes 3 and 4
    };
    // First pass: only creates the labels, because packing needs all of them before it can place
    // any. The returned references are not used yet.
    for (auto& l : lists)
        for (const Face& f : l.faces)
            l.sheet->labelFor(l.set, f.kind, QString::fromUtf8(f.markup));
    if (!simpleSheet.pack() || !mainSheet.pack()) {
        std::fprintf(stderr, "tb_assetgen: the key labels do not fit their pictures\n");
        return {};
    }
    // Second pass: the same requests now find the stored labels, complete with their packed
    // places.
    for (auto& l : lists)
        for (const Face& f : l.faces)
            l.records.push_back(recordOf(f, l.sheet->labelFor(l.set, f.kind, QString::fromUtf8(f.markup))));

    // Pictures, in file order.
    const QColor schemes[4] = {{120, 201, 255}, {246, 184, 0}, {146, 175, 82}, {255, 255, 255}};
    const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
    const QString latin = QStringLiteral("DejaVu Sans");
    const std::vector<PanelLabelRecord> labels(kPanelLabels, kPanelLabels + 18);
    const QImage windowFrame = windowFramePicture();
    QImage frames[4];
    for (int i = 0; i < 4; ++i)
        frames[i] = displayFramePicture(schemes[i]);
    const QImage simpleKeys = keyPicture(150, 132, {SimpleSet});
    // The money sprites are drawn second, over the scientific ones where the two sets share
    // rectangles.
    const QImage keys = keyPicture(202, 128, {ScientificSet, MoneySet});
    const QImage simpleLabels = simpleSheet.picture();
    const QImage mainLabels = mainSheet.picture();
    const QImage pictures[15] = {
        windowFrame, frames[0], frames[1], frames[2], frames[3], simpleKeys, simpleLabels, keys, mainLabels,
        captionPicture(79, 33, kCaptionText, 0, 7, labels, cjk, 12),
        captionPicture(96, 54, kCaptionText, 8, 12, labels, cjk, 10), // the size of its 10-high boxes
        captionPicture(89, 34, kCaptionText, 13, 17, labels, cjk, 12),
        // The English set: the same pictures' sizes and the same records as the Chinese one.
        captionPicture(79, 33, kEnglishCaptionText, 0, 7, labels, latin,
                       fittingSize(kEnglishCaptionText, 0, 7, labels, latin, 12)),
        captionPicture(96, 54, kEnglishCaptionText, 8, 12, labels, latin,
                       fittingSize(kEnglishCaptionText, 8, 12, labels, latin, 10)),
        captionPicture(89, 34, kEnglishCaptionText, 13, 17, labels, latin,
                       fittingSize(kEnglishCaptionText, 13, 17, labels, latin, 12)),
    };

    // The order of the pictures above becomes their index here: 0 the window frame, 1 to 4 the
    // read-out frames, 5 to 8 keys and labels in pairs, 9 to 11 Chinese captions, 12 to 14 English
    // ones.
    tb::SkinParts parts;
    for (int i = 0; i < 15; ++i)
        parts.pictures[size_t(i)] = encodeRgb(pictures[i]);
    parts.formatLevelA = 2;
    parts.formatLevelB = 2;
    parts.skinId = 0;
    parts.backgroundKind = 0;
    parts.backgroundColour = tb::skinRgb(208, 207, 217);
    parts.shadowColour = tb::skinRgb(114, 113, 122);
    parts.highlightColour = tb::skinRgb(224, 223, 240);
    parts.panelLabels = labels;
    // Both caption sets use the same boxes, so only the pictures differ between the languages.
    parts.altPanelLabels = labels;
    // The order must follow the Set numbering: simple, scientific, money.
    parts.sprites = {std::vector<SpriteRecord>(kSimpleSprites, kSimpleSprites + 5),
                     std::vector<SpriteRecord>(kScientificSprites, kScientificSprites + 11),
                     std::vector<SpriteRecord>(kMoneySprites, kMoneySprites + 5)};
    // The statistics list's last record is its second list; modes 4 to 6 share one.
    const auto& stat = lists[3].records;
    // Splitting the statistics list shifts everything after it by one: lists[4] becomes face list
    // 5, lists[5] becomes 6 and SWAP becomes 7.
    parts.faceLists = {lists[0].records, lists[1].records, lists[2].records,
                       std::vector<KeyFaceRecord>(stat.begin(), stat.end() - 1),
                       std::vector<KeyFaceRecord>(stat.end() - 1, stat.end()),
                       lists[4].records, lists[5].records, lists[6].records};
    // One row per mode, with indices into parts.faceLists and not into the local lists; -1 marks
    // an empty slot. Mode 3, for example, combines list 5, the unit converter keys, with list 7,
    // the SWAP key.
    parts.modeLists = {{{0, 1, -1}, {2, -1, -1}, {3, 4, -1}, {5, 7, -1}, {6, 7, -1}, {6, -1, -1}, {6, -1, -1}}};
    // The resource has a fixed size; the pictures leave room, the rest is zeros.
    constexpr std::size_t kSkinSize = 98327;
    parts.padTo = kSkinSize;
    std::vector<std::uint8_t> out = tb::writeSkin(parts);
    // Exceeding the size only prints a note; the longer skin is still returned.
    if (out.size() > kSkinSize)
        std::fprintf(stderr, "tb_assetgen: note: the skin is %zu bytes, more than %zu\n", out.size(), kSkinSize);

    if (!previewDir.isEmpty()) {
        const int sets[7] = {SimpleSet, ScientificSet, ScientificSet, MoneySet, MoneySet, MoneySet, MoneySet};
        const int bottoms[7] = {46, 37, 37, 37, 37, 37, 62};
        // Mode 6 uses the wider row spacing below its taller read-out. Its keys have the codes and
        // kinds of the shared list, so that list's records fit without change.
        std::vector<Face> tipFaces = moneyFaces(false, true);
        const std::vector<Face>* faces[7] = {&lists[0].faces, &lists[2].faces, &lists[3].faces, &lists[4].faces,
                                             &lists[5].faces, &lists[5].faces, &tipFaces};
        const std::vector<KeyFaceRecord>* recs[7] = {&lists[0].records, &lists[2].records, &lists[3].records,
                                                     &lists[4].records, &lists[5].records, &lists[5].records,
                                                     &lists[5].records};
        // Seven modes cycle through four frame schemes, so mode 4 shows the first scheme again.
        // Mode 0 alone uses the simple key and label pictures.
        for (int m = 0; m < 7; ++m)
            drawPreview(previewDir, m, sets[m], *faces[m], *recs[m], m == 0 ? simpleKeys : keys,
                        m == 0 ? simpleLabels : mainLabels, frames[m % 4], windowFrame, bottoms[m]);
        for (int i = 0; i < 15; ++i)
            pictures[i].scaled(pictures[i].size() * 3).save(previewDir + QStringLiteral("/picture%1.png").arg(i));
    }
    return out;
}

} // namespace tbgen
