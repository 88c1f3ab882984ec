/*
 * Presents custom-painted controls to assistive technology as trees of items, since their rows,
 * cells and registers are not widgets that Qt could describe itself. A factory picks an
 * ItemsAccessible subclass by the control's type; that subclass answers for the texts, states and
 * rectangles by index. Its child() makes a small ItemAccessible on first request, which stores
 * just the control and an index and asks the parent anew at each query. In each control the items
 * come first and the real child widgets after them, so indexes are shifted by itemCount() on the
 * way in and out.
 */
#include "controls/ControlsAccessible.h"

#include "controls/CurrencyRowsView.h"
#include <map>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "controls/GridControl.h"
#include "controls/MemoryPanel.h"
#include "controls/ScrollingRows.h"
#include "platform/QtText.h"
#include "resources/Resources.h"

namespace tb {

namespace {

// Dynamic property that carries a text id from setAccessibleTextId to nameOf.
constexpr const char* kTextIdProperty = "tbAccessibleTextId";

// Tries an explicit accessible name first, then the stored text id, then the window title. The id
// is resolved at every query, so no text is kept on the control.
QString nameOf(const QWidget* w)
{
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    const QVariant id = w->property(kTextIdProperty);
    // A dialog's one list goes by the dialog's title.
    return id.isValid() ? toQString(res::text(id.toInt())) : w->window()->windowTitle();
}

class ItemAccessible;

// A control whose inside is a sequence of items (rows, or titles and cells), followed
// by its child widgets (scroll bar, buttons).
class ItemsAccessible : public QAccessibleWidget {
public:
    ItemsAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    ~ItemsAccessible() override
    {
        // The items were registered with Qt's accessibility cache, which owns them; they are
        // removed by id here, or they would outlive the control's accessible.
        for (const auto& [index, id] : items_)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Asked again at every use and never stored, so the item range follows the control as rows
    // come and go.
    virtual int itemCount() const = 0;
    virtual QString itemText(int index) const = 0;
    virtual QAccessible::Role itemRole(int index) const = 0;
    virtual QAccessible::State itemState(int index) const = 0;
    // Widget coordinates; empty while the item is scrolled out of sight.
    virtual QRect itemRect(int index) const = 0;
    // -1 stands for no current item, and focusChild() then reports none.
    virtual int currentItem() const { return -1; }
    // Items that do something when pressed (a memory register) answer true.
    virtual bool activateItem(int) { return false; }
    // Must be true for the items to offer a press action at all; activateItem() alone does not
    // make them pressable.
    virtual bool activates() const { return false; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? nameOf(widget()) : QAccessibleWidget::text(t);
    }
    // Items take indexes 0 to itemCount() - 1, and widgets follow: with 10 rows and a scroll bar
    // there are 11 children, the bar at index 10.
    int childCount() const override { return itemCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Screen readers ask in screen coordinates, while itemRect() answers in the widget's.
        // Items out of sight have empty rectangles and so never match; a point on no item is left
        // to the child widgets.
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < itemCount(); ++i)
            if (itemRect(i).contains(p))
                return child(i);
        return QAccessibleWidget::childAt(x, y);
    }
    // The keyboard focus belongs to the whole widget, so its current item stands in as the focused
    // child.
    QAccessibleInterface* focusChild() const override
    {
        return widget()->hasFocus() && currentItem() >= 0 ? child(currentItem()) : nullptr;
    }
    QRect globalRect(int index) const
    {
        const QRect r = itemRect(index);
        return r.isEmpty() ? QRect() : QRect(widget()->mapToGlobal(r.topLeft()), r.size());
    }

private:
    // Item index to registered id, filled by child(), which is const. Entries stay when the list
    // shrinks: they turn invalid, and serve again once the index is back in range.
    mutable std::map<int, QAccessible::Id> items_;
};

// One row, cell, title or register. It keeps no text or state of its own, so a change in the
// control needs no update here; what an index means may change under it, though.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemAccessible(QWidget* control, int index) : control_(control), index_(index) {}

