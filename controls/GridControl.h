#pragma once
// A grid of texts: a header row of column titles, a header column of row
// numbers (from 1), cells, and a vertical scroll bar kept by a ListScroller.
// The pen selects a cell, a rectangle, whole rows (row numbers), whole columns
// (titles) or everything (the corner); the keyboard moves and extends a cell
// selection. After every change of the selection the grid posts
// GridSelectionMessage to its parent with the number of selected cells
// it shows.
//
// Filling: addColumn(title, width) ..., addCell(column, text) ..., finishFill().
#include <array>
#include <functional>
#include <vector>

#include <QFrame>
#include <QImage>
#include <QString>

#include "controls/ListScroller.h"
#include "platform/DisplayScale.h"
#include "platform/UiFont.h"

class QScrollBar;

namespace tb {

struct GridSelection {
    int firstColumn = -1, firstRow = -1, lastColumn = -1, lastRow = -1;
    bool operator==(const GridSelection&) const = default;
};

class GridControl : public QFrame {
    Q_OBJECT
public:
    enum SelectionKind { NoSelection = 0, Cells = 1, Columns = 2, Rows = 3, Everything = 4 };

    static constexpr int kMaxColumns = 10;
    static constexpr int kMaxCells = 100;
    static constexpr int kMaxTitle = 49;
    static constexpr int kMaxCellText = 19;
    static constexpr int kHeaderHeight = 15, kRowHeaderWidth = 20, kRowHeight = 15;
    static constexpr int kVisibleRows = 11;
    static constexpr int kScrollBarWidth = 13; // device pixels

    static inline const QColor kSelectionColour{0, 0, 127};
    static inline const QColor kHighlightedHeaderColour{70, 70, 70};
    static inline const QColor kHeaderColour{217, 205, 192};
    static inline const QColor kGridLineColour{170, 170, 170};

    GridControl(QWidget* parent, const DisplayScale& scale);

    // `width` in base pixels; an 11th column is ignored, a title cut to 49 characters.
    void addColumn(const QString& title, int width);
    // Ignored for a column that does not exist or holds 100 cells; text cut to 19 characters.
    void addCell(int column, const QString& text);
    // After the cells: the scroll range, the layout, the row numbers; no highlights.
    void finishFill();
    // All cells gone, no selection.
    void clear();

    GridSelection selection() const { return selection_; }
    SelectionKind selectionKind() const { return kind_; }
    bool isSelected(int column, int row) const;
    int selectedShown() const { return selectedShown_; }

    void rememberTop() { savedTop_ = scroller_.top(); }
    // The remembered row, but no further down than rowCount - 11.
    void restoreTop();
    // Draws into the picture and shows it.
    void repaintGrid();

    int columnCount() const { return int(columns_.size()); }
    int rowCount() const { return rowCount_; }
    QString cellText(int column, int row) const;
    QString columnTitle(int column) const;
    // Device-pixel edges of a column's header rectangle.
    int columnLeft(int column) const { return columns_[std::size_t(column)].left; }
    int columnRight(int column) const { return columns_[std::size_t(column)].right; }
    bool columnHighlighted(int column) const { return columns_[std::size_t(column)].highlighted; }
    bool rowHighlighted(int row) const { return row >= 0 && row < rowCount_ && rowHighlighted_[std::size_t(row)]; }
    int top() const { return scroller_.top(); }
    const ListScroller& scroller() const { return scroller_; }
    QScrollBar* scrollBar() const { return bar_; }
    // The drawn picture (the control's inside, without its border).
    const QImage& picture() const { return picture_; }
    const DisplayScale& displayScale() const { return scale_; }

    // The pen in inside coordinates (device pixels), as the mouse events give it.
    void penDown(int x, int y);
    void penMove(int x, int y);
    void penUp();

    // The Delete key; the page decides what it deletes.
    std::function<void()> onDeleteKey;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Column {
        QString title;
        int width = 0;        // device pixels
        int left = 0, right = 0;
        bool highlighted = false;
        std::vector<QString> cells;
    };
    struct Cell {
        int column, row;
    };

    int k() const { return 1 << scale_.scaleShift; }
    QPoint inside(const QPoint& widgetPoint) const;
    void layout();
    Cell hitTest(int x, int y);
    void clearHighlights();
    void selectCells(Cell from, Cell to);
    // Extends the selection from the anchor to `to`, as a drag does for its kind.
    void extendTo(Cell to);
    void moveCursor(int dColumn, int dRow, bool extend);
    void moveCursorTo(Cell to, bool extend);
    void notifyParent();
    void scrollTo(int top);

    void drawHeaderRow(QPainter& p);
    void drawRowHeaders(QPainter& p);
    void drawCorner(QPainter& p);
    void drawCells(QPainter& p);

    DisplayScale scale_;
    QImage picture_;
    UiFont cellFont_, headerFont_;
    std::vector<Column> columns_;
    int rowCount_ = 0;
    std::array<bool, kMaxCells> rowHighlighted_{};
    GridSelection selection_;
    SelectionKind kind_ = NoSelection;
    Cell anchor_{0, 0};
    Cell cursor_{0, 0}; // the moving end of a keyboard selection
    bool selecting_ = false;
    int selectedShown_ = 0;
    QScrollBar* bar_;
    ListScroller scroller_;
    int savedTop_ = 0;
};

} // namespace tb
