// The constants picker, the edit dialog and the entry dialog over a real
// library: picking, favourites, cancel restoring every change, deleting, and
// the entry checks.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "gui/pages/ConstantEntryDialog.h"
#include "gui/pages/ConstantsEditDialog.h"
#include "gui/pages/ConstantsPicker.h"
#include "modes/ConstantLibrary.h"
#include "tests/gui/GuiFixtures.h"

namespace tb {
namespace {

// Drives the constant picker, the list editor and the entry dialog with synthesized events and
// button clicks, then checks the dialog together with the ConstantLibrary behind it. Row numbers
// and counts in the tests refer to the built-in list: 14 records, each a favourite at the start.
// Messages and nested dialogs go to functions the tests hand in, so nothing waits for a user; the
// one modal run is ended by a timer. The list editor works inside a library edit that must be
// begun before it is built, and its Done or Cancel button ends that edit.
void press(QWidget* w, QPoint p)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

using tb::test::key;

// One message a dialog asked to show, kept so that a test can check its wording, its kind and how
// many there were.
struct Message {
    QString text;
    MessageKind kind;
};

// gtest builds a new fixture for each test, so changes to library_ in one test don't reach the
// next.
class ConstantsDialogsTest : public ::testing::Test {
protected:
    ConstantsDialogsTest() { library_.loadBuiltIn(); }

    // A point on row `row` of a 16-high list, right of the check box column.
    static QPoint onRow(const ScrollingRows& view, int row, int x = 60) { return {x, (row - view.top()) * 16 + 8}; }

    // The returned function records each message and gives the same answer to all of them. It
    // holds this, so it must not outlive the fixture; the dialogs that take it are locals of the
    // test bodies. Records pile up across calls until a test clears messages_.
    MessageFunction answering(bool answer)
    {
        return [this, answer](const QString& text, MessageKind kind) {
            messages_.push_back({text, kind});
            return answer;
        };
    }
    // Flattens the library into comparable pairs in record order, so an added, removed, renamed or
    // moved record or a flipped favourite makes two snapshots differ. The number itself is not
    // included, only its text.
    std::vector<std::pair<std::u16string, bool>> snapshot() const
    {
        std::vector<std::pair<std::u16string, bool>> out;
        for (const auto& r : library_.records())
            out.emplace_back(r.name + u"|" + r.valueText, r.favourite);
        return out;
    }

