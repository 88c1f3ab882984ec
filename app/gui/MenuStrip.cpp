/*
 * Builds the main window's row of menu and tool buttons and funnels their commands into one
 * callback. The constructor makes the bar and fills the main and panel menus; ensureButtons()
 * later adds the buttons, and fillModes() and fillOptions() fill the other two menus. Menu choices
 * are passed on through the event loop, while tool buttons call back directly. The button pointers
 * stay null until ensureButtons() has run, so showMenu() needs that call first.
 */
#include "app/gui/MenuStrip.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

#include "app/gui/MainMenus.h"
#include "app/gui/MenuArrowKeys.h"
#include "platform/UiTexts.h"
#include "resources/Language.h"

namespace tb {

namespace {
// The string id of a menu button's caption, kept on the button.
constexpr char kCaptionTextId[] = "captionTextId";
} // namespace

MenuStrip::MenuStrip(QWidget* window, int top, const DisplayScale& scale, const UiTexts& texts,
                     std::function<void(int command)> onCommand)
    : scale_(scale), texts_(texts), onCommand_(std::move(onCommand)), strip_(new QWidget(window))
{
    strip_->setObjectName(QStringLiteral("menuStrip"));
    strip_->setGeometry(0, scale_.px(top), window->width(), scale_.px(kHeight));
    strip_->setAutoFillBackground(true);
    auto relay = [this](QAction* a) {
        // Queued so that the menu finishes closing before the command runs; with strip_ as
        // context, a pending command is dropped when the strip is destroyed. Entries whose command
        // id is 0 are ignored.
        if (const int id = commandOf(a))
            QTimer::singleShot(0, strip_, [this, id] { onCommand_(id); });
    };
    for (QMenu* menu : {&main_, &mode_, &options_, &panel_})
        QObject::connect(menu, &QMenu::triggered, strip_, relay);
    fillMainMenu(main_, texts_);
    fillPanelMenu(panel_, texts_);
    new MenuArrowKeys(strip_, {&main_, &mode_, &options_}, [this](int i) -> QWidget* {
        // The buttons do not exist yet at this point; the lambda reads the members each time it is
        // called, so it finds them once they are made.
        return i == 0 ? mainButton_ : i == 1 ? modeButton_ : optionsButton_;
    });
}

QToolButton* MenuStrip::addMenuButton(QMenu& menu, int textId, const char* name)
{
    auto* b = new QToolButton(strip_);
    b->setObjectName(QString::fromLatin1(name));
    // Kept so that retranslate() can look the caption up again without a separate table of ids.
    b->setProperty(kCaptionTextId, textId);
    showCaption(b);
    b->setMenu(&menu);
    b->setPopupMode(QToolButton::InstantPopup);
    // The menus' names are never squeezed (English ones are long); the tool buttons give way.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    strip_->layout()->addWidget(b);
    return b;
}

void MenuStrip::showCaption(QToolButton* b) const
{
    // The caption is a picture drawn for the language, so that the strip needs no
    // font to show; the text stays the button's name (accessibility, tests).
    const int textId = b->property(kCaptionTextId).toInt();
    b->setText(texts_.qtext(textId).trimmed());
    const QIcon caption = stripCaption(textId, res::language(), b->palette().color(QPalette::ButtonText));
    b->setIcon(caption);
    if (!caption.isNull()) {
        // The 1x picture's size, doubled at scale 2 (where the 2x picture is taken).
        QSize size = caption.availableSizes().value(0);
        // Finds the lowest picture in whatever order the sizes are listed: of heights 16 and 32,
        // the 16 one is kept and then scaled.
        for (const QSize& s : caption.availableSizes())
            size = s.height() < size.height() ? s : size;
        b->setIconSize(QSize(scale_.px(size.width()), scale_.px(size.height())));
    }
}

void MenuStrip::retranslate()
{
    for (QToolButton* b : {mainButton_, modeButton_, optionsButton_})
        if (b)
            showCaption(b);
}

QToolButton* MenuStrip::addToolButton(int command, const QString& tip, ToolIcon icon)
{
    auto* b = new QToolButton(strip_);
    b->setObjectName(QStringLiteral("tool%1").arg(command));
    b->setToolTip(tip);
    b->setAccessibleName(tip); // a picture says nothing to a screen reader
    const QIcon own = toolIcon(icon);
    if (own.isNull()) {
        b->setText(tip);
    } else {
        b->setIcon(own);
        b->setIconSize(QSize(scale_.px(16), scale_.px(16)));
    }
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    strip_->layout()->addWidget(b);
    QObject::connect(b, &QToolButton::clicked, strip_, [this, command] { onCommand_(command); });
    return b;
}

void MenuStrip::ensureButtons(bool undoEnabled)
{
    if (mainButton_)
        return;
    // The layout must exist before the first button is added, since both add functions put their
    // button into strip_->layout().
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(scale_.px(2), 0, scale_.px(2), 0);
    row->setSpacing(0);
    mainButton_ = addMenuButton(main_, 40024, "menuButton");
    modeButton_ = addMenuButton(mode_, 40014, "modeButton");
    optionsButton_ = addMenuButton(options_, 40030, "optionsButton");
    addToolButton(command::ToolCopy, texts_.qtext(40051), ToolIcon::Copy);
    addToolButton(command::ToolPaste, texts_.qtext(40052), ToolIcon::Paste);
    undo_ = addToolButton(command::ToolUndo, texts_.qtext(41202), ToolIcon::Undo);
    undo_->setEnabled(undoEnabled);
    // Children added to a parent that is already visible stay hidden until they are shown
    // explicitly.
    for (QWidget* w : strip_->findChildren<QWidget*>())
        w->show();
}

void MenuStrip::showMenu(Menu menu)
{
    switch (menu) {
    case Menu::Main: mainButton_->showMenu(); break;
    case Menu::Mode: modeButton_->showMenu(); break;
    case Menu::Options: optionsButton_->showMenu(); break;
    }
}

void MenuStrip::fillModes(const ModeList& modes, Mode currentMode)
{
    fillModeMenu(mode_, modes, toInt(currentMode));
}

void MenuStrip::checkMode(Mode mode)
{
    // setChecked() emits no triggered signal, so marking a mode here does not send its command.
    if (QAction* a = findCommand(mode_, command::ModeFirst + toInt(mode)))
        a->setChecked(true);
}

int MenuStrip::modeCommandAt(int n) const
{
    const auto actions = mode_.actions();
    // Negative positions also give 0, the id that the menu relay treats as no command.
    return n >= 0 && n < actions.size() ? commandOf(actions[n]) : 0;
}

void MenuStrip::fillOptions(const Settings& settings) { fillOptionsMenu(options_, settings, texts_); }

void MenuStrip::updateOptionMarks(const Settings& settings) { tb::updateOptionMarks(options_, settings); }

void MenuStrip::setUndoEnabled(bool enabled)
{
    // Before the buttons exist this has no effect; ensureButtons() takes the starting state as its
    // argument.
    if (undo_)
        undo_->setEnabled(enabled);
}

} // namespace tb