    int index() const { return index_; }
    // False once the control is gone or has fewer items. The methods that pass the index on check
    // this first, as the control may have shrunk since a client took the item.
    bool isValid() const override { return items() && index_ < items()->itemCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return items() ? items()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return items(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? items()->itemText(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? items()->globalRect(index_) : QRect(); }
    QAccessible::Role role() const override { return isValid() ? items()->itemRole(index_) : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        if (!isValid())
            return {};
        QAccessible::State s = items()->itemState(index_);
        // Relies on itemRect() being empty for items scrolled out of sight.
        s.offscreen = rect().isEmpty();
        // Comparing pointers works because child() hands out the same object for an index each
        // time.
        s.focused = items()->focusChild() == this;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the action base is needed: the result travels as void*, and with two base
        // classes the action part need not start at the address of `this`.
        return type == QAccessible::ActionInterface && isValid() && items()->activates()
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            items()->activateItem(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The control's accessible, while the control lives.
    ItemsAccessible* items() const
    {
        // The downcast holds because items are created only by ItemsAccessible::child(), for that
        // accessible's own widget. QPointer turns null when the control is destroyed, which makes
        // the item invalid instead of leaving it a dangling pointer.
        return control_ ? static_cast<ItemsAccessible*>(QAccessible::queryAccessibleInterface(control_.data())) : nullptr;
    }
    QPointer<QWidget> control_;
    int index_;
};

QAccessibleInterface* ItemsAccessible::child(int index) const
{
    // Past the items come the child widgets, renumbered from 0 for the base class.
    if (index >= itemCount())
        return QAccessibleWidget::child(index - itemCount());
    if (index < 0)
        return nullptr;
    auto at = items_.find(index);
    // Created on first request only, so a long list costs nothing for rows nobody asks about.
    // Registering gives Qt the ownership and returns the id to keep.
    if (at == items_.end())
        at = items_.emplace(index, QAccessible::registerAccessibleInterface(new ItemAccessible(widget(), index))).first;
    return QAccessible::accessibleInterface(at->second);
}

int ItemsAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // A linear search over the items handed out so far. An item whose index is now past the end is
    // reported as no child.
    for (const auto& [index, id] : items_)
        if (QAccessible::accessibleInterface(id) == child)
            return index < itemCount() ? index : -1;
    const int widgetIndex = QAccessibleWidget::indexOfChild(child);
    // The reverse of the shift in child(); -1 must pass unshifted, or a stranger would look like a
    // real child.
    return widgetIndex < 0 ? -1 : widgetIndex + itemCount();
}

class RowsAccessible : public ItemsAccessible {
public:
    explicit RowsAccessible(ScrollingRows* rows) : ItemsAccessible(rows, QAccessible::List), rows_(rows) {}

    int itemCount() const override { return rows_->count(); }
    QString itemText(int index) const override { return rows_->rowText(index); }
    QAccessible::Role itemRole(int) const override { return QAccessible::ListItem; }
    QAccessible::State itemState(int index) const override
    {
        QAccessible::State s;
        // Three answers in one number: negative for a row without a check box, 0 for an empty box,
        // positive for a ticked one.
        const int checked = rows_->rowChecked(index);
        s.checkable = checked >= 0;
        s.checked = checked > 0;
        s.selectable = true;
        s.selected = index == rows_->currentRow();
        return s;
    }
    QRect itemRect(int index) const override
    {
        // Clipped to the painted area, so a row cut off at the edge reports only its visible part,
        // and a hidden one an empty rectangle.
        const QRect r = rows_->rowRect(index) & QRect(0, 0, rows_->paintedWidth(), rows_->height());
        return r.isEmpty() ? QRect() : r;
    }
    int currentItem() const override { return rows_->currentRow(); }

private:
    ScrollingRows* rows_;
};

// The column titles first, then the cells row by row.
class GridAccessible : public ItemsAccessible {
public:
    explicit GridAccessible(GridControl* grid) : ItemsAccessible(grid, QAccessible::Table), grid_(grid) {}

    // The extra row is the titles: 3 columns and 2 rows make 9 items, 0 to 2 being titles and 3 to
    // 8 cells.
    int itemCount() const override { return grid_->columnCount() * (grid_->rowCount() + 1); }
    QString itemText(int index) const override
    {
        const auto [column, row] = place(index);
        return row < 0 ? grid_->columnTitle(column) : grid_->cellText(column, row);
    }
    QAccessible::Role itemRole(int index) const override
    {
        return place(index).second < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State itemState(int index) const override
    {
        const auto [column, row] = place(index);
        QAccessible::State s;
        s.selectable = true;
        s.selected = row < 0 ? grid_->columnHighlighted(column) : grid_->isSelected(column, row);
        return s;
    }
    QRect itemRect(int index) const override
    {
        const auto [column, row] = place(index);
        const DisplayScale& scale = scale_();
        const int header = scale.px(GridControl::kHeaderHeight), height = scale.px(GridControl::kRowHeight);
        // Position on screen, counted from the first visible row. Titles have row -1 and skip the
        // test below, since they do not scroll.
        const int shown = row - grid_->top();
        if (row >= 0 && (shown < 0 || shown >= GridControl::kVisibleRows))
            return {};
        const int top = row < 0 ? 0 : header + shown * height;
        // QRect's two-point form includes its second corner, hence the - 1 on the right and bottom
        // edges.
        const QRect r(QPoint(grid_->columnLeft(column), top),
                      QPoint(grid_->columnRight(column) - 1, top + (row < 0 ? header : height) - 1));
        // The sums above start from the inside of the frame; this moves them to widget
        // coordinates.
        return r.translated(grid_->contentsRect().topLeft());
    }
    int currentItem() const override
    {
        const GridSelection s = grid_->selection();
        // The reverse of place(): with 3 columns, row 1 and column 2 give (1 + 1) * 3 + 2 = 8. A
        // negative first row or column means no current cell.
        return s.firstRow < 0 || s.firstColumn < 0 ? -1 : (s.firstRow + 1) * grid_->columnCount() + s.firstColumn;
    }

private:
    // Column and row of an item, row -1 being the titles. With 3 columns, item 8 gives column 2
    // and row 8 / 3 - 1 = 1.
    std::pair<int, int> place(int index) const
    {
        // At least 1, so that a grid without columns does not divide by zero.
        const int columns = std::max(grid_->columnCount(), 1);
        return {index % columns, index / columns - 1};
    }
    const DisplayScale& scale_() const { return grid_->displayScale(); }
    GridControl* grid_;
};

// The memory window: its caption names it, its registers are items that carry out
// the memory action when pressed, then come its buttons.
class MemoryAccessible : public ItemsAccessible {
public:
    explicit MemoryAccessible(MemoryPanel* panel) : ItemsAccessible(panel, QAccessible::Dialog), panel_(panel) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? panel_->caption() : ItemsAccessible::text(t);
    }
    int itemCount() const override { return MemoryPanel::kRows; }
    QString itemText(int index) const override
    {
        // Registers are numbered from 1 for the listener. The panel's text goes in last, so a
        // percent sign in it is not taken for a placeholder.
        return QStringLiteral("M%1: %2").arg(index + 1).arg(panel_->texts()[std::size_t(index)]);
    }
    QAccessible::Role itemRole(int) const override { return QAccessible::ListItem; }
    QAccessible::State itemState(int index) const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.selected = index == panel_->selectedRow();
        return s;
    }
    QRect itemRect(int index) const override
    {
        const QRect client = panel_->clientRect();
        // The whole-number scale, recovered from the panel's actual height: twice kHeight gives 2.
        const int k = panel_->height() / MemoryPanel::kHeight, h = MemoryPanel::kRowHeight * k;
        return {client.left(), client.top() + index * h, MemoryPanel::kListWidth * k, h};
    }
    int currentItem() const override { return panel_->selectedRow(); }
    bool activates() const override { return true; }
    bool activateItem(int index) override
    {
        // Selected first, because carryOut() is given no row.
        panel_->selectRow(index);
        panel_->carryOut();
        return true;
    }

private:
    MemoryPanel* panel_;
};

// The currency table's header: its column titles, pressed as they are tapped
// (sort, or show / hide all).
class CurrencyHeaderAccessible : public ItemsAccessible {
public:
    explicit CurrencyHeaderAccessible(CurrencyHeader* header)
        : ItemsAccessible(header, QAccessible::Row), header_(header)
    {
    }

    // Must agree with the column indexes that spokenTitle(), left(), width() and tap() are called
    // with.
    int itemCount() const override { return 4; }
    QString itemText(int index) const override { return CurrencyHeader::spokenTitle(index); }
    QAccessible::Role itemRole(int) const override { return QAccessible::ColumnHeader; }
    QAccessible::State itemState(int) const override { return {}; }
    QRect itemRect(int index) const override
    {
        // The header's width over its base width gives the scale that brings the column positions
        // to device pixels.
        const int k = header_->width() / CurrencyColumns::kWidth;
        return {CurrencyColumns::left(index) * k, 0, CurrencyColumns::width(index) * k, header_->height()};
    }
    bool activates() const override { return true; }
    bool activateItem(int index) override
    {
        header_->tap(index);
        return true;
    }

private:
    CurrencyHeader* header_;
};

// Matches by qobject_cast, so subclasses are covered too: a CheckListBox gets a RowsAccessible.
// Null for any other object leaves it to Qt's other factories.
QAccessibleInterface* controlsFactory(const QString&, QObject* object)
{
    if (auto* rows = qobject_cast<ScrollingRows*>(object))
        return new RowsAccessible(rows);
    if (auto* grid = qobject_cast<GridControl*>(object))
        return new GridAccessible(grid);
    if (auto* header = qobject_cast<CurrencyHeader*>(object))
        return new CurrencyHeaderAccessible(header);
    if (auto* memory = qobject_cast<MemoryPanel*>(object))
        return new MemoryAccessible(memory);
    return nullptr;
}

} // namespace

void installControlsAccessibility()
{
    // A function-local static, so the factory is installed on the first call and later calls do
    // nothing.
    static const bool installed = [] {
        QAccessible::installFactory(controlsFactory);
        return true;
    }();
    (void)installed;
}

// Stores the id, not the text; a name set with setAccessibleName() still wins in nameOf. A null
// control is ignored.
void setAccessibleTextId(QWidget* control, int textId)
{
    if (control)
        control->setProperty(kTextIdProperty, textId);
}

} // namespace tb