    // Declared first because members are initialised in order of declaration: the application
    // exists before the other members and before the constructor body loads the library.
    bool appReady_ = (test::app(), true);
    ConstantLibrary library_;
    NumberSettings settings_;
    DisplayScale scale_{};
    std::vector<Message> messages_;
};

TEST_F(ConstantsDialogsTest, PickingPiGivesItsValue)
{
    ConstantsPicker picker(nullptr, library_, settings_, scale_);
    EXPECT_EQ(picker.title(), "我的常用常量");
    ASSERT_EQ(picker.view().count(), 14);
    picker.view().bar()->setValue(4);
    // With the list scrolled to 4, row 12 lies at y (12 - 4) * 16 + 8 = 136. The view has to add
    // its top row back, or the tap would choose favourite 8.
    press(&picker.view(), onRow(picker.view(), 12));
    EXPECT_EQ(library_.selectedFavourite(), 12);
    picker.pickButton()->click();
    // Stops the test here if nothing was picked, since the next line dereferences the optional.
    ASSERT_TRUE(picker.picked());
    EXPECT_DOUBLE_EQ(*picker.picked(), 3.141592653589793);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST_F(ConstantsDialogsTest, PickRunsModallyOverTheWholeWindow)
{
    QWidget window;
    // An offset from the screen's corner, so that a picker left at 0, 0 would fail the geometry
    // check.
    window.setGeometry(30, 40, 240, 294);
    window.show();
    QRect covered;
    // Has to be queued before pick(), which blocks in its own event loop; the zero timer fires
    // once that loop runs.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<ConstantsPicker*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        covered = picker->geometry();
        // Ends the modal loop and so lets pick() return.
        picker->pickButton()->click();
    });
    const auto value = ConstantsPicker::pick(&window, library_, settings_, scale_);
    EXPECT_EQ(covered, window.geometry());
    ASSERT_TRUE(value);
    // No row was chosen, so this is the value of the starting row, favourite 0.
    EXPECT_DOUBLE_EQ(*value, 6.02214076e23);
}

TEST_F(ConstantsDialogsTest, ArrowKeysChooseAndEnterPicks)
{
    ConstantsPicker picker(nullptr, library_, settings_, scale_);
    key(&picker.view(), Qt::Key_Up); // already the first
    EXPECT_EQ(library_.selectedFavourite(), 0);
    // Thirteen steps lead from row 0 to row 13, the last of 14; the extra key press after them
    // must not wrap round or run past the end.
    for (int i = 0; i < 13; ++i)
        key(&picker.view(), Qt::Key_Down);
    key(&picker.view(), Qt::Key_Down); // already the last
    EXPECT_EQ(library_.selectedFavourite(), 13);
    EXPECT_EQ(picker.view().top(), 4); // scrolled to keep it in view
    key(&picker.view(), Qt::Key_Return);
    ASSERT_TRUE(picker.picked());
    EXPECT_DOUBLE_EQ(*picker.picked(), 299792458.0);
}

TEST_F(ConstantsDialogsTest, ExitDoneAndNoFavouritesPickNothing)
{
    // Way 0 is the exit button and way 1 the done button. Both close without a value, even though
    // a row is selected, because only the pick button or Enter picks.
    for (int way = 0; way < 2; ++way) {
        ConstantsPicker picker(nullptr, library_, settings_, scale_);
        (way == 0 ? picker.exitButton() : picker.doneButton())->click();
        EXPECT_FALSE(picker.picked());
        EXPECT_EQ(picker.result(), QDialog::Rejected);
    }
    // The records stay in the library and only the flags go, which leaves the picker an empty list
    // and no row to take a value from.
    for (std::size_t i = 0; i < library_.count(); ++i)
        library_.setFavourite(i, false);
    ConstantsPicker picker(nullptr, library_, settings_, scale_);
    EXPECT_EQ(picker.view().count(), 0);
    picker.pickButton()->click();
    EXPECT_FALSE(picker.picked());
}

TEST_F(ConstantsDialogsTest, EditListRunsTheEditorInAnEditAndShowsTheNewFavourites)
{
    ConstantsPicker picker(nullptr, library_, settings_, scale_);
    bool wasEditing = false;
    // Stands in for the list editor. The picker has to begin the edit before calling it, which
    // wasEditing records, while committing is left to the function.
    picker.setEditFunction([&](ConstantLibrary& lib) {
        wasEditing = lib.editing();
        lib.setFavourite(0, false);
        lib.commitEdit();
        return true;
    });
    picker.editButton()->click();
    EXPECT_TRUE(wasEditing);
    // The view must be filled again after the editor returns: 14 favourites less the one cleared
    // makes 13.
    EXPECT_EQ(picker.view().count(), 13);
    EXPECT_EQ(library_.count(), 14u); // still in the library
}

TEST_F(ConstantsDialogsTest, CheckColumnTogglesTheFavouriteOtherTapsSelect)
{
    // The test begins the edit itself, as the picker does before it runs its edit function.
    library_.beginEdit();
    ConstantsEditDialog dialog(nullptr, library_, settings_, scale_);
    ConstantRowsView& view = dialog.view();
    EXPECT_EQ(view.count(), 14);
    EXPECT_EQ(view.page(), 12);
    // x 7 is inside the check column and y is 2 * 16 + 8 = 40. Such a tap does two things: it
    // flips the favourite and selects the row.
    press(&view, onRow(view, 2, 7));
    EXPECT_FALSE(library_.records()[2].favourite);
    EXPECT_EQ(library_.favouriteCount(), 13);
    EXPECT_EQ(view.selected(), 2);
    press(&view, onRow(view, 3, 16)); // just right of the column
    EXPECT_TRUE(library_.records()[3].favourite);
    EXPECT_EQ(view.selected(), 3);
    // Return flips the selected row here, where in the picker it picks.
    key(&view, Qt::Key_Return);
    EXPECT_FALSE(library_.records()[3].favourite);
    key(&view, Qt::Key_Down);
    EXPECT_EQ(view.selected(), 4);
    dialog.doneButton()->click(); // Done keeps the changes
    EXPECT_FALSE(library_.editing());
    // Rows 2 and 3 were switched off, so 14 - 2 = 12 remain.
    EXPECT_EQ(library_.favouriteCount(), 12);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ConstantsDialogsTest, CancelRestoresEveryChange)
{
    // Taken before the edit begins, as this is the state Cancel has to bring back.
    const auto before = snapshot();
    library_.beginEdit();
    ConstantsEditDialog dialog(nullptr, library_, settings_, scale_);
    dialog.setMessageFunction(answering(true));
    // Answers both the add and the edit below with a changed entry, so neither opens a real
    // dialog.
    dialog.setEntryFunction([](const QString&, const ConstantEntry& start) {
        return std::optional<ConstantEntry>({start.name + "x", "6.02e23", 6.02e23, true});
    });
    dialog.addButton()->click();
    EXPECT_EQ(library_.count(), 15u);
    // A new record goes to the end, index 14, and becomes the selection.
    EXPECT_EQ(dialog.view().selected(), 14);
    EXPECT_TRUE(library_.records()[14].favourite);
    dialog.view().select(0);
    dialog.editButton()->click();
    EXPECT_EQ(library_.records()[0].valueText, u"6.02e23");
    EXPECT_DOUBLE_EQ(library_.records()[0].value, 6.02e23);
    dialog.view().toggle(5);
    dialog.view().select(1);
    dialog.removeButton()->click();
    // One added and one deleted gives 14 again, so the count alone could not show whether Cancel
    // worked.
    EXPECT_EQ(library_.count(), 14u);
    // Makes sure there is something to undo; otherwise the comparison after Cancel would prove
    // nothing.
    ASSERT_NE(snapshot(), before);

    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(library_.editing());
}

TEST_F(ConstantsDialogsTest, DeleteAsksAndKeepsTheSelectionInTheList)
{
    library_.beginEdit();
    ConstantsEditDialog dialog(nullptr, library_, settings_, scale_);
    dialog.setMessageFunction(answering(false));
    dialog.view().select(13);
    dialog.removeButton()->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "你真的想删除此数值么?");
    EXPECT_EQ(messages_[0].kind, MessageKind::Question);
    EXPECT_EQ(library_.count(), 14u); // No

