/*
 * Passes geometry, font and enabled state on to a control held by a QPointer, so calls after Qt
 * has deleted the control are skipped.
 */
#include "gui/pages/ControlHelper.h"

#include <QFont>

namespace tb {

void ControlHelper::place(int x, int y, int width, int height)
{
    if (!control_)
        return;
    control_->setGeometry(scale_.box(x, y, width, height));
    control_->update();
}

void ControlHelper::setFont(const QFont& font)
{
    if (!control_)
        return;
    control_->setFont(font);
    control_->update();
}

void ControlHelper::setEnabled(bool on)
{
    if (control_)
        control_->setEnabled(on);
}

} // namespace tb
