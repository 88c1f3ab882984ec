#pragma once
// The dialogs the main window opens, behind plain functions so that the window
// needs none of their headers.
#include <functional>
#include <optional>

#include "engine/CalcTape.h"

class QWidget;

namespace tb {

class ConstantLibrary;
struct DisplayScale;
struct NumberSettings;

// The constants picker: the picked value, or nothing.
std::optional<double> pickConstantValue(QWidget* parent, ConstantLibrary& library, const NumberSettings& settings,
                                        const DisplayScale& scale);

// The recent-calculations list; `clearTapes` clears and answers the lines left.
void showRecentCalculations(QWidget* parent, const DisplayScale& scale, TapeLineList lines,
                            std::function<TapeLineList()> clearTapes);

} // namespace tb