    dialog.setMessageFunction(answering(true));
    dialog.removeButton()->click();
    EXPECT_EQ(library_.count(), 13u);
    // Index 13 no longer exists after the delete, so the selection steps back to 12. Deleting in
    // the middle, as with row 4 below, keeps the index, which then means the record that followed.
    EXPECT_EQ(dialog.view().selected(), 12); // the new last row
    dialog.view().select(4);
    dialog.removeButton()->click();
    EXPECT_EQ(dialog.view().selected(), 4);
    EXPECT_EQ(library_.records()[4].name, u"Gravitat. acceleration [m/s²], 'g'"); // the Gas constant went

    // Each pass deletes the selected record and asks again, hence the clear of messages_ before
    // the last attempt.
    while (library_.count() > 1)
        dialog.removeButton()->click();
    messages_.clear();
    dialog.removeButton()->click();
    // The single message shows that the refusal comes in place of the question, even though the
    // function would answer yes.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "列表不能为空!");
    EXPECT_EQ(messages_[0].kind, MessageKind::Information);
    EXPECT_EQ(library_.count(), 1u);
}

TEST_F(ConstantsDialogsTest, EditKeepsTheRecordWhenNothingChangedAndAddStopsAtTheLimit)
{
    library_.beginEdit();
    ConstantsEditDialog dialog(nullptr, library_, settings_, scale_);
    QString title;
    ConstantEntry seen;
    dialog.setEntryFunction([&](const QString& t, const ConstantEntry& start) {
        title = t;
        seen = start;
        // Handing the start entry back is what an entry dialog closed without changes amounts to.
        return std::optional<ConstantEntry>(start);
    });
    dialog.view().select(12);
    dialog.editButton()->click();
    EXPECT_EQ(title, "编辑常量");
    EXPECT_EQ(seen.name, "Pi");
    EXPECT_EQ(seen.valueText, "3.141592653589793");

    // Fills the library directly, behind the dialog's back, so the view must be refreshed
    // afterwards.
    while (library_.canAdd())
        library_.add(u"c", u"1", 1, false);
    dialog.view().refresh();
    int asked = 0;
    dialog.setEntryFunction([&](const QString&, const ConstantEntry&) {
        ++asked;
        return std::optional<ConstantEntry>({"n", "1", 1, true});
    });
    // Called directly, not through the button, so the limit must hold in the method itself and
    // stop it before the entry function is asked.
    dialog.addConstant();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(library_.count(), 255u);
}

