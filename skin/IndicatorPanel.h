#pragma once
// The small status captions of the Engineering read-out: the number base and, below
// it, the word size (other bases) or the angle unit (decimal).
#include <QColor>
#include <QImage>
#include <QRect>

#include "engine/Mode.h"
#include "platform/DisplayScale.h"

namespace tb {

class IndicatorPanel {
public:
    // Caption indices in the strip: 0-3 DEC HEX OCT BIN, 4-6 DEG RAD GRD, 7-9 32B 16B 8B.
    static constexpr int kAngleCaption = 4, kWordCaption = 7;

    IndicatorPanel(const DisplayScale& scale, const QColor& fill, const QImage& strip);

    // Fills its rectangle; in the Engineering mode draws the two captions.
    void paint(QImage& dc, Mode mode, int radix, int wordSize, int angleUnit) const;
    void setFill(const QColor& fill) { fill_ = fill; }
    const QRect& rect() const { return rect_; }

    // Where caption i lies in the strip, base pixels.
    static QPoint captionOrigin(int index);

private:
    void drawCaption(QImage& dc, int index, int x, int y) const;

    DisplayScale scale_;
    QRect rect_;
    QColor fill_;
    QImage strip_;
};

// The MEM caption: black in the memory rectangle while a register is in use,
// the scheme fill otherwise; the tip mode has none.
class MemoryCaption {
public:
    MemoryCaption(const DisplayScale& scale, Mode mode, const QColor& fill, const QImage& simpleCaption,
                  const QImage& caption);
    void paint(QImage& dc, bool inUse) const;
    void setFill(const QColor& fill) { fill_ = fill; }
    bool exists() const { return !rect_.isEmpty(); }
    const QRect& rect() const { return rect_; }

private:
    QRect rect_;
    QColor fill_;
    QImage caption_;
};

} // namespace tb
