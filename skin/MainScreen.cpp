/*
 * Composes the screen of the keypad's mode in a back buffer and copies repainted parts to the sink
 * the window has set. buildPanels makes the read-out panels; panels_ owns them, while main_,
 * result_, fields_ and the other pointers only borrow, and two of them can name the same panel.
 * The chrome goes down first and keys and panels over it, so drawChrome has to be followed by a
 * paint. Changes of mode, logic, stack, scheme or skin prepare the buffer; the picture reaches the
 * screen with a later paint or refreshDisplay, while field, marker and tap handling copy their own
 * small areas.
 */
#include "skin/MainScreen.h"

#include "engine/SharedTexts.h"
#include "skin/ReadoutAssets.h"
#include "skin/SkinFile.h"

namespace tb {

namespace {
// A code stored in engineeringRadix, not the base itself: engineeringFont compares against it to
// choose the binary digits.
constexpr int kBinaryRadix = 3;
} // namespace

// The skin, assets and texts are held by reference and must outlive the screen. The settings are
// copied, but they consist of references, so later changes in the window's settings are seen here.
// The keypad is handed painter_, which therefore has to stay declared before keypad_.
MainScreen::MainScreen(const SkinFile& skin, const DisplayScale& scale, const ReadoutAssets& assets,
                       const ScreenSettings& settings, const SharedTexts& texts, MessagePoster& poster, ScreenSources sources,
                       std::function<void()> click)
    : skin_(skin), scale_(scale), assets_(assets), settings_(settings), texts_(texts), sources_(std::move(sources)),
      painter_(skin, scale, assets.fieldBox.image()),
      keypad_(std::make_unique<Keypad>(painter_, settings, poster, std::move(click))),
      back_(makeSurface(scale.px(kWidth), scale.px(kBackBufferHeight), Qt::white))
{
    // The mode comes from the keypad, not from settings_.currentMode, so that panels and keys
    // belong to the same mode. A change of currentMode has no effect on the panels until
    // enterMode.
    mode_ = keypad_->mode();
    buildPanels();
    drawChrome();
}

MainScreen::~MainScreen() = default;

QColor MainScreen::schemeFill() const
{
    return colourFromRef(skin_.schemeColour());
}

bool MainScreen::stackShown() const
{
    // Read from the live settings, so between a change of logic or showStack and the rebuild this
    // can disagree with the panels that exist. Users of stack_ test its pointers for null for that
    // reason.
    return isCalculatorMode(mode_) && settings_.logic == Logic::Rpn && settings_.showStack;
}

const DigitFont& MainScreen::engineeringFont() const
{
    // Both conditions count: radix 3 with word size 0 gives the binary font, radix 3 with word
    // size 1 the large one.
    return settings_.engineeringRadix == kBinaryRadix && settings_.wordSize == 0 ? assets_.binary : assets_.large;
}

// The panel gets the address of the text, not a copy, and the returned pointer stays good while
// panels_ grows because the vector holds unique_ptrs. A white fill also serves as a mark:
// schemeChanged leaves white panels alone.
DisplayPanel* MainScreen::addPanel(int x, int y, int w, int h, const DigitFont& font, const std::u16string* text,
                                   bool white, int flags)
{
    panels_.push_back(std::make_unique<DisplayPanel>(scale_, x, y, w, h, &font, text,
                                                     white ? QColor(Qt::white) : schemeFill(), flags));
    return panels_.back().get();
}

void MainScreen::buildPanels()
{
    // Destroys the panels that the pointers below refer to, so all of them are reset with it. A
    // new pointer member must be added here, or hitPanels and readouts could hand out a dead
    // panel. Pointers that callers got earlier end here too.
    panels_.clear();
    main_ = rate_ = result_ = nullptr;
    stack_ = {};
    counts_.clear();
    fields_ = {};
    tipResults_ = {};
    indicator_.reset();
    // Only the caption this mode shows is decoded.
    static const QImage none;
    // image() is what triggers the decoding, hence the null picture for a caption not wanted; Tip
    // passes it for both.
    memory_ = std::make_unique<MemoryCaption>(scale_, mode_, schemeFill(),
                                              mode_ == Mode::Simple ? assets_.memCaptionSimple.image() : none,
                                              mode_ != Mode::Simple && mode_ != Mode::Tip ? assets_.memCaption.image() : none);
    constexpr int RO = DisplayPanel::ReadOnly, LA = DisplayPanel::LeftAligned;
    const auto& t = texts_;

    if (stackShown()) {
        // The rows are 14 base pixels apart: 31 and 17 in Simple, otherwise 23 and 9. The main
        // panel takes the lower right cell; stack_ fills upper right, lower left and upper left.
        // drawStackCaptions repeats these rows, with its captions 9 pixels to the left, so both
        // must change together.
        const int r1 = mode_ == Mode::Simple ? 31 : 23, r2 = r1 - 14;
        main_ = addPanel(143, r1, 90, 12, assets_.medium, &t.fieldText[0], false, 0);
        stack_[0] = addPanel(143, r2, 90, 12, assets_.medium, &t.stackText[0], false, RO);
        stack_[1] = addPanel(39, r1, 90, 12, assets_.medium, &t.stackText[1], false, RO);
        stack_[2] = addPanel(39, r2, 90, 12, assets_.medium, &t.stackText[2], false, RO);
    }
    switch (mode_) {
    case Mode::Simple:
        // With the stack shown main_ already exists, and the full-width panel would lie over all
        // four cells.
        if (!main_)
            main_ = addPanel(26, 16, 207, 27, assets_.large, &t.fieldText[0], false, 0);
        rate_ = addPanel(8, 8, 224, 7, assets_.rate, &t.rateText, false, LA | RO);
        break;
    case Mode::Engineering:
        // RPN with the stack hidden also gets this wide panel, but without the count of open
        // parentheses.
        if (!main_) {
            main_ = addPanel(26, 9, 207, 24, engineeringFont(), &t.fieldText[0], false, 0);
            if (settings_.logic != Logic::Rpn)
                main_->setParenSource(&assets_.paren, sources_.openParens);
        }
        indicator_ = std::make_unique<IndicatorPanel>(scale_, schemeFill(), assets_.indicatorStrip.image());
        break;
    case Mode::Statistics:
        main_ = addPanel(26, 9, 207, 24, assets_.large, &t.fieldText[0], false, 0);
        // The counts make their panels through addPanel, so panels_ owns them like the rest and a
        // scheme change reaches them.
        counts_.build([this](int x, int y, int w, int h, const DigitFont& font, const std::u16string* text,
                             int flags) { return addPanel(x, y, w, h, font, text, false, flags); },
                      assets_, t);
        break;
    case Mode::Units:
        // The main panel is the input field here and in Tip, with results apart. In Currency and
        // Mortgage main_ is the result and the fields are apart; painting, hit-testing and
        // readouts depend on this difference.
        main_ = fields_[0] = addPanel(58, 135, 175, 11, assets_.small, &t.fieldText[0], true, 0);
        result_ = addPanel(26, 9, 207, 24, assets_.large, &t.resultText, false, RO);
        break;
    case Mode::Currency:
        main_ = result_ = addPanel(26, 9, 207, 24, assets_.large, &t.resultText, false, RO);
        fields_[0] = addPanel(54, 115, 179, 11, assets_.small, &t.fieldText[0], true, 0);
        fields_[1] = addPanel(54, 139, 179, 11, assets_.small, &t.fieldText[1], true, 0);
        break;
    case Mode::Mortgage:
        main_ = result_ = addPanel(26, 9, 207, 24, assets_.large, &t.resultText, false, RO);
        for (int i = 0; i < 5; ++i)
            fields_[std::size_t(i)] =
                addPanel(112, 48 + 23 * i, 121, 11, assets_.small, &t.fieldText[std::size_t(i)], true, 0);
        break;
    case Mode::Tip:
        main_ = fields_[0] = addPanel(101, 134, 132, 11, assets_.small, &t.fieldText[0], true, 0);
        tipResults_[0] = addPanel(63, 10, 168, 12, assets_.medium, &t.resultText, false, RO);
        tipResults_[1] = addPanel(63, 28, 168, 12, assets_.medium, &t.resultText2, false, RO);
        tipResults_[2] = addPanel(63, 46, 168, 12, assets_.medium, &t.resultText3, false, RO);
        break;
    default: break;
    }
}

void MainScreen::enterMode()
{
    // The keypad must be rebuilt first, since mode_ is read from it and the panels and chrome
    // follow mode_.
    keypad_->rebuild();
    mode_ = keypad_->mode();
    buildPanels();
    drawChrome();
    if (hasInputFields(mode_)) {
        // Without a currentField source, field 0 counts as selected.
        const int field = sources_.currentField ? sources_.currentField() : 0;
        if (DisplayPanel* p = fieldPanel(field)) {
            p->paint(back_);
            p->markerShow(back_);
        }
    }
}

void MainScreen::drawStackCaptions()
{
    const int r1 = mode_ == Mode::Simple ? 31 : 23, r2 = r1 - 14;
    const QPoint at[4] = {{134, r1}, {134, r2}, {30, r1}, {30, r2}};
    for (int i = 0; i < 4; ++i)
        maskedCopy(back_, scale_.px(at[i].x()), scale_.px(at[i].y()), assets_.stackCaptions.image(),
                   scale_.px(9 * i), 0, scale_.px(9), scale_.px(10));
}

void MainScreen::drawChrome()
{
    // Only the visible 268 rows are passed, not the 296 of the back buffer.
    painter_.drawBackground(back_, scale_.rect(0, 0, kWidth, kHeight));
    painter_.drawWindowFrame(back_);
    const int scheme = settings_.colourScheme;
    switch (mode_) {
    case Mode::Simple:
        painter_.drawDisplayFrame(back_, 46, scheme);
        if (stackShown())
            drawStackCaptions();
        painter_.drawSeparator(back_, 113);
        break;
    case Mode::Engineering:
        painter_.drawDisplayFrame(back_, 37, scheme);
        if (stackShown())
            drawStackCaptions();
        break;
    case Mode::Statistics:
        painter_.drawDisplayFrame(back_, 37, scheme);
        break;
    case Mode::Units:
        painter_.drawDisplayFrame(back_, 37, scheme);
        painter_.drawPanelCaptions(back_, Mode::Units);
        // A field box starts 3 left of and 6 above its panel in buildPanels and is 6 wider: the
        // panel at 58, 135 with width 175 gives 55, 129 and 181. The same holds for the boxes of
        // the other modes.
        painter_.drawFieldBox(back_, 55, 129, 181);
        painter_.drawSeparator(back_, 121);
        break;
    case Mode::Currency:
        painter_.drawDisplayFrame(back_, 37, scheme);
        painter_.drawPanelCaptions(back_, Mode::Currency);
        painter_.drawFieldBox(back_, 51, 109, 185);
        painter_.drawFieldBox(back_, 51, 133, 185);
        painter_.drawSeparator(back_, 96);
        break;
    case Mode::Mortgage:
        painter_.drawDisplayFrame(back_, 37, scheme);
        painter_.drawPanelCaptions(back_, Mode::Mortgage);
        for (int i = 0; i < 5; ++i)
            painter_.drawFieldBox(back_, 109, 42 + 23 * i, 127);
        break;
    case Mode::Tip: {
        painter_.drawDisplayFrame(back_, 62, scheme);
        painter_.drawPanelCaptions(back_, Mode::Tip);
        painter_.drawTipBox(back_);
        // TO PAY:, TIP:, SHARE: from their strip.
        const QRect pieces[3] = {{0, 0, 48, 10}, {48, 0, 23, 10}, {0, 10, 47, 10}};
        // The same rows as the tipResults_ panels, so each caption stands beside its amount.
        const int ys[3] = {10, 28, 46};
        for (int i = 0; i < 3; ++i)
            maskedCopy(back_, scale_.px(9), scale_.px(ys[i]), assets_.tipCaptions.image(), scale_.px(pieces[i].x()),
                       scale_.px(pieces[i].y()), scale_.px(pieces[i].width()), scale_.px(pieces[i].height()));
        painter_.drawFieldBox(back_, 98, 128, 138);
        break;
    }
    default: break;
    }
}

void MainScreen::redrawMarker()
{
    if (!hasInputFields(mode_))
        return;
    if (DisplayPanel* p = fieldPanel(sources_.currentField ? sources_.currentField() : 0))
        p->markerRedraw(back_);
}

void MainScreen::paintPanels(bool afterKey)
{
    // Only what was repainted is copied: after a key that is the display, a small
    // part of the screen, and every key's repaint waits for the copy.
    QRect shown;
    // Skips null pointers, so callers need not know which panels the mode has, and widens the area
    // to copy; an empty QRect adds nothing to a union.
    const auto paint = [this, &shown](DisplayPanel* p) {
        if (p) {
            p->paint(back_);
            shown |= p->paintedArea();
        }
    };
    paint(main_);
    if (memory_) {
        memory_->paint(back_, sources_.memoryInUse && sources_.memoryInUse());
        shown |= memory_->rect();
    }
    switch (mode_) {
    case Mode::Simple: paint(rate_); break;
    case Mode::Engineering:
        if (indicator_) {
            indicator_->paint(back_, mode_, settings_.engineeringRadix, settings_.wordSize, settings_.angleUnit);
            shown |= indicator_->rect();
        }
        break;
    case Mode::Statistics:
        counts_.paint(back_, scale_, assets_);
        shown |= counts_.area(scale_);
        break;
    // main_, painted above, is the input field, so the result is still to do. In Currency and
    // Mortgage it is the other way round.
    case Mode::Units: paint(result_); break;
    case Mode::Currency:
    case Mode::Mortgage:
        for (DisplayPanel* p : fields_)
            paint(p);
        // Has to follow the fields, whose painting would otherwise go over the marker.
        redrawMarker();
        break;
    case Mode::Tip:
        for (DisplayPanel* p : tipResults_)
            paint(p);
        break;
    default: break;
    }
    if (stackShown())
        for (DisplayPanel* p : stack_)
            paint(p);
    if (afterKey && !shown.isEmpty())
        screen_->copyToScreen(shown);
}

void MainScreen::paint()
{
    keypad_->drawAll(back_);
    paintPanels(false);
    // Copies the whole back buffer, which is why paintPanels is told not to copy its own area.
    screen_->copyToScreen(scale_.box(0, 0, kWidth, kBackBufferHeight));
}

void MainScreen::refreshDisplay()
{
    paintPanels(true);
}

void MainScreen::paintAll()
{
    drawChrome();
    paint();
}

void MainScreen::logicChanged()
{
    // The keypad is told in every mode, the panels are rebuilt just for calculator modes, where
    // the logic changes the layout. The setting must already hold its new value, as stackShown
    // reads it during the rebuild.
    keypad_->logicChanged();
    if (isCalculatorMode(mode_)) {
        buildPanels();
        drawChrome();
    }
}

void MainScreen::stackChanged()
{
    if (isCalculatorMode(mode_)) {
        buildPanels();
        drawChrome();
    }
}

void MainScreen::numberBaseChanged()
{
    // The stack layout shows main_ in the medium font whatever the radix. Swapping the font keeps
    // the panel, so pointers to it stay valid.
    if (mode_ == Mode::Engineering && !stackShown() && main_)
        main_->setFont(&engineeringFont());
}

void MainScreen::schemeChanged()
{
    // Taken from the skin, whose scheme brush must have been refreshed before this call.
    const QColor fill = schemeFill();
    for (auto& p : panels_)
        if (p->fill() != QColor(Qt::white))
            p->setFill(fill);
    if (indicator_)
        indicator_->setFill(fill);
    if (memory_)
        memory_->setFill(fill);
    drawChrome();
}

void MainScreen::skinChanged()
{
    keypad_->skinChanged();
    schemeChanged();
}

DisplayPanel* MainScreen::fieldPanel(int index) const
{
    // Null for an index out of range and for a slot the mode leaves empty, such as index 2 in
    // Currency; callers use that as their test.
    return index >= 0 && index < 5 ? fields_[std::size_t(index)] : nullptr;
}

void MainScreen::selectField(int oldIndex, int newIndex)
{
    // The old field comes first, so when both indexes are equal the marker ends up shown. An index
    // without a panel, such as -1, skips its half.
    if (DisplayPanel* p = fieldPanel(oldIndex)) {
        p->paint(back_);
        p->markerHide(back_);
        p->copyToScreen(*screen_);
    }
    if (DisplayPanel* p = fieldPanel(newIndex)) {
        p->paint(back_);
        p->markerShow(back_);
        p->copyToScreen(*screen_);
    }
}

void MainScreen::markerTick()
{
    if (!hasInputFields(mode_))
        return;
    if (DisplayPanel* p = fieldPanel(sources_.currentField ? sources_.currentField() : 0)) {
        p->markerTick(back_);
        // Only the 20 by 20 base pixels at the panel's top left are copied, so a marker drawn
        // beyond them would not show on a tick.
        screen_->copyToScreen(QRect(p->rect().topLeft(), QSize(scale_.px(20), scale_.px(20))));
    }
}

bool MainScreen::tap(const QPoint& point)
{
    if (!keypad_->keypadArea().contains(point))
        return false;
    // The pressed key is copied to the screen before release runs, which makes the press visible.
    // The second drawing follows whatever press and release returned.
    if (keypad_->press(point))
        keypad_->drawCurrentAndCopy(back_, *screen_);
    const bool clicked = keypad_->release(point);
    keypad_->drawCurrentAndCopy(back_, *screen_);
    return clicked;
}

std::vector<DisplayPanel*> MainScreen::hitPanels() const
{
    std::vector<DisplayPanel*> out;
    if (main_)
        out.push_back(main_);
    if (stackShown()) {
        for (DisplayPanel* p : stack_)
            if (p)
                out.push_back(p);
        return out;
    }
    // Added for Units alone: in Currency and Mortgage result_ is main_, which is already in the
    // list.
    if (mode_ == Mode::Units && result_)
        out.push_back(result_);
    if (hasInputFields(mode_))
        for (DisplayPanel* p : fields_)
            if (p)
                out.push_back(p);
    if (mode_ == Mode::Tip)
        for (DisplayPanel* p : tipResults_)
            if (p)
                out.push_back(p);
    return out;
}

std::vector<ScreenReadout> MainScreen::readouts() const
{
    std::vector<ScreenReadout> out;
    // Null panels drop out, so the calls below can run for every mode: buildPanels leaves null
    // what the mode does not have.
    auto add = [&out](const DisplayPanel* p, ReadoutRole role, int index = 0) {
        if (p)
            out.push_back({p, role, index});
    };
    // T and Y share the upper row, Z and X the lower one, hence 3, 1, 2, 0: top to bottom, and
    // left to right within a row.
    if (stackShown()) {
        add(stack_[2], ReadoutRole::Stack, 3);
        add(stack_[0], ReadoutRole::Stack, 1);
        add(stack_[1], ReadoutRole::Stack, 2);
        add(main_, ReadoutRole::Stack, 0);
    }
    add(rate_, ReadoutRole::TaxRate);
    for (int i = 0; i < 2; ++i)
        add(counts_.panels()[std::size_t(i)], ReadoutRole::Count, i);
    for (int i = 0; i < 3; ++i)
        add(tipResults_[std::size_t(i)], ReadoutRole::TipResult, i);
    add(result_, ReadoutRole::Result);
    // In the remaining modes main_ is also result_ or field 0 and is listed under that role.
    if (!stackShown() && isCalculatorMode(mode_))
        add(main_, ReadoutRole::Display);
    if (mode_ == Mode::Statistics)
        add(main_, ReadoutRole::Display);
    for (int i = 0; i < 5; ++i)
        add(fields_[std::size_t(i)], ReadoutRole::Field, i);
    return out;
}

QImage MainScreen::screenImage() const
{
    return back_.copy(0, 0, scale_.px(kWidth), scale_.px(kHeight));
}

} // namespace tb
