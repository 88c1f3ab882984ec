// English texts are longer than the Chinese ones: at scale 1 every text a screen,
// page or dialog draws with a widget's font fits its box (pictures are not measured).
#include <set>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "app/gui/MainMenus.h"
#include "app/gui/ModeListBoxes.h"
#include "app/gui/PageNames.h"
#include "app/gui/WindowHost.h"
#include "skin/SkinLibrary.h"
#include "controls/MemoryPanel.h"
#include "gui/pages/Page.h"
#include "gui/pages/PageShelf.h"
#include "resources/Language.h"
#include "tests/gui/DrawnTextRecorder.h"
#include "tests/gui/ProgramRun.h"

namespace tb {
namespace {

// One text that does not fit: where, what, and the widths.
struct Cut {
    QString where, text;
    // Widths in pixels, except in a "(height)" entry, which holds heights; a "(tabs)" entry
    // compares the sum of the tabs with the room for them.
    int needed, room;
};

std::ostream& operator<<(std::ostream& os, const Cut& c)
{
    return os << c.where.toStdString() << ": \"" << c.text.toStdString() << "\" needs " << c.needed << " of " << c.room;
}

// The text as drawn: a mnemonic's '&' takes no room.
QString shown(QString text)
{
    // Removes an '&' that no other '&' follows. "&File" becomes "File", and "A && B" keeps one of
    // its two and becomes "A & B", as it is drawn.
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text;
}

// Every text of the English table, as drawn (trimmed).
const std::set<QString>& englishTable()
{
    // Built once, on first use. The language is named in both calls, so the table does not depend
    // on the one currently set.
    static const std::set<QString> table = [] {
        std::set<QString> texts;
        for (int id : res::textIds(res::Language::English))
            texts.insert(QString::fromStdU16String(std::u16string(res::textIn(res::Language::English, id))).trimmed());
        return texts;
    }();
    return table;
}

class FitCheck {
public:
    // Collected instead of failing at once, so one run lists all the misfits it finds.
    std::vector<Cut> cuts;

    void widgets(const QWidget& top, const QString& where)
    {
        // Visits descendants at any depth, but not top itself.
        for (const QWidget* w : top.findChildren<QWidget*>()) {
            // Asks whether the widget would be visible if top were, so the pages behind a tab or
            // in a stack are skipped even while top is hidden.
            if (!w->isVisibleTo(&top))
                continue;
            const QString name = where + QLatin1Char('/') + QString::fromLatin1(w->metaObject()->className());
            // The first matching type decides how the room is worked out; widgets of other types
            // are passed over. The locals label, combo and tabs hide the methods of the same name,
            // hence the this-> in those branches. A tool button with an icon is left out, since it
            // need not draw its text.
            if (const auto* label = qobject_cast<const QLabel*>(w))
                this->label(*label, name);
            else if (const auto* box = qobject_cast<const QCheckBox*>(w))
                indicated(*box, QStyle::PM_IndicatorWidth, name);
            else if (const auto* radio = qobject_cast<const QRadioButton*>(w))
                indicated(*radio, QStyle::PM_ExclusiveIndicatorWidth, name);
            else if (const auto* button = qobject_cast<const QPushButton*>(w))
                check(name, button->text(), button->fontMetrics(), button->contentsRect().width() - 2 * margin(*w));
            else if (const auto* tool = qobject_cast<const QToolButton*>(w); tool && tool->icon().isNull())
                check(name, tool->text(), tool->fontMetrics(), tool->width() - 2 * margin(*w));
            else if (const auto* group = qobject_cast<const QGroupBox*>(w))
                check(name, group->title(), group->fontMetrics(), group->width() - 2 * margin(*w));
            else if (const auto* combo = qobject_cast<const QComboBox*>(w))
                this->combo(*combo, name);
            else if (const auto* tabs = qobject_cast<const QTabBar*>(w))
                this->tabs(*tabs, name);
            else if (const auto* list = qobject_cast<const QListWidget*>(w))
                for (int i = 0; i < list->count(); ++i)
                    check(name, list->item(i)->text(), list->fontMetrics(), list->viewport()->width() - 4);
        }
    }

    // What the widgets paint themselves (rows, grids, lists drawn by the program): a
    // text of the string table drawn past its clip.
    void painted(QWidget& top, const QString& where)
    {
        // Only texts of the string table count, so numbers and other contents drawn past a clip
        // are not reported. Both sides are trimmed, because a drawn text may be padded with
        // blanks.
        for (const test::DrawnText& t : test::drawnTexts(top))
            if (t.cut() && englishTable().count(t.text.trimmed()))
                cuts.push_back({where + QStringLiteral(" (painted)"), t.text, int(t.box.width()), int(t.clip.width())});
    }

    // The drop-down lists drawn on the screen: each entry of the string table that
    // the closed box may show (tables' names are not the interface's texts).
    void lists(const ModeListBoxes& boxes, const QString& where)
    {
        // These lists are drawn onto the screen and are not child widgets, so widgets() cannot
        // find them. The font and text rectangle come from the boxes themselves.
        const QFontMetrics fm(boxes.font());
        for (int id : {listid::Category, listid::From, listid::To, listid::Persons, listid::Tax, listid::Tip, listid::Basis})
            for (const QString& entry : boxes.entries(id))
                if (englishTable().count(entry.trimmed()))
                    check(where + QStringLiteral(" list %1").arg(id), entry, fm, boxes.textRect(id).width() - 2);
    }

