/*
 * Works out a tip, the total and each person's share from a check amount, and keeps the choice
 * lists whose selected values feed that sum. TipLists passes persons, tax, tip and basis to
 * TipMode through its setters, and each setter recalculates and rewrites the three result texts.
 * The dialog functions check typed text before it enters a list and sort the list after an
 * addition or edit. They do not touch TipMode, so a changed list reaches the results only through
 * applyTo() or a later choice.
 */
#include "modes/TipMode.h"

#include "engine/NumberParser.h"

#include <cmath>

namespace tb {

void TipMode::setInput(std::int32_t fieldIndex, double value)
{
    // Another field returns before recalculate(), so the shown texts stay as they are.
    if (fieldIndex != 0)
        return;
    amount_ = value;
    recalculate();
}

double TipMode::getInput(std::int32_t fieldIndex)
{
    return fieldIndex == 0 ? amount_ : 0;
}

void TipMode::setPersons(double persons)
{
    persons_ = persons;
    recalculate();
}

void TipMode::setTaxPercent(double percent)
{
    // Kept as a divisor for the taxed amount: 8.5 % becomes 1.085.
    taxFactor_ = percent * 0.01 + 1;
    recalculate();
}

void TipMode::setTipPercent(double percent)
{
    tipFraction_ = percent * 0.01;
    recalculate();
}

void TipMode::setBasis(int basis)
{
    basis_ = basis;
    recalculate();
}

void TipMode::recalculate()
{
    error_ = amount_ < 0;
    if (!error_) {
        tip_ = basis_ == BeforeTax ? (amount_ / taxFactor_) * tipFraction_ : tipFraction_ * amount_;
        total_ = tip_ + amount_;
        share_ = total_ / persons_;
    }
    writeResultText();
}

void TipMode::writeResultText()
{
    SharedTexts& t = texts();
    if (error_) {
        put(t.resultText, kErrorText);
        put(t.resultText2, kErrorText);
        put(t.resultText3, kErrorText);
        return;
    }
    put(t.resultText, formatMoneyText(total_));
    put(t.resultText2, formatMoneyText(tip_));
    put(t.resultText3, formatMoneyText(share_));
}

void TipMode::saveState(ByteWriter& out) const
{
    const double values[] = {amount_};
    writeModeRecord(out, kRecordTag, values);
}

// Restores the amount alone; the results and their texts stay old until recalculate() runs,
// directly or through a setter.
void TipMode::loadState(ByteReader& in)
{
    double values[] = {0};
    readModeRecord(in, kRecordTag, values);
    amount_ = values[0];
}

// ---------------------------------------------------------------------------

ChoiceList& TipLists::list(Kind kind)
{
    return kind == Persons ? persons : kind == Tax ? tax : tip;
}

const ChoiceList& TipLists::list(Kind kind) const
{
    return kind == Persons ? persons : kind == Tax ? tax : tip;
}

ChoiceList TipLists::defaultList(Kind kind)
{
    ChoiceList l;
    switch (kind) {
    case Persons: l = {1, 2, 3}; break;
    case Tax: l = {8.5, 7, 5}; break;
    case Tip: l = {5, 7.5, 10, 20}; break;
    }
    // Sorting comes before select(0) so that the smallest value is the chosen one: tax is given as
    // 8.5, 7, 5 and ends with 5 selected.
    l.sort();
    l.select(0);
    return l;
}

void TipLists::setDefaults()
{
    persons = defaultList(Persons);
    tax = defaultList(Tax);
    tip = defaultList(Tip);
    basis = TipMode::BeforeTax;
}

void TipLists::applyTo(TipMode& mode) const
{
    // Each setter recalculates, so the results fit the new choices only after the last of the four
    // calls.
    mode.setPersons(persons.selectedValue());
    mode.setTaxPercent(tax.selectedValue());
    mode.setTipPercent(tip.selectedValue());
    mode.setBasis(basis);
}

bool TipLists::choose(Kind kind, int index, TipMode& mode)
{
    ChoiceList& l = list(kind);
    // Choosing the selected entry again counts as no change and skips the recalculation.
    if (index < 0 || index >= l.count() || index == l.selectedIndex())
        return false;
    l.select(index);
    const double v = l.selectedValue();
    switch (kind) {
    case Persons: mode.setPersons(v); break;
    case Tax: mode.setTaxPercent(v); break;
    case Tip: mode.setTipPercent(v); break;
    }
    return true;
}

bool TipLists::chooseBasis(int index, TipMode& mode)
{
    if (index < 0 || index > 1 || index == basis)
        return false;
    basis = static_cast<std::uint8_t>(index);
    mode.setBasis(index);
    return true;
}

void TipLists::saveState(ByteWriter& out) const
{
    // loadState() reads these parts in the same order, so a change here needs the same change
    // there.
    out.u8(kBlockTag);
    persons.saveState(out);
    tax.saveState(out);
    tip.saveState(out);
    out.u8(basis);
}

void TipLists::loadState(ByteReader& in)
{
    std::uint8_t tag = 0;
    // The tag is peeked at first, so a byte that belongs to something else is still there for the
    // next read.
    if (!in.peek(tag) || tag != kBlockTag) {
        setDefaults();
        return;
    }
    in.u8(tag);
    for (Kind kind : {Persons, Tax, Tip}) {
        ChoiceList& l = list(kind);
        l.clear();
        // An empty list would leave nothing to choose and nothing to compute with.
        if (!l.loadState(in) || l.empty())
            l = defaultList(kind);
    }
    std::uint8_t b = TipMode::BeforeTax;
    if (!in.u8(b) || b > 1)
        b = TipMode::BeforeTax;
    basis = b;
}

// ---------------------------------------------------------------------------

namespace tipdialog {

namespace {

TipListMessage message(int id, MessageKind kind)
{
    return TipListMessage{id, kind};
}

int rangeMessage(TipLists::Kind kind)
{
    switch (kind) {
    case TipLists::Persons: return kMessagePersonsRange;
    case TipLists::Tax: return kMessageTaxRange;
    default: return kMessageTipRange;
    }
}

bool inRange(TipLists::Kind kind, double v)
{
    // A whole number equals its floor, so 2 passes while 2.5 is refused.
    if (kind == TipLists::Persons)
        return v >= 1 && v <= 100 && v == std::floor(v);
    // The parser builds 99.99 as 9999 x 0.1 x 0.1, a hair above 99.99; the
    // bound is meant in cents.
    return v >= 0 && std::round(v * 100) <= 9999;
}

} // namespace

bool editTextAllowed(TipLists::Kind kind, std::u16string_view text, char16_t decimalSeparator)
{
    return decimalEntryAllowed(text, static_cast<std::size_t>(kMaxEditLength), decimalSeparator,
                               kind != TipLists::Persons);
}

TipListMessage checkValue(TipLists::Kind kind, std::u16string_view text, const ChoiceList& list,
                          const NumberSettings& settings, double& value)
{
    NumberParser parser(settings);
    if (!parser.parseDecimal(text) || !inRange(kind, parser.parsedValue()))
        return message(rangeMessage(kind), MessageKind::Error);
    // Written before the duplicate check, so the caller gets the number even with the duplicate
    // message; after a range message value is untouched.
    value = parser.parsedValue();
    if (list.contains(value))
        return message(kMessageDuplicate, MessageKind::Information);
    return {};
}

TipListMessage addValue(TipLists::Kind kind, ChoiceList& list, std::u16string_view text,
                        const NumberSettings& settings)
{
    double v = 0;
    const TipListMessage m = checkValue(kind, text, list, settings, v);
    if (!m.accepted())
        return m;
    if (!list.add(v))
        return message(kMessageListFull, MessageKind::Information);
    list.sort();
    return {};
}

TipListMessage editValue(TipLists::Kind kind, ChoiceList& list, int index,
                         std::u16string_view text, const NumberSettings& settings)
{
    double v = 0;
    const TipListMessage m = checkValue(kind, text, list, settings, v);
    if (!m.accepted())
        return m;
    list.replace(index, v);
    // Sorting can move the new value, so index need not point at it afterwards.
    list.sort();
    return {};
}

TipListMessage deleteQuestion(const ChoiceList& list)
{
    if (list.count() <= 1)
        return message(kMessageListEmpty, MessageKind::Information);
    return message(kMessageConfirmDelete, MessageKind::Question);
}

int removeValue(ChoiceList& list, int index)
{
    if (list.count() <= 1 || index < 0 || index >= list.count())
        return -1;
    list.remove(index);
    // With four entries, removing index 1 returns 1, now the entry that followed it; removing
    // index 3 returns 2, the new last one.
    return index < list.count() ? index : list.count() - 1;
}

} // namespace tipdialog

} // namespace tb
