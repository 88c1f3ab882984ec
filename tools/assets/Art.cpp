/*
 * Paints the key pictures and panel captions of the skin into opaque RGB32 images. A key starts as
 * a plain body from renderKey, coloured by the palette of its style; renderKeyWithLabel then
 * paints the label over it. Labels pass through parseMarkup, which cuts the markup into runs that
 * are measured and drawn with two font sizes. A caller can take the font from labelFontFor first,
 * which measures with the same helpers that drawing uses, so the fitted width and the drawn width
 * agree. No state is kept between calls.
 */
#include "tools/assets/Art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace tbgen {

namespace {

// paletteOf fills this by position, so the order of the fields must match the order of the colours
// in its lists.
struct Palette {
    QColor top, bottom, rim, text;
    QColor pressedTop, pressedBottom, pressedText;
};

Palette paletteOf(KeyStyle s)
{
    // There is no default case, so a compiler can warn when a new KeyStyle lacks colours. A value
    // outside the enumerators ends at the empty Palette below, whose colours are all invalid
    // QColors.
    switch (s) {
    case KeyStyle::Digit:
        return {{253, 253, 255}, {228, 229, 237}, {132, 134, 152}, {30, 32, 44}, {206, 208, 220}, {220, 222, 232}, {30, 32, 44}};
    case KeyStyle::Hex:
        return {{240, 242, 250}, {214, 218, 232}, {124, 128, 150}, {40, 52, 96}, {196, 200, 218}, {210, 214, 230}, {40, 52, 96}};
    case KeyStyle::Operator:
        return {{112, 142, 222}, {72, 100, 184}, {36, 54, 118}, {255, 255, 255}, {58, 84, 160}, {70, 98, 176}, {235, 240, 255}};
    case KeyStyle::Memory:
        return {{96, 170, 168}, {58, 132, 132}, {26, 78, 80}, {255, 255, 255}, {48, 114, 116}, {58, 130, 130}, {232, 255, 252}};
    case KeyStyle::Clear:
        return {{238, 104, 92}, {202, 62, 54}, {116, 28, 24}, {255, 255, 255}, {176, 48, 42}, {196, 60, 52}, {255, 236, 232}};
    case KeyStyle::Accent:
        return {{250, 178, 82}, {230, 136, 36}, {138, 74, 8}, {255, 255, 255}, {204, 114, 24}, {222, 130, 34}, {255, 246, 232}};
    case KeyStyle::Function:
        return {{104, 108, 128}, {70, 74, 94}, {34, 36, 50}, {255, 255, 255}, {56, 60, 78}, {68, 72, 92}, {232, 236, 248}};
    case KeyStyle::Modifier:
        return {{104, 108, 128}, {70, 74, 94}, {34, 36, 50}, {255, 255, 255}, {52, 56, 74}, {64, 68, 88}, {255, 204, 92}};
    case KeyStyle::Selector:
        return {{244, 244, 250}, {220, 221, 231}, {132, 134, 152}, {52, 54, 74}, {84, 114, 204}, {70, 100, 190}, {255, 255, 255}};
    }
    return {};
}

struct Run {
    QString text;
    // A kind outside this list is drawn like plain text, at full size on the baseline.
    char kind = 0; // 0 plain, '^' superscript, '_' subscript, '-' bar, 'h' hat
};

// Cuts markup into runs in reading order: "x{^2}" gives "x" with kind 0, then "2" with kind '^'.
// Groups don't nest, as the first '}' closes the group.
std::vector<Run> parseMarkup(const QString& m)
{
    std::vector<Run> runs;
    QString plain;
    for (qsizetype i = 0; i < m.size(); ++i) {
        if (m[i] == '{' && i + 2 < m.size()) {
            const qsizetype end = m.indexOf('}', i);
            // An unclosed brace gives -1 here and "{}" gives i + 1; both fail the test, and the
            // '{' is kept as ordinary text. "{^}" passes and makes a run with empty text.
            if (end > i + 1) {
                // Text gathered so far must go out before the group, or the runs would lose their
                // order.
                if (!plain.isEmpty())
                    runs.push_back({plain, 0}), plain.clear();
                runs.push_back({m.mid(i + 2, end - i - 2), char(m[i + 1].toLatin1())});
                // Stops on the closing brace, which the loop's own increment then steps over.
                i = end;
                continue;
            }
        }
        plain += m[i];
    }
    if (!plain.isEmpty())
        runs.push_back({plain, 0});
    return runs;
}

// Averages each channel in whole numbers and drops alpha. For the Digit style, reds 253 and 228
// give 481 / 2 = 240.
QColor mixColour(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

QFont makeFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Sizes are in pixels, not points, so the label doesn't change with the screen's DPI.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Size for superscripts and subscripts, about two thirds of the main size: 18 gives 12 and 13
// gives 9. The floor of 7 takes over at small sizes, where 8 would give 5.
int smallSize(int pixelSize)
{
    return std::max(7, int(pixelSize * 0.66 + 0.5));
}

// Must add up the same advances as drawMarkup, including the extra 0.5 after a script run;
// otherwise labels drift off centre and labelFontFor misjudges the fit. Bars and hats add no
// width.
double markupWidth(const std::vector<Run>& runs, const QFont& big, const QFont& small)
{
    QFontMetricsF fb(big), fs(small);
    double w = 0;
    for (const Run& r : runs)
        w += (r.kind == '^' || r.kind == '_') ? fs.horizontalAdvance(r.text) + 0.5 : fb.horizontalAdvance(r.text);
    return w;
}

void drawMarkup(QPainter& p, const QRectF& box, const QString& markup, LabelFont lf, const QColor& colour)
{
    const auto runs = parseMarkup(markup);
    const QFont big = makeFont(lf.pixelSize, lf.bold);
    const QFont small = makeFont(smallSize(lf.pixelSize), lf.bold);
    QFontMetricsF fb(big);
    const double width = markupWidth(runs, big, small);
    const double cap = fb.capHeight();
    // The start and the baseline are rounded to whole pixels to keep stems and bars sharp.
    double x = std::round(box.center().x() - width / 2);
    // Half the capital height below the middle puts capitals and digits in the centre of the box.
    // Scripts and accents don't shift the line.
    const double baseline = std::round(box.center().y() + cap / 2);
    const double s = lf.pixelSize;
    p.setPen(colour);
    for (const Run& r : runs) {
        if (r.kind == '^' || r.kind == '_') {
            p.setFont(small);
            // At size 18 a superscript rises 7 pixels and a subscript drops 4.
            const double dy = r.kind == '^' ? -std::round(s * 0.40) : std::round(s * 0.22);
            p.drawText(QPointF(x + 0.5, baseline + dy), r.text);
            x += QFontMetricsF(small).horizontalAdvance(r.text) + 0.5;
            continue;
        }
        p.setFont(big);
        p.drawText(QPointF(x, baseline), r.text);
        const double adv = fb.horizontalAdvance(r.text);
        if (r.kind == '-' || r.kind == 'h') {
            // Accents are placed from the x-height, so they sit close above a small letter. At
            // size 18 the gap is 3 pixels.
            const double top = std::round(baseline - fb.xHeight()) - std::max(2.0, std::round(s * 0.14));
            const double t = std::max(1.0, std::round(s / 12));
            if (r.kind == '-') {
                // The bar covers the middle 70% of the advance. Its lower edge stays at top + 1,
                // so a thicker bar grows upwards.
                p.fillRect(QRectF(std::round(x + adv * 0.15), top - t + 1, std::round(adv * 0.7), t), colour);
            } else {
                QPainterPath hat;
                hat.moveTo(x + adv * 0.18, top + 1);
                hat.lineTo(x + adv * 0.5, top - std::max(2.0, s * 0.2));
                hat.lineTo(x + adv * 0.82, top + 1);
                // The hat needs a pen of its own; without the restore, later runs would inherit
                // it.
                p.save();
                p.setPen(QPen(colour, t, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPath(hat);
                p.restore();
            }
        }
        x += adv;
    }
}

} // namespace

QRect keyFace(int w, int h)
{
    // The margins follow the body and rim painted by renderKey: a 40 x 28 key gives 36 x 24 at (2,
    // 1).
    return QRect(2, 1, w - 4, h - 4);
}

QImage renderKey(int w, int h, KeyStyle style, bool pressed)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kSkinBackground);
    const Palette pal = paletteOf(style);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes are filled without an outline, so each covers just its rectangle.
    p.setPen(Qt::NoPen);
    const double radius = h >= 28 ? 4.5 : 3.5;
    // The body leaves the last column and row to the background, so that keys
    // placed edge to edge still show a seam.
    const QRectF body(1, 0, w - 2, h - 1);
    if (!pressed) {
        // A soft drop shadow under the key gives it height.
        p.setBrush(QColor(0, 0, 0, 34));
        p.drawRoundedRect(body.adjusted(0, 1, 0, 1), radius, radius);
    }
    p.setBrush(pal.rim);
    p.drawRoundedRect(body, radius, radius);
    // The face: raised, with a darker lip at the bottom; pressed, it sits one
    // pixel lower and the lip is gone.
    QRectF face = pressed ? body.adjusted(1, 2, -1, -1) : body.adjusted(1, 1, -1, -3);
    // The face is one colour (labels are cut from it, and flat faces keep the
    // skin small); the light top edge and the lip give the depth.
    const QColor faceColour = pressed ? mixColour(pal.pressedTop, pal.pressedBottom) : mixColour(pal.top, pal.bottom);
    const QBrush g(faceColour);
    p.setBrush(g);
    p.drawRoundedRect(face, radius - 1, radius - 1);
    if (!pressed) {
        // On a key 28 high the lip fills y 23 to 26 and the redrawn face ends at 23, leaving the
        // rim from 26 to 27 and the shadow in the last row.
        QColor lip = pal.bottom.darker(135);
        p.setBrush(lip);
        QRectF lipRect(face.left(), face.bottom() - 1, face.width(), 3);
        p.drawRoundedRect(lipRect, radius - 1.5, radius - 1.5);
        // Re-draw the face above the lip so the lip shows only at the bottom.
        p.setBrush(g);
        p.drawRoundedRect(face.adjusted(0, 0, 0, -1), radius - 1, radius - 1);
        // A light line along the top edge.
        QColor shine = pal.top.lighter(115);
        p.setBrush(shine);
        // Starts and stops short of the rounded corners, where a straight line would stick out of
        // the face.
        p.drawRect(QRectF(face.left() + radius - 1, face.top(), face.width() - 2 * (radius - 1), 1));
    } else {
        // Pressed, a dark line replaces the light one, so the face looks sunk.
        QColor shade(0, 0, 0, 40);
        p.setBrush(shade);
        p.drawRect(QRectF(face.left() + radius - 1, face.top(), face.width() - 2 * (radius - 1), 1));
    }
    return img;
}

// Picks size and weight from the key height and the kind of text, then shrinks until the label
// fits. Kind characters don't count as text: "{^2}" is symbolic, "{hx}" is not.
LabelFont labelFontFor(int w, int h, KeyStyle style, const QString& markup)
{
    LabelFont f;
    const auto runs = parseMarkup(markup);
    bool symbolic = true; // digits and operator signs
    for (const Run& r : runs)
        for (QChar c : r.text)
            if (c.isLetter())
                symbolic = false;
    if (h >= 28) {
        f.pixelSize = symbolic ? 18 : 13;
        f.bold = !symbolic;
    } else if (h >= 22) {
        f.pixelSize = symbolic ? 15 : 12;
        f.bold = !symbolic || style != KeyStyle::Digit;
    } else {
        f.pixelSize = 11;
        f.bold = true;
    }
    // This changes the result just for keys under 22 pixels, where bold was set for all labels;
    // the taller cases already leave such digits light.
    if (style == KeyStyle::Digit && symbolic)
        f.bold = false;
    // Shrink until the label fits the face with a little air.
    const int room = keyFace(w, h).width() - 4;
    // Size 8 is the floor, so a very long label can still come out wider than the face.
    while (f.pixelSize > 8) {
        const QFont big = makeFont(f.pixelSize, f.bold), small = makeFont(smallSize(f.pixelSize), f.bold);
        if (markupWidth(runs, big, small) <= room)
            break;
        if (f.bold)
            f.bold = false; // a lighter weight first, then a smaller size
        else
            --f.pixelSize;
    }
    return f;
}

QImage renderKeyWithLabel(int w, int h, KeyStyle style, bool pressed, const QString& markup, LabelFont font)
{
    QImage img = renderKey(w, h, style, pressed);
    const Palette pal = paletteOf(style);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF face = keyFace(w, h);
    // Follows the pressed face, which renderKey paints one pixel lower.
    if (pressed)
        face.translate(0, 1);
    drawMarkup(p, face, markup, font, pressed ? pal.pressedText : pal.text);
    return img;
}

// Unlike the key labels, the text is drawn as given, without markup, in the caller's font family
// and one fixed ink colour.
QImage renderCaption(int w, int h, const QString& text, int pixelSize, const QString& family)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kSkinBackground);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(f);
    p.setPen(QColor(46, 48, 66));
    p.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    return img;
}

} // namespace tbgen
