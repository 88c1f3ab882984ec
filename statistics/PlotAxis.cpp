/*
 * Turns a value range into tick positions, labels and a pixel scale, then answers how the labels
 * fit and which tick was tapped. setRange comes first and replaces the ticks, either at whole
 * numbers or at decimal steps; addTick can add single ones. Both mark the axis dirty, which makes
 * the next layoutLabels decide again whether horizontal labels must be rotated. layoutLabels also
 * decides whether markers replace the labels, and hitTest responds only in that state.
 */
#include "statistics/PlotAxis.h"

#include "engine/DisplayNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tb {

namespace {

std::u16string intText(int v)
{
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    return std::u16string(digits, end);
}

} // namespace

PlotAxis::PlotAxis(int orientation, int originX, int originY, int length, int span, int k)
    : orientation_(orientation), x0_(originX), y0_(originY), length_(length), span_(span), k_(k)
{
}

void PlotAxis::clearTicks() { tickCount_ = 0; }

void PlotAxis::clearSelection()
{
    // Covers all slots, not just those in use, so no old selection comes back when a slot is
    // reused.
    for (auto& t : ticks_)
        t.selected = false;
}

void PlotAxis::append(int position, std::u16string label)
{
    if (tickCount_ >= kMaxTicks)
        return;
    // The capacity counts a terminator, so at most 19 characters are kept.
    if (label.size() > AxisTick::kLabelCapacity - 1)
        label.resize(AxisTick::kLabelCapacity - 1);
    AxisTick& t = ticks_[tickCount_++];
    t.position = position;
    t.label = std::move(label);
    t.alignment = Centred;
    t.selected = false;
}

void PlotAxis::align()
{
    // Labels near either end are aligned inward so that they don't run past the axis. With k = 1
    // and a length of 200, ticks below 3 align from the tick and ticks above 197 align to it; a
    // position beyond 199 is pulled back to 199.
    const int a = 3 * k_;
    for (int i = 0; i < tickCount_; ++i) {
        AxisTick& t = ticks_[i];
        if (t.position < a) {
            t.alignment = FromTick;
            if (t.position < 0)
                t.position = 0;
        } else if (t.position > length_ - a) {
            t.alignment = ToTick;
            if (t.position > length_ - k_)
                t.position = length_ - k_;
        } else {
            t.alignment = Centred;
        }
    }
}

void PlotAxis::addTick(int position, std::u16string_view label)
{
    if (tickCount_ >= kMaxTicks)
        return;
    append(position, std::u16string(label));
    dirty_ = true;
    align();
}

void PlotAxis::setIntegerRange(double lo, double hi)
{
    int e = static_cast<int>(lo), f = static_cast<int>(hi);
    int d = f - e;
    // A range without a whole unit in it is widened by one on each side, which also keeps the
    // division below away from 0.
    if (d < 1) {
        f = e + 1;
        e = e - 1;
        d = 2;
    }
    start_ = e;
    scale_ = static_cast<double>(length_) / d;
    if (d > 8) {
        // Limits the axis to nine ticks by widening the step, then extends the end to a whole
        // number of steps. For 0 to 20 the step is 3, the end moves to 21, and ticks fall at 0, 3,
        // up to 21.
        const int z = static_cast<int>(std::ceil(d * 0.125));
        int v = e;
        while (v < f)
            v += z;
        scale_ = static_cast<double>(length_) / (v - e);
        for (int i = e; i <= v; i += z)
            append(static_cast<int>(scale_ * i), intText(i));
    } else {
        for (int i = e; i <= f; ++i)
            append(static_cast<int>(scale_ * i), intText(i));
    }
    clearSelection();
    align();
}

