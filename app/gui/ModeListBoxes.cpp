/*
 * Creates, draws and operates the drop-down lists of the modes that have them. build() makes one
 * DropDownList per row of layoutOf() and gives each a callback to fill(), which reads entries and
 * selection from the AppState. A user's pick travels from the list to onChosen; applyChoice() is
 * the step that writes a choice into the state and refills the lists that depend on it. Drawing
 * goes into an image the caller passes, and several methods return the rectangle that changed.
 * Lists are looked up by id, and queries answer a neutral value when the current mode lacks the
 * list.
 */
#include "app/gui/ModeListBoxes.h"

#include <algorithm>

#include <QListWidget>

#include "app/core/AppState.h"
#include "engine/Mode.h"
#include "platform/QtText.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"

namespace tb {

namespace {


void append(QStringList& out, const std::vector<std::u16string>& texts)
{
    for (const auto& t : texts)
        out << toQString(t);
}

// One list's id, position and widths. The open width may exceed the closed one: the unit
// converter's To list is 121 wide closed and 181 open.
struct Layout {
    int id, x, y, closedWidth, openWidth;
};

std::vector<Layout> layoutOf(Mode mode)
{
    using namespace listid;
    switch (mode) {
    case Mode::Units: return {{Category, 55, 47, 181, 181}, {From, 55, 71, 181, 181}, {To, 55, 95, 121, 181}};
    case Mode::Currency: return {{From, 51, 43, 185, 185}, {To, 51, 67, 126, 185}};
    case Mode::Tip:
        return {{Persons, 51, 71, 65, 65}, {Tax, 51, 98, 65, 65}, {Tip, 165, 71, 65, 65}, {Basis, 165, 98, 65, 65}};
    default: return {};
    }
}

} // namespace

ModeListBoxes::ModeListBoxes(QWidget* window, const DisplayScale& scale, const UiTexts& texts)
    : QObject(window), window_(window), scale_(scale), texts_(texts),
      fieldBox_(ImageSheet::fromAsset(res::assetid::kFieldBox, res::assetid::kFieldBox2x, scale)),
      arrows_(DropDownArrows::load(scale)), font_(createUiFont(12, 400, 0, false, scale.scaleShift))
{
}

ModeListBoxes::~ModeListBoxes() { clear(); }

void ModeListBoxes::clear()
{
    lists_.clear();
    // Simple has no lists, so applyChoice() changes nothing until the next build().
    mode_ = Mode::Simple;
}

// The lists keep a reference to `state` in their fill callback, so it must outlive them. Building
// again destroys the earlier lists, and pointers to them go stale.
void ModeListBoxes::build(Mode mode, AppState& state)
{
    clear();
    // Set before the lists are made, because fill() chooses its source by mode_.
    mode_ = mode;
    for (const Layout& g : layoutOf(mode)) {
        const int id = g.id;
        auto list = std::make_unique<DropDownList>(
            g.x, g.y, g.closedWidth, g.openWidth, window_, id, fieldBox_, arrows_, scale_,
            [this, id, &state](QStringList& entries) { return fill(id, entries, state); });
        list->listBox()->setObjectName(QStringLiteral("list%1").arg(id));
        list->listBox()->setFont(font_);
        // This pointer stays valid after the move below: the list object lives on the heap, and
        // only its owner changes.
        DropDownList* raw = list.get();
        list->onChosen = [this, raw](int listId) {
            // When onSelect() returns false the pick ends here: the focus is left alone and the
            // owner is not told.
            if (!raw->onSelect(listId))
                return;
            window_->setFocus();
            if (onChosen)
                onChosen(listId, raw->selected());
        };
        list->onDismissed = [this](int listId) {
            window_->setFocus();
            if (onDismissed)
                onDismissed(listId);
        };
        lists_.push_back(std::move(list));
    }
}

int ModeListBoxes::fill(int id, QStringList& entries, AppState& state) const
{
    using namespace listid;
    int selected = 0;
    if (mode_ == Mode::Units && state.unitDatabase()) {
        const UnitDatabase& db = *state.unitDatabase();
        if (id == Category) {
            append(entries, db.categoryListTexts());
            selected = db.currentCategoryPosition();
        } else {
            append(entries, db.unitListTexts());
            selected = id == From ? db.fromAndTo().first : db.fromAndTo().second;
        }
    } else if (mode_ == Mode::Currency && state.currencyTable()) {
        const CurrencyTable& table = *state.currencyTable();
        append(entries, table.listTexts());
        selected = id == From ? table.fromPosition() : table.toPosition();
    } else if (mode_ == Mode::Tip) {
        TipLists& tip = state.tipLists();
        if (id == Basis) {
            entries << texts_.qtext(40147) << texts_.qtext(40148);
            selected = tip.basis;
        } else {
            const ChoiceList& l = tip.list(id == Persons ? TipLists::Persons : id == Tax ? TipLists::Tax : TipLists::Tip);
            for (int i = 0; i < l.count(); ++i)
                entries << toQString(l.text(i));
            selected = l.selectedIndex();
        }
    }
    // Keeps the position inside the entries: with 5 entries, 7 becomes 4 and -1 becomes 0. For an
    // empty list the upper bound is max(0, -1) = 0, so the bounds never cross.
    return std::clamp(selected, 0, std::max(0, int(entries.size()) - 1));
}

void ModeListBoxes::refill(int id, AppState&)
{
    // The list fetches its entries through the callback from build(), which holds its own
    // reference to the state.
    if (DropDownList* l = find(id))
        l->refill();
}

void ModeListBoxes::refillAll(AppState&)
{
    for (auto& l : lists_)
        l->refill();
}

bool ModeListBoxes::applyChoice(int id, int index, AppState& state)
{
    switch (mode_) {
    case Mode::Units: {
        bool changed = false;
        if (id == listid::Category && state.chooseCategory(index)) {
            // Both lists show the units of the current category, so a new category makes both
            // stale. They are refilled before placeConversion(), which runs once for whichever of
            // the three lists changed something.
            refill(listid::From, state);
            refill(listid::To, state);
            changed = true;
        } else if (id == listid::From) {
            changed = state.chooseUnitFrom(index);
        } else if (id == listid::To) {
            changed = state.chooseUnitTo(index);
        }
        if (changed)
            state.placeConversion();
        return changed;
    }
    // Currency mode has just two lists, so an id other than From means To.
    case Mode::Currency: return id == listid::From ? state.chooseCurrencyFrom(index) : state.chooseCurrencyTo(index);
    case Mode::Tip: {
        TipLists& tip = state.tipLists();
        switch (id) {
        case listid::Persons: return tip.choose(TipLists::Persons, index, state.tipMode());
        case listid::Tax: return tip.choose(TipLists::Tax, index, state.tipMode());
        case listid::Tip: return tip.choose(TipLists::Tip, index, state.tipMode());
        case listid::Basis: return tip.chooseBasis(index, state.tipMode());
        default: return false;
        }
    }
    default: return false;
    }
}

void ModeListBoxes::followFromAndTo(AppState& state)
{
    if (mode_ == Mode::Units && state.unitDatabase()) {
        const auto [from, to] = state.unitDatabase()->fromAndTo();
        setSelected(listid::From, from);
        setSelected(listid::To, to);
    } else if (mode_ == Mode::Currency && state.currencyTable()) {
        setSelected(listid::From, state.currencyTable()->fromPosition());
        setSelected(listid::To, state.currencyTable()->toPosition());
    }
}

// A linear search is enough, as a mode has at most four lists. The pointer is valid until the next
// clear() or build().
DropDownList* ModeListBoxes::find(int id) const
{
    for (const auto& l : lists_)
        if (l->listId() == id)
            return l.get();
    return nullptr;
}

void ModeListBoxes::drawList(const DropDownList& list, QImage& dc) const
{
    list.draw(dc, font_, Qt::black, focusMarkColours ? focusMarkColours() : FocusMarkColours{});
}

void ModeListBoxes::draw(int id, QImage& dc) const
{
    if (const DropDownList* l = find(id))
        drawList(*l, dc);
}

QRect ModeListBoxes::redraw(int id, QImage& dc) const
{
    const DropDownList* l = find(id);
    if (!l)
        return {};
    drawList(*l, dc);
    return l->boxRect() | l->listBox()->geometry();
}

QRect ModeListBoxes::redrawFromAndTo(QImage& dc) const
{
    draw(listid::From, dc);
    draw(listid::To, dc);
    return boxRect(listid::From) | boxRect(listid::To);
}

void ModeListBoxes::drawAll(QImage& dc) const
{
    for (const auto& l : lists_)
        drawList(*l, dc);
}

int ModeListBoxes::focusedList() const
{
    for (const auto& l : lists_)
        if (l->isFocused())
            return l->listId();
    return 0;
}

QRect ModeListBoxes::setFocusedList(int id, QImage& dc)
{
    QRect changed;
    for (auto& l : lists_) {
        // No list has id 0, so passing 0 takes the mark from whichever list has it.
        const bool focus = l->listId() == id;
        // Moving the focus from From to To redraws just those two boxes, and the answer spans
        // both.
        if (focus == l->isFocused())
            continue;
        l->setFocused(focus);
        drawList(*l, dc);
        changed |= l->boxRect();
    }
    return changed;
}

int ModeListBoxes::openFocused()
{
    for (auto& l : lists_) {
        // A focused list that is already open is passed over, and the answer is then 0.
        if (l->isFocused() && !l->isOpen()) {
            l->open();
            return l->listId();
        }
    }
    return 0;
}

std::vector<int> ModeListBoxes::readingOrder() const
{
    std::vector<const DropDownList*> order;
    for (const auto& l : lists_)
        order.push_back(l.get());
    // Boxes count as one row only when their tops are equal. The tip lists are built as Persons,
    // Tax, Tip, Basis at y 71, 98, 71, 98, and come out as Persons, Tip, Tax, Basis.
    std::stable_sort(order.begin(), order.end(), [](const DropDownList* a, const DropDownList* b) {
        return a->boxRect().top() != b->boxRect().top() ? a->boxRect().top() < b->boxRect().top()
                                                        : a->boxRect().left() < b->boxRect().left();
    });
    std::vector<int> out;
    for (const DropDownList* l : order)
        out.push_back(l->listId());
    return out;
}

QRect ModeListBoxes::boxRect(int id) const
{
    const DropDownList* l = find(id);
    return l ? l->boxRect() : QRect();
}

QRect ModeListBoxes::textRect(int id) const
{
    const DropDownList* l = find(id);
    return l ? l->textRect() : QRect();
}

int ModeListBoxes::openAt(const QPoint& p)
{
    for (auto& l : lists_)
        if (l->openAt(p))
            return l->listId();
    return 0;
}

int ModeListBoxes::closeOpen()
{
    // Stops at the first open list, which relies on at most one being open at a time.
    for (auto& l : lists_) {
        if (l->isOpen()) {
            l->close();
            window_->setFocus();
            return l->listId();
        }
    }
    return 0;
}

int ModeListBoxes::openList() const
{
    for (const auto& l : lists_)
        if (l->isOpen())
            return l->listId();
    return 0;
}

int ModeListBoxes::selected(int id) const
{
    const DropDownList* l = find(id);
    // -1 means that there is no such list; the position fill() answers is never below 0.
    return l ? l->selected() : -1;
}

void ModeListBoxes::setSelected(int id, int index)
{
    if (DropDownList* l = find(id))
        l->setSelected(index);
}

QString ModeListBoxes::text(int id) const
{
    const DropDownList* l = find(id);
    return l ? l->text() : QString();
}

QStringList ModeListBoxes::entries(int id) const
{
    const DropDownList* l = find(id);
    return l ? l->entries() : QStringList();
}

QListWidget* ModeListBoxes::listWidget(int id) const
{
    const DropDownList* l = find(id);
    return l ? l->listBox() : nullptr;
}

// The ids come in building order, which is that of layoutOf(); readingOrder() sorts them by place
// instead.
std::vector<int> ModeListBoxes::ids() const
{
    std::vector<int> out;
    for (const auto& l : lists_)
        out.push_back(l->listId());
    return out;
}

} // namespace tb
