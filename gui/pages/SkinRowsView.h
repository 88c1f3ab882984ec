#pragma once
// The Settings dialog's skin list: one row per skin with a name and a size column,
// drawn by the dialog: the selected row on dark blue with white text, incompatible
// skins grey, the current skin bold. A pen down selects a row.
#include <functional>
#include <vector>

#include "controls/ScrollingRows.h"
#include "platform/UiFont.h"
#include "skin/SkinLibrary.h"

namespace tb {

class SkinRowsView : public ScrollingRows {
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kNameColumn = 100; // then the size column, 45
    static inline const QColor kSelectedFill{0, 0, 127};
    static inline const QColor kIncompatibleText{128, 128, 128};

    // Width and height in base pixels, the scroll bar inside.
    SkinRowsView(QWidget* parent, const DisplayScale& scale, int width, int height);

    void setRows(const std::vector<SkinRow>& rows);
    const std::vector<SkinRow>& rows() const { return rows_; }
    // Selects a row (ignored outside the list) and scrolls it into view.
    void select(int index);
    int selected() const { return selected_; }
    QString rowText(int index) const override
    {
        const SkinRow& row = rows_[std::size_t(index)];
        return QStringLiteral("%1, %2").arg(row.nameText, row.sizeText);
    }
    int currentRow() const override { return selected_; }

    // The user picked a row.
    std::function<void(int)> onSelected;

protected:
    void paintRow(QPainter& painter, int index, const QRect& rect) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<SkinRow> rows_;
    int selected_ = -1;
    UiFont normal_, bold_;
};

} // namespace tb
