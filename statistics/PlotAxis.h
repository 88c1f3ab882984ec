#pragma once
// One axis of a plot: the value range becomes a start, a scale in pixels per
// unit and up to 20 ticks with labels. This is the geometry only; the page
// draws it and tells the axis how wide its labels are (layoutLabels).
#include "engine/NumberSettings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tb {

struct AxisTick {
    static constexpr std::size_t kLabelCapacity = 20; // characters, terminator included
    int position = 0;       // pixels from the origin along the axis
    std::u16string label;
    int alignment = 0;      // 0 centred, 1 toward the axis end, 2 toward the start
    bool selected = false;
};

class PlotAxis {
public:
    enum Orientation : int { Vertical = 0, Horizontal = 1 };
    enum Alignment : int { Centred = 0, FromTick = 1, ToTick = 2 };
    static constexpr int kMaxTicks = 20;

    // k = 2^scaleShift; the origin is the plot area's lower left corner.
    PlotAxis(int orientation, int originX, int originY, int length, int span, int k = 1);

    // Start, scale and ticks for the values lo .. hi; labels at precision 4 in
    // the display format of `settings`.
    void setRange(double lo, double hi, const NumberSettings& settings);
    // Ignored when the axis already has 20 ticks.
    void addTick(int position, std::u16string_view label);
    void clearTicks();
    void clearSelection();

    // Decides rotated and markersInstead from the label widths, as drawing
    // does before it places the labels. `width` measures a label in the
    // unrotated axis font.
    using Measure = std::function<int(std::u16string_view)>;
    void layoutLabels(const Measure& width);

    struct Hit {
        bool hit = false;
        int anchorX = 0, anchorY = 0;
        std::u16string label;
    };
    // A tap on a tick dot (only while dots stand in for the labels).
    Hit hitTest(int x, int y);

    int orientation() const { return orientation_; }
    int originX() const { return x0_; }
    int originY() const { return y0_; }
    int length() const { return length_; }
    int span() const { return span_; }
    int k() const { return k_; }
    double start() const { return start_; }
    double scale() const { return scale_; }
    int tickCount() const { return tickCount_; }
    const AxisTick& tick(int i) const { return ticks_[i]; }
    bool dirty() const { return dirty_; }
    bool rotated() const { return rotated_; }
    bool markersInstead() const { return markersInstead_; }

    bool integerTicks = false;
    bool grid = true;

private:
    void setIntegerRange(double lo, double hi); // ticks at whole numbers only
    void append(int position, std::u16string label);
    void align();

    int orientation_, x0_, y0_, length_, span_, k_;
    std::array<AxisTick, kMaxTicks> ticks_{};
    int tickCount_ = 0;
    bool dirty_ = false;
    bool rotated_ = false;
    bool markersInstead_ = false;
    double start_ = 0;
    double scale_ = 1;
};

} // namespace tb
