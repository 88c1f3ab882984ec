#pragma once
// The recent-calculations list: the tape lines of the current mode's fields in a
// 224 x 198 scrolling area (rows 14 high), and a button "清除" that clears the
// tapes. Nothing is selectable or recalled from the list.
//
// Entry point: RecentCalculationsDialog::exec(parent, scale, lines, onClear).
// 清除 runs onClear, which clears the tapes (EngineSet::clearTapes) and answers
// the rebuilt lines (EngineSet::buildRecentList); the list then shows them
// scrolled to its end. Without onClear, 清除 posts ClearTapesMessage
// through the poster given to the constructor, and the window answers by
// calling showClearedLines() on the running dialog.
#include <functional>

#include "gui/pages/FullScreenDialog.h"
#include "controls/ScrollingRows.h"
#include "engine/CalcTape.h"
#include "platform/UiFont.h"

class QPushButton;

namespace tb {

class MessagePoster;
class PageContext;

class RecentLinesView : public ScrollingRows {
    Q_OBJECT
public:
    static constexpr int kWidth = 224, kHeight = 198, kRowHeight = 14;
    static constexpr int kValueWidth = 164, kOperatorWidth = 60;
    static inline const QColor kPlaceholderColour{128, 128, 128};

    RecentLinesView(QWidget* parent, const DisplayScale& scale);
    void setLines(TapeLineList lines);
    const TapeLineList& lines() const { return lines_; }
    // The value and its operator (an operator's sign as the tape writes it).
    QString rowText(int index) const override;

protected:
    void paintRow(QPainter& painter, int index, const QRect& rect) override;

private:
    TapeLineList lines_;
    UiFont font_, headerFont_;
};

class RecentCalculationsDialog : public FullScreenDialog {
    Q_OBJECT
public:
    using ClearFunction = std::function<TapeLineList()>;

    RecentCalculationsDialog(QWidget* parent, const DisplayScale& scale, TapeLineList lines,
                             ClearFunction onClear = {}, MessagePoster* poster = nullptr);

    static int exec(QWidget* parent, const DisplayScale& scale, TapeLineList lines, ClearFunction onClear);
    using FullScreenDialog::exec;
    // The page's entry: the current mode's tapes, cleared through the engines.
    static void run(PageContext& context);

    // The lines after a clear, scrolled to the end.
    void showClearedLines(TapeLineList lines);
    void clearTapes(); // the 清除 button
    RecentLinesView& view() { return *view_; }
    QPushButton* clearButton() const { return clear_; }

private:
    RecentLinesView* view_;
    QPushButton* clear_;
    ClearFunction onClear_;
    MessagePoster* poster_;
};

} // namespace tb
