#include "app/gui/MenuStrip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>

#include "app/gui/MainMenus.h"
#include "app/gui/MenuArrowKeys.h"
#include "platform/UiTexts.h"

namespace tb {

MenuStrip::MenuStrip(QWidget* window, int top, const DisplayScale& scale, const UiTexts& texts,
                     std::function<void(int command)> onCommand)
    : scale_(scale), texts_(texts), onCommand_(std::move(onCommand)), strip_(new QWidget(window))
{
    strip_->setObjectName(QStringLiteral("menuStrip"));
    strip_->setGeometry(0, scale_.px(top), window->width(), scale_.px(kHeight));
    strip_->setAutoFillBackground(true);
    auto relay = [this](QAction* a) {
        if (const int id = commandOf(a))
            QTimer::singleShot(0, strip_, [this, id] { onCommand_(id); });
    };
    for (QMenu* menu : {&main_, &mode_, &options_, &panel_})
        QObject::connect(menu, &QMenu::triggered, strip_, relay);
    fillMainMenu(main_, texts_);
    fillPanelMenu(panel_, texts_);
    new MenuArrowKeys(strip_, {&main_, &mode_, &options_}, [this](int i) -> QWidget* {
        return i == 0 ? mainButton_ : i == 1 ? modeButton_ : optionsButton_;
    });
}

QToolButton* MenuStrip::addMenuButton(QMenu& menu, int textId, const char* name)
{
    auto* b = new QToolButton(strip_);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(texts_.qtext(textId).trimmed());
    b->setMenu(&menu);
    b->setPopupMode(QToolButton::InstantPopup);
    // The menus' names are never squeezed (English ones are long); the tool buttons give way.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    strip_->layout()->addWidget(b);
    return b;
}

namespace {

// Where the desktop has no icon theme: a plain drawing of our own, as narrow as an
// icon (a text would crowd out the menus' names).
QIcon drawnIcon(int command, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = size / 16.0;
    p.setPen(QPen(QColor(40, 40, 40), 1.2 * u));
    p.setBrush(Qt::white);
    switch (command) {
    case command::ToolCopy:
        p.drawRect(QRectF(2 * u, 2 * u, 8 * u, 9 * u));
        p.drawRect(QRectF(6 * u, 5 * u, 8 * u, 9 * u));
        break;
    case command::ToolPaste:
        p.drawRect(QRectF(3 * u, 3 * u, 10 * u, 11 * u));
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(6 * u, 1.5 * u, 4 * u, 3 * u));
        break;
    default: { // undo: a bent arrow
        p.setBrush(Qt::NoBrush);
        QPainterPath path(QPointF(4 * u, 7 * u));
        path.cubicTo(QPointF(8 * u, 3 * u), QPointF(15 * u, 6 * u), QPointF(11 * u, 13 * u));
        p.drawPath(path);
        p.drawLine(QPointF(4 * u, 7 * u), QPointF(4 * u, 2.5 * u));
        p.drawLine(QPointF(4 * u, 7 * u), QPointF(8.5 * u, 7 * u));
        break;
    }
    }
    return QIcon(pixmap);
}

} // namespace

QToolButton* MenuStrip::addToolButton(int command, const QString& tip, const char* icon)
{
    auto* b = new QToolButton(strip_);
    b->setObjectName(QStringLiteral("tool%1").arg(command));
    b->setToolTip(tip);
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon));
    b->setIcon(themed.isNull() ? drawnIcon(command, scale_.px(16)) : themed);
    b->setIconSize(QSize(scale_.px(16), scale_.px(16)));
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
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(scale_.px(2), 0, scale_.px(2), 0);
    row->setSpacing(0);
    mainButton_ = addMenuButton(main_, 40024, "menuButton");
    modeButton_ = addMenuButton(mode_, 40014, "modeButton");
    optionsButton_ = addMenuButton(options_, 40030, "optionsButton");
    addToolButton(command::ToolCopy, texts_.qtext(40051), "edit-copy");
    addToolButton(command::ToolPaste, texts_.qtext(40052), "edit-paste");
    undo_ = addToolButton(command::ToolUndo, texts_.qtext(41202), "edit-undo");
    undo_->setEnabled(undoEnabled);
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
    if (QAction* a = findCommand(mode_, command::ModeFirst + toInt(mode)))
        a->setChecked(true);
}

int MenuStrip::modeCommandAt(int n) const
{
    const auto actions = mode_.actions();
    return n >= 0 && n < actions.size() ? commandOf(actions[n]) : 0;
}

void MenuStrip::fillOptions(const Settings& settings) { fillOptionsMenu(options_, settings, texts_); }

void MenuStrip::updateOptionMarks(const Settings& settings) { tb::updateOptionMarks(options_, settings); }

void MenuStrip::setUndoEnabled(bool enabled)
{
    if (undo_)
        undo_->setEnabled(enabled);
}

} // namespace tb