    void menu(const QMenu& menu, const QString& where)
    {
        const QFontMetrics fm(menu.font());
        for (const QAction* a : menu.actions()) {
            // A submenu is measured as a menu of its own, and its caption is added to the path
            // with '>'. For the other entries the part after a tab, the shortcut, is cut off
            // before measuring.
            if (a->menu())
                this->menu(*a->menu(), where + QLatin1Char('>') + a->text());
            else if (!a->isSeparator())
                check(where, a->text().section(QLatin1Char('\t'), 0, 0), fm, menu.sizeHint().width());
        }
    }

private:
    // Half the style's button margin, for one side; callers subtract it twice. The division rounds
    // down, so a margin of 5 takes 4 pixels off the room.
    static int margin(const QWidget& w) { return w.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &w) / 2; }

    void check(const QString& where, const QString& text, const QFontMetrics& fm, int room)
    {
        const QString drawn = shown(text);
        // A blank text draws nothing that could be cut.
        if (drawn.trimmed().isEmpty())
            return;
        const int needed = fm.horizontalAdvance(drawn);
        // A text exactly as wide as its room fits.
        if (needed > room)
            cuts.push_back({where, drawn, needed, room});
    }

    void label(const QLabel& label, const QString& where)
    {
        // Rich text is skipped, because font metrics would measure its tags as if they were drawn.
        if (label.text().isEmpty() || label.textFormat() == Qt::RichText || Qt::mightBeRichText(label.text()))
            return;
        const QRect r = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
        // A wrapping label may break between words, so the full text may be wider than the label.
        // What can fail is a single long word or the number of lines.
        if (label.wordWrap()) {
            // Wrapped: every word fits a line, and the lines fit the height.
            for (const QString& word : label.text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                check(where, word, label.fontMetrics(), r.width());
            // Given the whole label width, not r, because heightForWidth() takes margins into
            // account itself and its result is compared with the whole label height.
            const int height = label.heightForWidth(label.width());
            if (height > label.height())
                cuts.push_back({where + QStringLiteral(" (height)"), label.text(), height, label.height()});
            return;
        }
        // Line breaks in the text start new lines, so the lines are measured one by one.
        for (const QString& line : label.text().split(QLatin1Char('\n')))
            check(where, line, label.fontMetrics(), roomBeside(label, r.width()) - label.indent());
    }

    // Each tab fits its text, and the tabs fit the bar (else it scrolls them under its arrows).
    void tabs(const QTabBar& tabs, const QString& where)
    {
        int total = 0;
        for (int i = 0; i < tabs.count(); ++i) {
            check(where, tabs.tabText(i), tabs.fontMetrics(), tabs.tabRect(i).width() - 2 * margin(tabs));
            total += tabs.tabRect(i).width();
        }
        // Compared with the parent where there is one, since the bar's own width need not be the
        // space the tabs have. With too many tabs, the last one's text names the entry.
        const int room = tabs.parentWidget() ? tabs.parentWidget()->width() : tabs.width();
        if (total > room)
            cuts.push_back({where + QStringLiteral(" (tabs)"), tabs.tabText(tabs.count() - 1), total, room});
    }

    // The room a widget's text has: up to the first sibling that covers it on its right.
    static int roomBeside(const QWidget& w, int width)
    {
        if (!w.parentWidget())
            return width;
        const QRect r = w.geometry();
        for (const QWidget* other : w.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect o = other->geometry();
            // Counts a visible sibling that starts to the right of this widget, still within the
            // current width, and shares rows with it. The width only shrinks, so the nearest one
            // wins: from x 10 with width 100, siblings at 60 and then 40 leave 50 and then 30.
            if (other != &w && other->isVisible() && o.left() > r.left() && o.left() < r.left() + width
                && o.top() < r.bottom() && o.bottom() > r.top())
                width = o.left() - r.left();
        }
        return width;
    }

    void indicated(const QAbstractButton& b, QStyle::PixelMetric indicator, const QString& where)
    {
        // The text starts after the indicator and the gap beside it, so both come off the widget's
        // width. Check boxes and radio buttons differ only in the indicator passed in.
        const int used = b.style()->pixelMetric(indicator, nullptr, &b)
                         + b.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &b);
        check(where, b.text(), b.fontMetrics(), b.width() - used);
    }

