/*
 * Builds the keys and selectors of a mode from its layout, turns taps into key messages and state
 * changes, and repaints what they affect. press() settles whether a key or a selector was hit, and
 * move(), release() and the drawing calls then work from current_, selectorHit_ and fullRedraw_,
 * so it has to come first. Selector items live outside keys_ and are hit-tested and drawn
 * separately. Role pointers and index ranges, filled while building, let later calls change single
 * keys or whole groups.
 */
#include "skin/Keypad.h"

#include "engine/KeyCode.h"
#include "platform/Drawing.h"
#include "platform/ProgramMessages.h"
#include "skin/SkinFile.h"
#include "skin/SkinPainter.h"

namespace tb {

// The painter and the poster are held by reference and must outlive the keypad.
Keypad::Keypad(const SkinPainter& painter, const ScreenSettings& settings, MessagePoster& poster, std::function<void()> click)
    : painter_(painter), settings_(settings), poster_(poster), click_(std::move(click)), scale_(painter.scale())
{
    build();
}

Keypad::~Keypad() = default;

void Keypad::rebuild()
{
    // The new keys start without modifiers, so the flags must be off as well.
    shiftOn_ = hypOn_ = false;
    build();
}

void Keypad::loadPictures()
{
    const SkinFile& skin = painter_.skin();
    // KeySpriteSheet::append() writes after the sprites already counted and ignores those past the
    // fourteenth, so the count has to go back to 0 first.
    sprites_.clear();
    skin.fillSpriteSheet(spriteSetForMode(toInt(mode_)), sprites_);
    sprites_.setImage(toSurface(skin.keyBitmap(toInt(mode_))));
    skin.fillKeyLabelTable(toInt(mode_), labels_);
    labels_.setImage(toSurface(skin.labelBitmap(toInt(mode_))));
}

// The position is scaled from base pixels, while the size comes unscaled from the sprite, less its
// margins. A kind missing from the sheet gives a key of size 0 by 0.
std::unique_ptr<KeyButton> Keypad::makeKey(const KeyDef& d) const
{
    const KeySprite& s = sprites_.sprite(d.kind);
    const int w = s.width - s.marginX, h = s.height - s.marginY;
    const int x = scale_.px(d.x), y = scale_.px(d.y);
    if (d.codeCount >= 4)
        return std::make_unique<KeyButton>(d.kind, x, y, w, h, d.behaviour, d.codes[0], d.codes[1], d.codes[2],
                                           d.codes[3]);
    if (d.codeCount == 2)
        return std::make_unique<KeyButton>(d.kind, x, y, w, h, d.behaviour, d.codes[0], d.codes[1]);
    return std::make_unique<KeyButton>(d.kind, x, y, w, h, d.behaviour, d.codes[0]);
}

void Keypad::build()
{
    // keypadLayout() indexes an array with this mode, so an unknown value must not get through.
    mode_ = isKnown(settings_.currentMode) ? settings_.currentMode : Mode::Simple;
    keys_.clear();
    // These point into the keys just destroyed, and a mode without a given role does not set its
    // pointer again.
    current_ = shiftKey_ = hypKey_ = equalsKey_ = clearEntryKey_ = openParenKey_ = closeParenKey_ = nullptr;
    pageAToggle_ = pageBToggle_ = nullptr;
    functionRow_ = hexRow_ = pageA_ = pageB_ = Range{};
    radixSelector_.reset();
    angleSelector_.reset();
    wordSizeSelector_.reset();
    modelSelector_.reset();
    // Must run before any makeKey() call, which takes the key size from sprites_.
    loadPictures();

    const KeypadLayout& layout = keypadLayout(mode_);
    for (const KeyDef& d : layout.keys) {
        const int index = int(keys_.size());
        keys_.push_back(makeKey(d));
        // The pointer stays valid when keys_ grows, because the vector moves the unique_ptr and
        // not the key it owns.
        KeyButton* k = keys_.back().get();
        Range* range = d.group == KeyGroup::FunctionRow ? &functionRow_
                       : d.group == KeyGroup::HexRow    ? &hexRow_
                       : d.group == KeyGroup::PageA     ? &pageA_
                       : d.group == KeyGroup::PageB     ? &pageB_
                                                        : nullptr;
        // The first key of a group sets both ends and later ones move the last. PageA in the
        // engineering layout ends up as 24 to 34; a group without keys keeps -1 and -1.
        if (range) {
            if (range->first < 0)
                range->first = index;
            range->last = index;
        }
        switch (d.role) {
        case KeyRole::Shift: shiftKey_ = k; break;
        case KeyRole::Hyp: hypKey_ = k; break;
        case KeyRole::Equals: equalsKey_ = k; break;
        case KeyRole::ClearEntry: clearEntryKey_ = k; break;
        case KeyRole::OpenParen: openParenKey_ = k; break;
        case KeyRole::CloseParen: closeParenKey_ = k; break;
        case KeyRole::FunctionPage1: case KeyRole::XPage: pageAToggle_ = k; break;
        case KeyRole::FunctionPage2: case KeyRole::YPage: pageBToggle_ = k; break;
        case KeyRole::None: break;
        }
    }
    logicChanged();

    for (const SelectorDef& sd : layout.selectors) {
        auto selector = std::make_unique<KeySelector>();
        for (const KeyDef& d : sd.items)
            selector->add(makeKey(d));
        switch (sd.id) {
        case SelectorId::Radix: selector->select(settings_.engineeringRadix); radixSelector_ = std::move(selector); break;
        case SelectorId::Angle: selector->select(settings_.angleUnit); angleSelector_ = std::move(selector); break;
        case SelectorId::WordSize: selector->select(settings_.wordSize); wordSizeSelector_ = std::move(selector); break;
        case SelectorId::Model: selector->select(settings_.selectedModel); modelSelector_ = std::move(selector); break;
        }
    }
    // All keys exist by now, so the groups that share positions can be reduced to the ones that
    // belong on screen.
    if (mode_ == Mode::Engineering) {
        applyRadixVisibility();
        showPage(settings_.functionPage);
    } else if (mode_ == Mode::Statistics) {
        showPage(settings_.statisticsPage);
    }
    fullRedraw_ = true;
}

// The key objects stay, and with them the modifiers, the focus and the role pointers.
void Keypad::skinChanged()
{
    loadPictures();
    fullRedraw_ = true;
}

// Rewrites codes through the role pointers, which are null where the layout names no such role.
// Both directions are set explicitly, so going back from RPN restores the ordinary codes.
void Keypad::logicChanged()
{
    if (!isCalculatorMode(mode_))
        return;
    const bool rpn = settings_.logic == Logic::Rpn;
    if (equalsKey_)
        equalsKey_->setCode(rpn ? kRpnEqualsCode : Key::Equals);
    if (clearEntryKey_)
        clearEntryKey_->setCode(rpn ? Key::ClearX : Key::ClearEntry);
    if (mode_ == Mode::Engineering) {
        if (openParenKey_)
            openParenKey_->setCode(rpn ? Key::SwapXY : Key::OpenParen);
        if (closeParenKey_)
            closeParenKey_->setCode(rpn ? Key::RollDown : Key::CloseParen);
    }
    fullRedraw_ = true;
}

void Keypad::showRange(const Range& r, bool on)
{
    // An empty range starts at -1 and the loop ends at once.
    for (int i = r.first; i >= 0 && i <= r.last; ++i)
        keys_[std::size_t(i)]->setVisible(on);
}

void Keypad::showPage(bool pageA)
{
    showRange(pageA_, pageA);
    showRange(pageB_, !pageA);
    fullRedraw_ = true;
}

// Radix index 0 shows the function row and angle items, 1 the hex row and word sizes, and higher
// ones the word sizes with neither row.
void Keypad::applyRadixVisibility()
{
    if (mode_ != Mode::Engineering)
        return;
    const int radix = settings_.engineeringRadix;
    showRange(functionRow_, radix == 0);
    showRange(hexRow_, radix == 1);
    if (angleSelector_)
        angleSelector_->setVisible(radix == 0);
    if (wordSizeSelector_)
        wordSizeSelector_->setVisible(radix != 0);
    fullRedraw_ = true;
}

void Keypad::setShiftState(bool on)
{
    shiftOn_ = on;
    if (shiftKey_)
        shiftKey_->setLook(on);
    for (auto& k : keys_)
        k->setShift(on);
    // The angle items are not in keys_, so the loop above misses them; they are the selector items
    // with a SHIFT code.
    if (angleSelector_)
        angleSelector_->setShift(on);
    fullRedraw_ = true;
}

// No selector is told, since no selector item has a HYP code.
void Keypad::setHypState(bool on)
{
    hypOn_ = on;
    if (hypKey_)
        hypKey_->setLook(on);
    for (auto& k : keys_)
        k->setHyp(on);
    fullRedraw_ = true;
}

void Keypad::playClick()
{
    // Calling an empty std::function would throw, and the constructor's default for click_ is
    // empty.
    if (settings_.keyClick && click_)
        click_();
}

bool Keypad::press(const QPoint& point)
{
    // Keys are tried in list order and the first that answers wins; selectors get their turn when
    // none does.
    current_ = nullptr;
    for (auto& k : keys_) {
        if (k->press(point)) {
            current_ = k.get();
            break;
        }
    }
    // With the flag off, drawCurrent() repaints just the pressed key.
    fullRedraw_ = false;
    selectorHit_ = false;
    if (current_) {
        playClick();
        return true;
    }

    bool pressed = false;
    if (mode_ == Mode::Engineering) {
        if (radixSelector_ && radixSelector_->hitTest(point, &pressed)) {
            // The old radix has to be saved before the next line overwrites it.
            changes_.previousRadix = settings_.engineeringRadix;
            settings_.engineeringRadix = radixSelector_->selectedIndex();
            changes_.radixChanged = true;
            applyRadixVisibility();
            // The !pressed tests below matter because hitTest() clears the flag on entry. Without
            // them, a tap on the radix already chosen would be tried on the other selectors and
            // lose its click.
            selectorHit_ = true;
        } else if (!pressed && angleSelector_ && angleSelector_->hitTest(point, &pressed)) {
            // With SHIFT on, the tap asks for a conversion to the chosen unit and leaves angleUnit
            // as it is. Choosing the third item records conversionTarget 2.
            if (shiftOn_) {
                changes_.conversionTarget = angleSelector_->selectedIndex();
                changes_.convertAngle = true;
            } else {
                settings_.angleUnit = angleSelector_->selectedIndex();
            }
            changes_.angleChanged = true;
            selectorHit_ = true;
        } else if (!pressed && wordSizeSelector_ && wordSizeSelector_->hitTest(point, &pressed)) {
            settings_.wordSize = wordSizeSelector_->selectedIndex();
            changes_.wordSizeChanged = true;
            selectorHit_ = true;
        }
        if (selectorHit_) {
            setShiftState(false);
            setHypState(false);
        }
    } else if (mode_ == Mode::Statistics && modelSelector_ && modelSelector_->hitTest(point, &pressed)) {
        settings_.selectedModel = modelSelector_->selectedIndex();
        selectorHit_ = true;
        // Posted on the press, because release() does nothing more than clear selectorHit_ after a
        // selector tap.
        poster_.post(KeypadKeyMessage, modelSelector_->selectedCode(), 0);
    }
    if (pressed)
        playClick();
    if (selectorHit_)
        fullRedraw_ = true;
    return selectorHit_;
}

bool Keypad::move(const QPoint& point)
{
    if (selectorHit_ || !current_)
        return false;
    return current_->move(point);
}

bool Keypad::release(const QPoint& point)
{
    if (selectorHit_) {
        selectorHit_ = false;
        return false;
    }
    if (!current_)
        return false;
    const bool clicked = current_->release(point);
    if (clicked && mode_ == Mode::Engineering) {
        // SHIFT and HYP toggle themselves and leave each other alone, so both can be on together.
        // A click on any other key switches off whichever is on.
        if (current_ == shiftKey_)
            setShiftState(!shiftOn_);
        else if (shiftOn_ && current_ != hypKey_)
            setShiftState(false);
        if (current_ == hypKey_)
            setHypState(!hypOn_);
        else if (hypOn_ && current_ != shiftKey_)
            setHypState(false);
        // Either toggle flips the page, as the two share one position and one page shows at a
        // time.
        if (current_ == pageAToggle_ || current_ == pageBToggle_) {
            settings_.functionPage = !settings_.functionPage;
            showPage(settings_.functionPage);
        }
    } else if (clicked && mode_ == Mode::Statistics) {
        // The toggle of the visible page leads to the other one: the x page's key shows the y
        // page.
        if (current_ == pageAToggle_) {
            showPage(false);
            settings_.statisticsPage = false;
        } else if (current_ == pageBToggle_) {
            showPage(true);
            settings_.statisticsPage = true;
        }
    }
    if (clicked)
        poster_.post(KeypadKeyMessage, current_->currentCode, 0);
    return clicked;
}

int Keypad::currentCode() const
{
    // current_ is kept after a release, so this still answers for the last key until the next
    // press.
    return current_ ? current_->currentCode : 0;
}

void Keypad::drawAll(QImage& dc)
{
    if (mode_ == Mode::Engineering) {
        // Covers the rows at y 59 and 79, where function keys, hex keys, angle items and word
        // sizes replace one another at different positions. Without it, parts of hidden keys would
        // remain between the new ones.
        painter_.drawBackground(dc, scale_.rect(4, 59, 197, 98));
        for (auto* s : {radixSelector_.get(), angleSelector_.get(), wordSizeSelector_.get()})
            if (s)
                s->draw(dc, sprites_, labels_);
    } else if (mode_ == Mode::Statistics && modelSelector_) {
        modelSelector_->draw(dc, sprites_, labels_);
    }
    for (auto& k : keys_)
        drawKey(*k, dc);
}

void Keypad::drawKey(KeyButton& key, QImage& dc)
{
    key.draw(dc, sprites_, labels_);
    // The mark goes on after the key, or the key's picture would cover it. It sits 3 base pixels
    // inside the drawn edge.
    if (key.focused && key.visible) {
        const int inset = scale_.px(3);
        drawFocusMark(dc, key.drawnRect(sprites_).adjusted(inset, inset, -inset, -inset),
                      painter_.focusMarkColours(), scale_.px(1));
    }
}

// Draws the keys whose focus changes and unites their rectangles. If nothing changes, for instance
// when the key already has the focus, the result is an empty rectangle.
QRect Keypad::setFocusedKey(int code, QImage& dc)
{
    QRect changed;
    for (auto& k : keys_) {
        // Code 0 matches no key and so clears the focus; a hidden key cannot take it.
        const bool focus = code != 0 && k->code1 == code && k->visible;
        if (focus == k->focused)
            continue;
        k->focused = focus;
        drawKey(*k, dc);
        changed |= k->drawnRect(sprites_);
    }
    return changed;
}

int Keypad::focusedKey() const
{
    for (const auto& k : keys_)
        if (k->focused)
            return k->code1;
    return 0;
}

void Keypad::drawCurrent(QImage& dc)
{
    if (fullRedraw_) {
        drawAll(dc);
        fullRedraw_ = false;
    } else if (current_) {
        drawKey(*current_, dc);
    }
}

// The buffer is painted before the copy. A full redraw copies the whole band, a single key just
// its drawn rectangle, which includes the picture's overhang.
void Keypad::drawCurrentAndCopy(QImage& backBuffer, ScreenSink& screen)
{
    if (fullRedraw_) {
        drawAll(backBuffer);
        fullRedraw_ = false;
        screen.copyToScreen(keypadBand());
    } else if (current_) {
        drawKey(*current_, backBuffer);
        screen.copyToScreen(current_->drawnRect(sprites_));
    }
}

QRect Keypad::keypadArea() const
{
    const KeypadLayout& l = keypadLayout(mode_);
    return scale_.rect(l.areaLeft, l.areaTop, l.areaRight, l.areaBottom);
}

QRect Keypad::keypadBand() const
{
    // Starts at the same top as keypadArea(), but from x 0 instead of the layout's left edge.
    const KeypadLayout& l = keypadLayout(mode_);
    return scale_.box(0, l.areaTop, 240, 252);
}

KeyButton* Keypad::keyWithCode(int code) const
{
    for (auto& k : keys_)
        if (k->code1 == code)
            return k.get();
    return nullptr;
}

// Null for a selector that the current mode's layout lacks, such as Model outside statistics.
KeySelector* Keypad::selector(SelectorId id) const
{
    switch (id) {
    case SelectorId::Radix: return radixSelector_.get();
    case SelectorId::Angle: return angleSelector_.get();
    case SelectorId::WordSize: return wordSizeSelector_.get();
    case SelectorId::Model: return modelSelector_.get();
    }
    return nullptr;
}

} // namespace tb
