#include "tools/assets/Icons.h"

#include <cmath>
#include <cstdio>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "tools/assets/PngOut.h"

namespace tbgen {

namespace {

// ---- The application icon: the calculator of the scalable icon ------------------

const QColor kCase(0x3b, 0x4a, 0x6b);
const QColor kGlass(0x78, 0xc9, 0xff);
const QColor kKey(0xe8, 0xe8, 0xe8);
const QColor kEqualsKey(0xf6, 0xb8, 0x00);
const QColor kInk(0, 0, 0);

// The scalable icon is laid out on 64 units; small sizes snap every edge to a
// whole pixel so that the keys stay apart instead of blurring into one grey.
QImage applicationIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double k = size / 64.0;
    const bool snap = size < 48;
    const auto at = [&](double v) { return snap ? std::round(v * k) : v * k; };
    const auto box = [&](double x, double y, double w, double h) {
        const double l = at(x), t = at(y);
        return QRectF(l, t, std::max(1.0, at(x + w) - l), std::max(1.0, at(y + h) - t));
    };
    p.setBrush(kCase);
    p.drawRoundedRect(box(8, 2, 48, 60), 6 * k, 6 * k);
    p.setBrush(kGlass);
    p.drawRoundedRect(box(13, 7, 38, 14), 2 * k, 2 * k);
    if (size >= 48) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(int(std::lround(10 * k)));
        p.setFont(f);
        p.setPen(kInk);
        const QString digits = QStringLiteral("20");
        const double w = QFontMetricsF(f).horizontalAdvance(digits);
        p.drawText(QPointF(47 * k - w, 18 * k), digits);
        p.setPen(Qt::NoPen);
    } else {
        // Too small for text: two dark digit marks at the right of the read-out.
        p.setBrush(kInk);
        p.drawRect(box(34, 10, 5, 8));
        p.drawRect(box(42, 10, 5, 8));
    }
    const double radius = snap ? 0 : 1.5 * k;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            p.setBrush(row == 2 && col == 2 ? kEqualsKey : kKey);
            p.drawRoundedRect(box(13 + 14 * col, 26 + 12 * row, 10, 8), radius, radius);
        }
    return img;
}

// ---- Tool icons, drawn on 16 units --------------------------------------------

const QColor kOutline(0x4e, 0x54, 0x68);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kLines(0x9a, 0xa0, 0xb4);

void sheet(QPainter& p, const QRectF& r, int lines)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(QPen(kLines, 1));
    for (int i = 0; i < lines; ++i) {
        const double y = r.top() + 3 + 2 * i;
        if (y < r.bottom() - 1)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

void copyIcon(QPainter& p)
{
    sheet(p, QRectF(1.5, 1.5, 8, 10), 3);
    sheet(p, QRectF(5.5, 4.5, 9, 10), 4);
}

void pasteIcon(QPainter& p)
{
    p.setPen(QPen(QColor(0x6e, 0x4a, 0x22), 1));
    p.setBrush(QColor(0xc0, 0x86, 0x44));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12), 1.5, 1.5);
    sheet(p, QRectF(4.5, 5.5, 7, 8), 3);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0xd2, 0xd6, 0xe2));
    p.drawRoundedRect(QRectF(5.5, 1.5, 5, 3), 1, 1);
}

void undoIcon(QPainter& p)
{
    const QColor blue(0x2f, 0x5f, 0xb4);
    QPainterPath shaft;
    shaft.moveTo(13, 13.5);
    shaft.cubicTo(13.5, 8, 10.5, 5.5, 6, 5.5);
    p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shaft);
    QPainterPath head;
    head.moveTo(1.5, 5.5);
    head.lineTo(7, 1.5);
    head.lineTo(7, 9.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPath(head);
}

void saveIcon(QPainter& p)
{
    p.setPen(QPen(QColor(0x23, 0x40, 0x7e), 1));
    p.setBrush(QColor(0x3d, 0x63, 0xb8));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd7, 0xdb, 0xe6));
    p.drawRect(QRectF(4.5, 2, 7, 4.5));
    p.setBrush(QColor(0x3d, 0x63, 0xb8));
    p.drawRect(QRectF(9, 2.5, 1.5, 3));
    sheet(p, QRectF(3.5, 8.5, 9, 6), 2);
}

QImage toolIcon(void (*draw)(QPainter&), int s)
{
    QImage img(16 * s, 16 * s, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    draw(p);
    return img;
}

// ---- The menu strip's captions --------------------------------------------------

// The strip's menu buttons as the desktop's default sans draws them (12 pixels,
// Chinese from the CJK font), in black coverage: the program tints them with the
// button's text colour. The texts are those of strings 40024, 40014 and 40030.
struct StripCaption {
    const char* name;
    const char* chinese;
    const char* english;
};
const StripCaption kStripCaptions[3] = {{"menu", "菜单", "Menu"}, {"mode", "模式", "Mode"}, {"options", "选项", "Options"}};

QImage stripCaption(const QString& text, int s)
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPixelSize(12);
    // The box a tool button gives its text: the text, a space on either side and
    // the font's line height; the 2x picture is exactly twice it, so that neither
    // is ever scaled.
    const QFontMetrics m(f);
    const QSize box(m.size(Qt::TextShowMnemonic, text).width() + 2 * m.horizontalAdvance(QLatin1Char(' ')), m.height());
    f.setPixelSize(12 * s);
    QImage img(box * s, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter, text);
    return img;
}

} // namespace

bool writeIcons(const QString& outDir, const QString& previewDir)
{
    bool ok = true;
    const auto write = [&](const QString& file, const QImage& img, int zoom) {
        ok = ok && writeFile(outDir + '/' + file, encodeRgba(img));
        if (!previewDir.isEmpty()) {
            QImage shown(img.size(), QImage::Format_RGB32);
            shown.fill(QColor(239, 239, 239));
            QPainter(&shown).drawImage(0, 0, img);
            shown.scaled(img.size() * zoom).save(previewDir + '/' + file);
        }
    };
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        write(QStringLiteral("app_icon_%1.png").arg(size), applicationIcon(size), size < 64 ? 8 : 2);
    const std::pair<const char*, void (*)(QPainter&)> tools[] = {
        {"copy", copyIcon}, {"paste", pasteIcon}, {"undo", undoIcon}, {"save", saveIcon}};
    for (int s = 1; s <= 2; ++s) {
        for (const auto& [name, draw] : tools)
            write(QStringLiteral("tool_%1_%2x.png").arg(QLatin1String(name)).arg(s), toolIcon(draw, s), 8 / s);
        for (const StripCaption& c : kStripCaptions) {
            write(QStringLiteral("strip_%1_zh_%2x.png").arg(QLatin1String(c.name)).arg(s),
                  stripCaption(QString::fromUtf8(c.chinese), s), 8 / s);
            write(QStringLiteral("strip_%1_en_%2x.png").arg(QLatin1String(c.name)).arg(s),
                  stripCaption(QString::fromUtf8(c.english), s), 8 / s);
        }
    }
    if (!ok)
        std::fprintf(stderr, "tb_assetgen: cannot write the icons\n");
    return ok;
}

} // namespace tbgen
