/*
 * Passes each call straight on to a static function of the dialog's class; the tape lines and the
 * clearing callback arrive by value and are moved on, as nothing here uses them afterwards.
 */
#include "app/gui/WindowDialogs.h"

#include "controls/ConstantsPicker.h"
#include "controls/RecentCalculationsDialog.h"

namespace tb {

std::optional<double> pickConstantValue(QWidget* parent, ConstantLibrary& library, const NumberSettings& settings,
                                        const DisplayScale& scale)
{
    return ConstantsPicker::pick(parent, library, settings, scale);
}

void showRecentCalculations(QWidget* parent, const DisplayScale& scale, TapeLineList lines,
                            std::function<TapeLineList()> clearTapes)
{
    RecentCalculationsDialog::exec(parent, scale, std::move(lines), std::move(clearTapes));
}

} // namespace tb
