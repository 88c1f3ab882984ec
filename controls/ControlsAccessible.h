#pragma once
// The painted controls for screen readers: the row lists (check-list box, currency
// rows, skin rows) as lists of items with their check boxes and current row, and the
// grid as a table of its column titles and cells. Qt's own widgets describe
// themselves; these draw their insides, so they say what they show here.
class QWidget;

namespace tb {

// Makes Qt ask this module for the painted controls; the controls call it when made.
void installControlsAccessibility();
// The string id whose text names `control` for screen readers, read when asked (so
// it follows the language); the control's accessibleName, when set, comes first,
// and its window's title stands in when neither is set.
void setAccessibleTextId(QWidget* control, int textId);

} // namespace tb