void PlotAxis::setRange(double lo, double hi, const NumberSettings& settings)
{
    // append adds after the existing ticks and stops at the limit, so the old ones have to go
    // first.
    tickCount_ = 0;
    dirty_ = true;
    if (integerTicks) {
        setIntegerRange(lo, hi);
        return;
    }

    double range = hi - lo;
    double end, step;
    if (range <= 0) {
        start_ = lo - 1;
        end = lo + 1;
        step = 1;
    } else {
        // Finds the power of ten for the step; lo and hi must be finite or the loop would not end.
        // A range of 44 shrinks to 0.44 in two turns while g falls from 10 to 0.1, giving a step
        // of 10.
        double g = 10;
        while (range > 1) {
            g = g * 0.1;
            range = range * 0.1;
        }
        if (lo == 0) {
            start_ = -1;
        } else {
            // Rounds outward to a multiple of the step. A limit already on a multiple moves one
            // step further, so the extreme values stay off the ends of the axis: with g = 0.1, a
            // lo of 20 starts the axis at 10.
            double m = g * lo;
            if (std::floor(m) == m)
                m = m - 1;
            start_ = std::floor(m) / g;
        }
        if (hi == 0) {
            end = 1;
        } else {
            double m = g * hi;
            if (std::ceil(m) == m)
                m = m + 1;
            end = std::ceil(m) / g;
        }
        step = 1 / g;
    }
    const double span = end - start_;
    scale_ = span > 0 ? length_ / span : 1;
    // Too few steps are halved: 3 to 27 gives an axis from 0 to 30 with step 10, only three steps,
    // so ticks come every 5.
    if (static_cast<int>(span / step) < 5)
        step = step * 0.5;

    // A private copy at precision 4 leaves the shared settings untouched.
    NumberSettings four = settings;
    four.precision = 4;
    if (start_ <= end) {
        double v = start_;
        do {
            DisplayNumber number(four);
            number.setDouble(v);
            append(static_cast<int>((v - start_) * scale_), number.formatResult());
            // The tick limit also ends the loop if the step is too small to change v.
            v = v + step;
        } while (!(v > end) && tickCount_ < kMaxTicks);
    }
    clearSelection();
    align();
}

void PlotAxis::layoutLabels(const Measure& width)
{
    if (orientation_ == Vertical) {
        markersInstead_ = false;
        // Vertical labels have only the space left of the axis; one that is too wide switches the
        // whole axis to markers.
        for (int i = 0; i < tickCount_; ++i)
            if (width(ticks_[i].label) > x0_ - 3 * k_)
                markersInstead_ = true;
        return;
    }
    if (dirty_) {
        rotated_ = false;
        // Starts far to the left so that the first label has nothing to collide with.
        int previousEnd = -100;
        for (int i = 0; i < tickCount_; ++i) {
            if (ticks_[i].label.empty())
                continue;
            const int w = width(ticks_[i].label);
            const int left = x0_ + ticks_[i].position - w / 2;
            // Neighbours need more than 4k pixels between them. With k = 1, a label ending at 34
            // and the next starting at 36 are too close, and all labels get rotated.
            if (previousEnd + 4 * k_ >= left) {
                rotated_ = true;
                break;
            }
            previousEnd = left + w;
        }
        dirty_ = false;
    }
    markersInstead_ = false;
    // Rotated labels are limited by their length, and one over 30k turns them all into markers.
    if (rotated_)
        for (int i = 0; i < tickCount_; ++i)
            if (width(ticks_[i].label) > 30 * k_)
                markersInstead_ = true;
}

PlotAxis::Hit PlotAxis::hitTest(int x, int y)
{
    Hit hit;
    if (!markersInstead_)
        return hit;
    clearSelection();
    for (int i = 0; i < tickCount_; ++i) {
        AxisTick& t = ticks_[i];
        bool found;
        if (orientation_ == Vertical) {
            // Taps count only in a strip along the axis, and the first tick closer than 7k pixels
            // wins.
            if (x < x0_ - 14 * k_ || x > x0_ + 4 * k_)
                return hit;
            found = std::abs(y - (y0_ - t.position)) < 7 * k_;
            hit.anchorX = x0_ - k_;
            hit.anchorY = y0_ - t.position;
        } else {
            if (y < y0_ - 4 * k_ || y > y0_ + 14 * k_)
                return hit;
            found = std::abs(x - (x0_ + t.position)) < 7 * k_;
            hit.anchorX = x0_ + t.position;
            hit.anchorY = y0_ + 14 * k_;
        }
        if (found) {
            t.selected = true;
            hit.hit = true;
            hit.label = t.label;
            return hit;
        }
    }
    // A fresh Hit, because the local one still holds the anchor of the last tick tried.
    return Hit{};
}

} // namespace tb