TEST_F(ConstantsDialogsTest, ValueEditTakesOnlyNumberCharacters)
{
    // An empty text passes here so that the field can be cleared; the entry dialog refuses it on
    // Done. Only the given separator counts: "1,5" fails with a point and passes with a comma.
    const struct {
        QChar separator;
        const char* text;
        bool accepted;
    } cases[] = {
        {'.', "6.02e23", true}, {'.', "-1.5E-3", true}, {'.', "12", true},   {'.', "", true},
        {'.', ".5", false},     {'.', "e5", false},     {'.', "1.2.3", false}, {'.', "1e2E3", false},
        {'.', "12a", false},    {'.', "1,5", false},    {',', "1,5", true},  {',', "1.5", false},
        {'.', "1 5", false},
    };
    for (const auto& c : cases) {
        ConstantValueValidator validator(c.separator);
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        // Any state short of Acceptable counts as refused, Intermediate included.
        EXPECT_EQ(validator.validate(text, pos) == QValidator::Acceptable, c.accepted) << c.text;
    }
}

TEST_F(ConstantsDialogsTest, EntryChecksOnDone)
{
    const ConstantEntry start{"Pi", "3.14", 3.14, false};
    ConstantEntryDialog dialog(nullptr, scale_, settings_, "编辑常量", start);
    dialog.setMessageFunction(answering(true));
    EXPECT_EQ(dialog.nameEdit()->maxLength(), 45);
    EXPECT_EQ(dialog.valueEdit()->maxLength(), 20);
    EXPECT_EQ(dialog.valueEdit()->text(), "3.14");

    // The row with both fields empty expects 40039, which fixes the order of the checks: name
    // first, then value.
    const struct {
        const char* name;
        const char* value;
        int message;
    } refused[] = {{"", "1", 40039}, {"", "", 40039}, {"x", "", 40040}, {"x", "1-2", 40152}, {"x", "1e", 40152}};
    for (const auto& c : refused) {
        messages_.clear();
        dialog.nameEdit()->setText(c.name);
        // setText() is not held back by a validator, so texts such as "1e" reach the check in
        // tryAccept().
        dialog.valueEdit()->setText(c.value);
        EXPECT_FALSE(dialog.tryAccept()) << c.name << "/" << c.value;
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, uiText(c.message));
        EXPECT_EQ(messages_[0].kind, MessageKind::Error);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }

    // An unchanged value text keeps the stored value; a new one is parsed as typed.
    dialog.nameEdit()->setText("Pi!");
    dialog.valueEdit()->setText("3.14");
    // The same dialog was refused five times before this, so a refusal must leave it usable.
    EXPECT_TRUE(dialog.tryAccept());
    EXPECT_DOUBLE_EQ(dialog.entry().value, 3.14);
    EXPECT_TRUE(dialog.entry().changed);

    ConstantEntryDialog second(nullptr, scale_, settings_, "编辑常量", start);
    second.valueEdit()->setText("6.02e23");
    EXPECT_TRUE(second.tryAccept());
    EXPECT_EQ(second.entry().valueText, "6.02e23");
    EXPECT_DOUBLE_EQ(second.entry().value, 6.02e23);
    EXPECT_EQ(second.entry().name, "Pi");
    EXPECT_EQ(second.entry().changed, true);

    ConstantEntryDialog same(nullptr, scale_, settings_, "编辑常量", start);
    EXPECT_TRUE(same.tryAccept());
    // Accepting with neither field touched reports no change, unlike the two dialogs above, where
    // the name or the value text differed.
    EXPECT_FALSE(same.entry().changed);
}

} // namespace
} // namespace tb
