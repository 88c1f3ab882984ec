/*
 * Paints one read-out into an image: the fill, an optional count with its bracket, then the text,
 * cut at whole glyphs by the font's limits. Text and fonts are held by pointer, so paint shows
 * what the buffer holds at that moment. The selection marker is drawn apart from paint, whose fill
 * covers it, so it has to be drawn again afterwards. copyToScreen is a separate last step that
 * passes on the panel's rectangle.
 */
#include "skin/DisplayPanel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <QAction>
#include <QMenu>

#include "platform/Drawing.h"
#include "skin/DigitFont.h"

namespace tb {

namespace {
// Exclusive edges, as the cut rules are written against them.
int rightEdge(const QRect& r) { return r.left() + r.width(); }
int bottomEdge(const QRect& r) { return r.top() + r.height(); }
} // namespace

DisplayPanel::DisplayPanel(const DisplayScale& scale, int x, int y, int width, int height, const DigitFont* font,
                           const std::u16string* text, const QColor& fill, int flags)
    : rect_(scale.box(x, y, width, height)), parenRect_(scale.rect(28, 7, 40, 15)), scale_(scale), text_(text),
      font_(font), fill_(fill), leftAligned_(flags & LeftAligned), readOnly_(flags & ReadOnly)
{
}

// The count is shown only while both are set; a null font or an empty function turns it off.
void DisplayPanel::setParenSource(const DigitFont* parenFont, std::function<int()> count)
{
    parenFont_ = parenFont;
    parenCount_ = std::move(count);
}

void DisplayPanel::drawText(QImage& dc, const DigitFont& font, std::u16string_view text, const QRect& rect,
                            bool leftAligned)
{
    const int left = rect.left(), right = rightEdge(rect);
    // Text hangs from the bottom edge: a font 24 high in a rectangle with top 10 and height 30
    // starts at y = 16.
    const int top = bottomEdge(rect) - font.height();
    if (leftAligned) {
        int x = left;
        for (char16_t ch : text) {
            if (x >= right)
                break;
            x = font.drawForward(ch, dc, x, top, right);
        }
    } else {
        int x = right - 1;
        // Runs from the last character, so a text that is too long loses its beginning. The test
        // comes before the decrement, which lets an empty text skip the loop.
        for (std::size_t i = text.size(); i-- > 0;) {
            if (x <= left + 1)
                break;
            x = font.drawBackward(text[i], dc, x, top, left);
        }
    }
}

void DisplayPanel::paint(QImage& dc) const
{
    // The fill must come first, since glyphs are masked copies and do not erase what lies under
    // them.
    fillRect(dc, rect_, fill_);
    if (parenFont_ && parenCount_) {
        fillRect(dc, parenRect_, fill_);
        const int count = parenCount_();
        if (count > 0) {
            std::array<char, 16> digits{};
            // to_chars writes no terminator, so the end pointer bounds the digits; a count of 3
            // becomes "3(".
            const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), count).ptr;
            std::u16string label(digits.data(), end);
            label += u'(';
            int x = scale_.px(28);
            // The limit is the panel's edge, not parenRect_, so a long count may run on beyond its
            // own box.
            const int limit = rightEdge(rect_);
            for (char16_t ch : label) {
                if (x >= limit)
                    break;
                x = parenFont_->drawForward(ch, dc, x, scale_.px(7), limit);
            }
        }
    }
    if (font_ && text_)
        drawText(dc, *font_, *text_, rect_, leftAligned_);
}

QRect DisplayPanel::paintedArea() const
{
    if (!parenFont_ || !parenCount_)
        return rect_;
    // The count's digits start in parenRect_ and may run on to the panel's right edge.
    const QRect count(parenRect_.left(), parenRect_.top(), rightEdge(rect_) - parenRect_.left(),
                      std::max(parenRect_.height(), parenFont_->height()));
    return rect_ | count;
}

void DisplayPanel::clear(QImage& dc) const
{
    fillRect(dc, rect_, fill_);
}

void DisplayPanel::copyToScreen(ScreenSink& screen) const
{
    screen.copyToScreen(rect_);
}

bool DisplayPanel::contains(const QPoint& p) const
{
    return rect_.contains(p);
}

void DisplayPanel::drawMarker(QImage& dc) const
{
    const int x = rect_.left(), y = rect_.top();
    const std::array<QPoint, 3> corners{QPoint(x, y), QPoint(x, y + scale_.px(8)),
                                        QPoint(x + scale_.px(4), y + scale_.px(4))};
    // Level 0 is black and level 4 is 252, almost white.
    const int grey = markerLevel_ * 63;
    fillPolygon(dc, corners.data(), 3, QColor(grey, grey, grey));
}

void DisplayPanel::markerTick(QImage& dc)
{
    // Turns the step round before it would leave 0 to 4, so the levels run 0, 1, 2, 3, 4, 3, 2, 1,
    // 0 and no end is shown twice.
    const int next = markerLevel_ + markerStep_;
    if (next < 0 || next > 4)
        markerStep_ = -markerStep_;
    markerLevel_ += markerStep_;
    drawMarker(dc);
}

void DisplayPanel::markerShow(QImage& dc)
{
    markerLevel_ = 0;
    // Pointing below 0 makes the next tick turn round and go to level 1.
    markerStep_ = -1;
    drawMarker(dc);
}

void DisplayPanel::markerHide(QImage& dc)
{
    markerLevel_ = 4;
    markerStep_ = 1;
    drawMarker(dc);
}

void DisplayPanel::prepareContextMenu(QMenu& menu) const
{
    for (QAction* a : menu.actions())
        if (a->data().toInt() == kPasteCommand)
            a->setEnabled(!readOnly_);
}

} // namespace tb
