#pragma once
// The edit dialog of the constants library ("增加/编辑/删除常量"): every record
// with a check box for its favourite flag, and add, edit and delete. The caller
// has called beginEdit(); Done commits the changes, 取消 (or closing) restores
// everything as it was when the dialog opened.
//
// Entry point: ConstantsEditDialog::edit(parent, library, settings, scale)
// answers whether the library was committed.
#include <functional>
#include <optional>

#include "gui/pages/ConstantEntryDialog.h"
#include "controls/DialogMessages.h"
#include "gui/pages/FullScreenDialog.h"
#include "controls/ScrollingRows.h"
#include "platform/ImageSheet.h"
#include "platform/UiFont.h"

class QPushButton;

namespace tb {

class ConstantLibrary;

// All records: a check box column (the leftmost 15 base pixels) and the name.
class ConstantRowsView : public ScrollingRows {
    Q_OBJECT
public:
    static constexpr int kWidth = 219, kVisibleRows = 12, kRowHeight = 16, kCheckColumn = 15;

    ConstantRowsView(QWidget* parent, ConstantLibrary& library, const DisplayScale& scale);
    void refresh();
    int selected() const { return selected_; }
    void select(int row);
    void toggle(int row);
    // The name; the check box says whether it is a favourite.
    QString rowText(int index) const override;
    int rowChecked(int index) const override;
    int currentRow() const override { return selected_; }

protected:
    void paintRow(QPainter& painter, int index, const QRect& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ConstantLibrary& library_;
    ImageSheet checkBox_;
    UiFont font_;
    int selected_ = 0;
};

class ConstantsEditDialog : public FullScreenDialog {
    Q_OBJECT
public:
    // Runs the entry dialog for a title and a starting entry.
    using EntryFunction = std::function<std::optional<ConstantEntry>(const QString& title, const ConstantEntry& start)>;

    ConstantsEditDialog(QWidget* parent, ConstantLibrary& library, const NumberSettings& settings,
                        const DisplayScale& scale);

    static bool edit(QWidget* parent, ConstantLibrary& library, const NumberSettings& settings,
                     const DisplayScale& scale);

    void setMessageFunction(MessageFunction messages) { messages_ = std::move(messages); }
    void setEntryFunction(EntryFunction entry) { entry_ = std::move(entry); }

    void addConstant();
    void editConstant();
    void removeConstant();
    void cancel(); // 取消

    ConstantRowsView& view() { return *view_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* editButton() const { return editButton_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* cancelButton() const { return cancel_; }

    void done(int result) override; // commits on accept, restores otherwise

private:
    void updateButtons();

    ConstantLibrary& library_;
    const NumberSettings& settings_;
    ConstantRowsView* view_;
    QPushButton* add_;
    QPushButton* editButton_;
    QPushButton* remove_;
    QPushButton* cancel_;
    MessageFunction messages_;
    EntryFunction entry_;
    bool finished_ = false;
};

} // namespace tb
