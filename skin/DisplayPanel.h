#pragma once
// One read-out rectangle showing one text buffer in a digit font.
#include <functional>
#include <string>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include "platform/DisplayScale.h"

class QMenu;

namespace tb {

class DigitFont;
class ScreenSink;

class DisplayPanel {
public:
    enum Flags { LeftAligned = 1, ReadOnly = 2 };
    static constexpr int kPasteCommand = 21004;

    // Base-pixel geometry; `text` is not owned and must outlive the panel.
    DisplayPanel(const DisplayScale& scale, int x, int y, int width, int height, const DigitFont* font,
                 const std::u16string* text, const QColor& fill, int flags);

    // Fill, the open-parenthesis count when a source is set, then the text.
    void paint(QImage& dc) const;
    void clear(QImage& dc) const;
    void copyToScreen(ScreenSink& screen) const;
    bool contains(const QPoint& devicePoint) const;

    void setFont(const DigitFont* font) { font_ = font; }
    void setFill(const QColor& fill) { fill_ = fill; }
    void setText(const std::u16string* text) { text_ = text; }
    // The Engineering read-out (not in RPN) shows the open parentheses of the current
    // engine in the paren font at (28, 7).
    void setParenSource(const DigitFont* parenFont, std::function<int()> count);

    // The fading marker of the selected input field.
    void markerTick(QImage& dc);
    void markerShow(QImage& dc);
    void markerHide(QImage& dc);
    int markerLevel() const { return markerLevel_; }
    // Draws the marker again at its present level (after the field was repainted).
    void markerRedraw(QImage& dc) const { drawMarker(dc); }

    // Enables the Paste entry (command 21004) unless the panel is read-only.
    void prepareContextMenu(QMenu& menu) const;

    const QRect& rect() const { return rect_; }
    // What paint may change: the panel and, with a count source, the count's line.
    QRect paintedArea() const;
    bool leftAligned() const { return leftAligned_; }
    bool readOnly() const { return readOnly_; }
    const DigitFont* font() const { return font_; }
    const std::u16string* text() const { return text_; }
    const QColor& fill() const { return fill_; }

    // The text drawing of paint, on its own: right-aligned from the right edge
    // (cutting leading characters) or left-aligned (cutting trailing ones), the glyphs'
    // tops at rect.bottom - font height.
    static void drawText(QImage& dc, const DigitFont& font, std::u16string_view text, const QRect& rect,
                         bool leftAligned);

private:
    void drawMarker(QImage& dc) const;

    QRect rect_; // device pixels
    QRect parenRect_;
    DisplayScale scale_;
    const std::u16string* text_;
    const DigitFont* font_;
    QColor fill_;
    bool leftAligned_, readOnly_;
    const DigitFont* parenFont_ = nullptr;
    std::function<int()> parenCount_;
    int markerLevel_ = 0;
    int markerStep_ = 1;
};

} // namespace tb
