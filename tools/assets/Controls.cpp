#include "tools/assets/Controls.h"

#include <cstdio>

#include <QPainter>
#include <QPainterPath>

#include "tools/assets/Art.h"
#include "tools/assets/PngOut.h"

namespace tbgen {

namespace {

const QColor kBoxBorder(132, 134, 152);
const QColor kBoxShade(222, 223, 232);

// The white input box: a rounded outline whose middle columns are all alike, so
// that the middle piece can be stretched.
QImage fieldBox(int s)
{
    QImage img(11 * s, 20 * s, QImage::Format_RGB32);
    img.fill(kSkinBackground);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(kBoxBorder);
    p.drawRoundedRect(QRectF(0, 0, 11, 20), 2.5, 2.5);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1, 1, 9, 18), 1.5, 1.5);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(kBoxShade);
    p.drawRect(QRectF(2, 1, 7, 1));
    return img;
}

// The right end of a drop-down box: the box's edge goes on, then a button with
// an arrow; open, the button is lit and the arrow points up.
QImage arrow(int s, bool open)
{
    QImage img(14 * s, 20 * s, QImage::Format_RGB32);
    img.fill(kSkinBackground);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(kBoxBorder);
    p.drawRoundedRect(QRectF(-4, 0, 18, 20), 2.5, 2.5);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-4, 1, 17, 18), 1.5, 1.5);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(kBoxShade);
    p.drawRect(QRectF(0, 1, 1, 1));
    p.setRenderHint(QPainter::Antialiasing);
    // The button.
    p.setBrush(open ? QColor(84, 114, 204) : QColor(232, 233, 241));
    p.drawRoundedRect(QRectF(1.5, 2.5, 10.5, 15), 1.5, 1.5);
    QPainterPath tri;
    if (open) {
        tri.moveTo(3.5, 12);
        tri.lineTo(10, 12);
        tri.lineTo(6.75, 8);
    } else {
        tri.moveTo(3.5, 8.5);
        tri.lineTo(10, 8.5);
        tri.lineTo(6.75, 12.5);
    }
    tri.closeSubpath();
    p.setBrush(open ? QColor(255, 255, 255) : QColor(52, 54, 74));
    p.drawPath(tri);
    return img;
}

// The check box of the check-list: checked above, unchecked below, on the list's
// white background.
QImage checkBox(int s)
{
    QImage img(11 * s, 22 * s, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    for (int i = 0; i < 2; ++i) {
        const double y = 11 * i;
        p.setPen(Qt::NoPen);
        p.setBrush(i == 0 ? QColor(70, 100, 190) : kBoxBorder);
        p.drawRoundedRect(QRectF(0.5, y + 0.5, 10, 10), 2, 2);
        p.setBrush(i == 0 ? QColor(84, 114, 204) : QColor(255, 255, 255));
        p.drawRoundedRect(QRectF(1.5, y + 1.5, 8, 8), 1.2, 1.2);
        if (i == 0) {
            QPainterPath tick;
            tick.moveTo(3, y + 5.5);
            tick.lineTo(4.8, y + 7.5);
            tick.lineTo(8.2, y + 3.2);
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
    }
    return img;
}

// The skin preview's command bar: previous, next and select, three 16 x 16
// images side by side on the bar's white.
QImage previewButtons(int s)
{
    QImage img(48 * s, 16 * s, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 54, 74));
    for (int i = 0; i < 2; ++i) {
        // A filled triangle pointing left (previous) or right (next).
        const double x0 = 16 * i;
        QPainterPath tri;
        if (i == 0) {
            tri.moveTo(x0 + 4, 8);
            tri.lineTo(x0 + 11, 3);
            tri.lineTo(x0 + 11, 13);
        } else {
            tri.moveTo(x0 + 12, 8);
            tri.lineTo(x0 + 5, 3);
            tri.lineTo(x0 + 5, 13);
        }
        tri.closeSubpath();
        p.drawPath(tri);
    }
    QPainterPath tick;
    tick.moveTo(32 + 3, 8.5);
    tick.lineTo(32 + 6.5, 12);
    tick.lineTo(32 + 13, 4);
    p.setPen(QPen(QColor(40, 120, 60), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return img;
}

} // namespace

bool writeControls(const QString& outDir, const QString& previewDir)
{
    bool ok = true;
    for (int s = 1; s <= 2; ++s) {
        const std::pair<const char*, QImage> items[] = {
            {"field_box", fieldBox(s)}, {"arrow_open", arrow(s, true)}, {"arrow_closed", arrow(s, false)},
            {"check_box", checkBox(s)}, {"preview_buttons", previewButtons(s)}};
        for (const auto& [name, img] : items) {
            const QString file = QStringLiteral("%1_%2x.png").arg(QLatin1String(name)).arg(s);
            ok = ok && writeFile(outDir + '/' + file, encodeRgb(img));
            if (!previewDir.isEmpty())
                img.scaled(img.size() * (8 / (2 * s))).save(previewDir + '/' + file);
        }
    }
    if (!ok)
        std::fprintf(stderr, "tb_assetgen: cannot write the control pictures\n");
    return ok;
}

} // namespace tbgen
