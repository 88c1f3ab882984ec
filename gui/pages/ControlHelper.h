#pragma once
// One control of a page: placed in base pixels (multiplied by the scale), with
// its font and enabled state. A helper for a missing control does nothing.
#include <QPointer>
#include <QWidget>

#include "platform/DisplayScale.h"

class QFont;

namespace tb {

class ControlHelper {
public:
    ControlHelper() = default;
    ControlHelper(QWidget* control, const DisplayScale& scale) : control_(control), scale_(scale) {}

    // x, y, width, height in base pixels; the control is redrawn.
    void place(int x, int y, int width, int height);
    void setFont(const QFont& font);
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    void setEnabled(bool on);

    QWidget* widget() const { return control_; }
    template <class T> T* as() const { return qobject_cast<T*>(control_.data()); }
    explicit operator bool() const { return !control_.isNull(); }

private:
    QPointer<QWidget> control_;
    DisplayScale scale_;
};

} // namespace tb
