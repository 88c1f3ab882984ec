#pragma once
// The currency editor's table: a header row whose taps sort or show / hide all,
// and every record of the table in its order with its visibility check box,
// alternate rows shaded and the selected row highlighted. A press held on a row
// (or the right button) asks for the row's menu.
#include "controls/ScrollingRows.h"
#include "platform/ImageSheet.h"
#include "platform/UiFont.h"

namespace tb {

class CurrencyTable;
class TapAndHold;

// Column edges of the currency table, base pixels: check, symbol, name, rate.
struct CurrencyColumns {
    static constexpr int kCheck = 16, kSymbol = 36, kName = 105, kRate = 62;
    static constexpr int kWidth = kCheck + kSymbol + kName + kRate;
    // The column under a base-pixel x: 0 check ... 3 rate.
    static int at(int x);
    static int left(int column);
    static int width(int column);
};

// The header row: taps sort (symbol, name, rate) or show / hide all (check).
class CurrencyHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 16;
    CurrencyHeader(QWidget* parent, const DisplayScale& scale);
    // What a screen reader says for a column's title (the check column's is drawn).
    static QString spokenTitle(int column);
    // As a tap on the column's title does.
    void tap(int column) { emit tapped(column); }
signals:
    void tapped(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    DisplayScale scale_;
    UiFont font_;
    ImageSheet checkBox_;
};

// Every record in table order, alternate rows shaded, the selected one highlighted.
class CurrencyRowsView : public ScrollingRows {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 16, kVisibleRows = 10;

    CurrencyRowsView(QWidget* parent, CurrencyTable& table, const DisplayScale& scale);
    void refresh();
    int selected() const { return selected_; }
    void select(int row);
    // The symbol, name and rate; the check box is the row's visibility.
    QString rowText(int index) const override;
    int rowChecked(int index) const override;
    int currentRow() const override { return selected_; }

signals:
    void checkTapped(int row);
    void held(int row, QPoint globalPoint);

protected:
    void paintRow(QPainter& painter, int index, const QRect& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CurrencyTable& table_;
    ImageSheet checkBox_;
    UiFont font_;
    TapAndHold* hold_;
    int selected_ = 0;
};

} // namespace tb