    void combo(const QComboBox& combo, const QString& where)
    {
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = combo.isEditable();
        // The style works out the edit field, which leaves out the frame and the arrow.
        const int room =
            combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
        // The box draws its current entry; the open list is as wide as it needs.
        check(where, combo.currentText(), combo.fontMetrics(), room);
    }
};

void expectNoCut(const FitCheck& fit)
{
    // ADD_FAILURE does not end the test, so the cuts are all printed and later modes or pages are
    // still measured.
    for (const Cut& c : fit.cuts)
        ADD_FAILURE() << c;
}

class EnglishFitTest : public ::testing::Test {
protected:
    // Set before the test body builds its windows, so their texts are English from the start.
    EnglishFitTest() { res::setLanguage(res::Language::English); }
    // The language is shared by the whole process, so it goes back to Chinese for the tests that
    // follow.
    ~EnglishFitTest() override { res::setLanguage(res::Language::Chinese); }
};

TEST_F(EnglishFitTest, EveryModesScreenAndMenus)
{
    test::ProgramRun run("");
    MainWindow& w = run.w();
    w.undoButton(); // the strip's buttons
    test::pump();
    FitCheck fit;
    // These two menus are measured once, outside the loop; the Mode and Options menus are measured
    // again after each switch.
    fit.menu(w.mainMenu(), QStringLiteral("main menu"));
    fit.menu(w.panelMenu(), QStringLiteral("read-out menu"));
    for (int mode = 0; mode < kModeCount; ++mode) {
        w.switchMode(mode);
        test::pump();
        const QString where = QStringLiteral("mode %1").arg(mode);
        fit.widgets(w, where);
        fit.painted(w, where);
        fit.lists(w.lists(), where);
        fit.menu(w.modeMenu(), where + QStringLiteral(" Mode menu"));
        fit.menu(w.optionsMenu(), where + QStringLiteral(" Options menu"));
    }
    expectNoCut(fit);
}

// A window as the program makes it, with the skins to preview.
struct HostedRun {
    explicit HostedRun(Mode mode) : state("", warnings, random)
    {
        // Loading comes first, so that the mode set next holds whatever load() put there.
        state.load();
        state.settings().currentMode = mode;
        MainWindowOptions options;
        options.sound = false;
        options.skins = &skins;
        host = std::make_unique<WindowHost>(state, skins, options, 1, nullptr);
        // make() creates the window that host->window() is later asked for. The empty handler
        // swallows messages, so none of them interrupts a test.
        host->make().setMessageHandler([](const QString&, MessageKind) {});
    }
    // Declared first, so the application exists before the other members are built. The host comes
    // last and is therefore destroyed before the state and skins it was given.
    QApplication& app = test::app();
    WindowWarningSink warnings;
    DefaultRandomSource random;
    AppState state;
    SkinLibrary skins;
    std::unique_ptr<WindowHost> host;
};

TEST_F(EnglishFitTest, EveryPage)
{
    for (const PageName& name : kPageNames) {
        // A new window for each page, so nothing a page changed carries over to the next. A page
        // that names no mode is opened in Simple.
        HostedRun run(name.mode.value_or(Mode::Simple));
        MainWindow& w = run.host->window();
        PageShelf& shelf = w.pageShelf();
        // Set before the command that opens the page, so it already applies when the page appears.
        shelf.setViewOnly(true);
        w.runCommand(name.command);
        Page* page = shelf.shown();
        ASSERT_NE(page, nullptr) << name.name;
        // Some names stand for a page reached from the one the command opened. That lookup may
        // yield null, so the result is checked again before use.
        if (name.view)
            page = name.view(*page);
        ASSERT_TRUE(page && page->window()) << name.name;
        // The window has to be really shown, because roomBeside() considers only siblings that are
        // visible.
        page->window()->show();
        test::pump();
        FitCheck fit;
        // Built from pointer and length, so the name need not end in a zero character.
        const QString where = QString::fromLatin1(name.name.data(), int(name.name.size()));
        fit.widgets(*page->window(), where);
        fit.painted(*page->window(), where);
        expectNoCut(fit);
        page->window()->hide();
    }
}

// The dialogs that run their own modal loop: measured while open, then closed.
TEST_F(EnglishFitTest, EveryDialog)
{
    test::ProgramRun run("", Mode::Engineering);
    for (const int command : {int(command::Constants), int(command::Recent)}) {
        FitCheck fit;
        bool seen = false;
        // Queued before the command, because runCommand() does not return while a modal dialog is
        // open. The timer then fires inside the dialog's own loop.
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                seen = true;
                fit.widgets(*dialog, QStringLiteral("dialog %1").arg(command));
                fit.painted(*dialog, QStringLiteral("dialog %1").arg(command));
                // Ends the modal loop; without it runCommand() below would not return.
                dialog->close();
            }
        });
        run.w().runCommand(command);
        // If no dialog opened, a timer still waiting can fire here, while fit and seen, which it
        // holds by reference, still exist.
        test::pump();
        // Without this a command that opened nothing would pass, since nothing was measured.
        EXPECT_TRUE(seen) << command;
        expectNoCut(fit);
    }
    // The memory window does not block, so it is fetched and measured after the command has
    // returned, without a timer.
    run.w().runCommand(command::MemoryStore);
    test::pump();
    ASSERT_NE(run.w().memoryPanel(), nullptr);
    FitCheck fit;
    fit.widgets(*run.w().memoryPanel(), QStringLiteral("memory window"));
    fit.painted(*run.w().memoryPanel(), QStringLiteral("memory window"));
    expectNoCut(fit);
}

} // namespace
} // namespace tb
