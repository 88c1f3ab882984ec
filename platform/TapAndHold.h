#pragma once
// The tap-and-hold gesture: the left button held about half a second with little
// movement, or the right button at once. A recognised hold reports the press point.
#include <functional>
#include <QObject>
#include <QPoint>
#include <QTimer>

namespace tb {

class TapAndHold : public QObject {
    Q_OBJECT
public:
    static constexpr int kHoldResult = 1000; // what a recognised hold answers
    static constexpr int kDefaultHoldMs = 500;
    static constexpr int kDefaultSlop = 8;   // device pixels of movement allowed

    explicit TapAndHold(QObject* parent = nullptr);

    void setHoldTime(int ms) { holdMs_ = ms; }
    void setSlop(int pixels) { slop_ = pixels; }

    // Called for each press; `onHold` runs once when the press becomes a hold.
    void begin(const QPoint& point, Qt::MouseButton button, std::function<void(QPoint)> onHold);
    // Movement beyond the slop or the release ends the wait without a hold.
    void move(const QPoint& point);
    void end();
    bool waiting() const { return timer_.isActive(); }

private:
    void fire();

    QTimer timer_;
    QPoint start_;
    std::function<void(QPoint)> onHold_;
    int holdMs_ = kDefaultHoldMs;
    int slop_ = kDefaultSlop;
};

} // namespace tb
