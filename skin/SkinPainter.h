#pragma once
// The screen drawing operations on the current skin: background, window frame,
// read-out frame, separators, the tip box, panel captions and field boxes.
// Coordinates are base pixels; the painter scales them.
#include <QImage>
#include <QRect>

#include "engine/Mode.h"
#include "platform/DisplayScale.h"
#include "platform/Drawing.h"

namespace tb {

class SkinFile;

class SkinPainter {
public:
    // `fieldBox` is the white field-box strip of the screen's display class.
    SkinPainter(const SkinFile& skin, const DisplayScale& scale, const QImage& fieldBox);

    const SkinFile& skin() const { return skin_; }
    const DisplayScale& scale() const { return scale_; }

    // `deviceRect` is in device pixels: tiles from its top-left corner, or the colour.
    void drawBackground(QImage& dc, const QRect& deviceRect) const;
    void drawWindowFrame(QImage& dc) const;
    // Fills (7, 7)-(233, bottom) with the scheme colour and frames the read-out area
    // with the scheme's frame picture.
    void drawDisplayFrame(QImage& dc, int bottom, int colourScheme) const;
    void drawSeparator(QImage& dc, int y) const;
    void drawTipBox(QImage& dc) const;
    void drawPanelCaptions(QImage& dc, Mode mode) const;
    void drawFieldBox(QImage& dc, int x, int y, int width) const;
    // The skin's frame colours, in which the keyboard-focus mark is drawn.
    FocusMarkColours focusMarkColours() const;

private:
    const SkinFile& skin_;
    DisplayScale scale_;
    QImage fieldBox_;
};

} // namespace tb
