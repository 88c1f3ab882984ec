#pragma once
// The statistics screen's count read-outs: the x and y counts of the data set at
// the display's left, each beside its caption from the count-caption strip.
#include <array>
#include <functional>
#include <string>

class QImage;
class QRect;

namespace tb {

class DigitFont;
class DisplayPanel;
struct DisplayScale;
struct ReadoutAssets;
struct SharedTexts;

class StatisticsCounts {
public:
    // The screen's way of making a read-out (x, y, width, height in base pixels).
    using AddPanel = std::function<DisplayPanel*(int x, int y, int w, int h, const DigitFont& font,
                                                 const std::u16string* text, int flags)>;

    // The two read-outs, of the counts in resultText2 and resultText3.
    void build(const AddPanel& add, const ReadoutAssets& assets, const SharedTexts& texts);
    void clear() { panels_ = {}; }
    void paint(QImage& dc, const DisplayScale& scale, const ReadoutAssets& assets) const;
    // What paint may change, in device pixels.
    QRect area(const DisplayScale& scale) const;
    const std::array<DisplayPanel*, 2>& panels() const { return panels_; } // null while not built

private:
    std::array<DisplayPanel*, 2> panels_{}; // x, y
};

} // namespace tb
