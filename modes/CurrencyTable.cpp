/*
 * Keeps currency records in one sorted vector, loaded from a state file or a built-in table, and
 * gives the cross rate of two selected ones. The visible list holds ascending indices into that
 * vector, so a change of order, membership or visibility must end in rebuildVisibleList. The
 * selection is held as position, index and id: ids survive a re-sort, and the other two are found
 * again from them. Between beginEdit and commitEdit or cancelEdit the selection may refer to a
 * hidden or removed record.
 */
#include "modes/CurrencyTable.h"

#include "engine/ShortestText.h"
#include "engine/FileIo.h"
#include "engine/ByteStream.h"
#include "engine/DisplayNumber.h"
#include "engine/NumberParser.h"
#include "resources/Resources.h"

#include <algorithm>
#include <charconv>

namespace tb {

namespace {

// Tag 1 + count 2 + from 2 + to 2 + sort key 4 + direction 4 = 15 bytes.
constexpr std::size_t kHeaderSize = 15;
constexpr std::size_t kMaxRecords = 0xFFFF;

// The length byte counts bytes, not characters: 6 means three UTF-16 units, low byte first. An odd
// last byte is dropped.
bool readText(ByteReader& in, std::u16string& out, std::size_t limit)
{
    std::uint8_t len = 0;
    std::span<const std::uint8_t> bytes;
    if (!in.u8(len) || !in.bytes(len, bytes))
        return false;
    out.clear();
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        out += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    // Cut only after the whole text is consumed, so the reader stands at the next field even when
    // the text was too long.
    if (out.size() > limit)
        out.resize(limit);
    return true;
}

void writeText(ByteWriter& out, std::u16string_view text)
{
    out.u8(static_cast<std::uint8_t>(text.size() * 2));
    out.utf16(text);
}

std::u16string cut(std::u16string_view s, std::size_t n) { return std::u16string(s.substr(0, n)); }

} // namespace

// The id and rateText are not stored. The longest record takes 1 + 6 + 1 + 76 + 8 + 1 = 93 bytes.
void CurrencyRecord::write(ByteWriter& out) const
{
    writeText(out, std::u16string_view(symbol).substr(0, kSymbolLength));
    writeText(out, std::u16string_view(name).substr(0, kNameLength));
    out.f64(rate);
    out.u8(visible ? 1 : 0);
}

// On failure some fields may already be overwritten, so callers discard the record. After success
// rateText stays empty until formatRateTexts or a new rate fills it.
bool CurrencyRecord::read(ByteReader& in)
{
    std::uint8_t flag = 0;
    if (!readText(in, symbol, kSymbolLength) || !readText(in, name, kNameLength) || !in.f64(rate) || !in.u8(flag))
        return false;
    visible = flag != 0;
    rateText.clear();
    return true;
}

CurrencyTable::CurrencyTable(std::string statePath) : statePath_(std::move(statePath)) {}

void CurrencyTable::create() { create(res::raw(kResourceId)); }

// destroy leaves stateLoad_ as it is, so a LeftAlone result outlives the fall back to the built-in
// table and keeps save from writing over that file.
void CurrencyTable::create(std::span<const std::uint8_t> builtIn)
{
    destroy();
    stateLoad_ = StateFileLoad::Missing;
    if (!statePath_.empty()) {
        stateLoad_ = loadStateFile(statePath_, kFileBufferSize,
                                   [this](std::span<const std::uint8_t> bytes) { return applyFileBytes(bytes); });
        if (stateLoad_ == StateFileLoad::Read)
            return;
    }
    loadBuiltIn(builtIn);
}

void CurrencyTable::destroy()
{
    records_.clear();
    visibleList_.clear();
    nextId_ = 0;
    sortKey_ = BySymbol;
    sortDirection_ = 0;
    fromPosition_ = toPosition_ = fromIndex_ = toIndex_ = 0;
    fromId_ = toId_ = 0;
    backup_.reset();
}

// Sorting must come before the visible list, whose entries are indices into the sorted records.
// The first two visible currencies become from and to; with a single one both are the same.
void CurrencyTable::loadBuiltIn(std::span<const std::uint8_t> builtIn)
{
    destroy();
    ByteReader in(builtIn);
    while (!in.atEnd() && records_.size() < kMaxRecords) {
        CurrencyRecord r;
        if (!r.read(in))
            break;
        r.id = nextId_++;
        records_.push_back(std::move(r));
    }
    sort();
    rebuildVisibleList();
    fromPosition_ = 0;
    toPosition_ = visibleCount() > 1 ? 1 : 0;
    if (visibleCount() > 0) {
        fromIndex_ = visibleList_[fromPosition_];
        toIndex_ = visibleList_[toPosition_];
        fromId_ = records_[fromIndex_].id;
        toId_ = records_[toIndex_].id;
    }
}

// Records are read into a local vector first, and destroy runs only once at least one is whole, so
// a refused file leaves the table as it was. They are not sorted again: the stored from and to are
// indices into the file's order.
bool CurrencyTable::applyFileBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHeaderSize || bytes[0] != kFileTag)
        return false;
    ByteReader in(bytes, 1);
    std::uint16_t count = 0, from = 0, to = 0;
    std::int32_t key = 0, direction = 0;
    in.u16(count);
    in.u16(from);
    in.u16(to);
    in.i32(key);
    in.i32(direction);
    // A file cut short keeps the records that are whole.
    std::vector<CurrencyRecord> read;
    for (std::uint16_t i = 0; i < count; ++i) {
        CurrencyRecord r;
        if (!r.read(in))
            break;
        r.id = i;
        read.push_back(std::move(r));
    }
    if (read.empty())
        return false;
    destroy();
    records_ = std::move(read);
    nextId_ = static_cast<std::uint16_t>(records_.size());
    sortKey_ = key >= BySymbol && key <= ByRate ? key : BySymbol;
    sortDirection_ = direction == 1 ? 1 : 0;
    rebuildVisibleList();
    placeSelection(from, to);
    return true;
}

std::vector<std::uint8_t> CurrencyTable::fileBytes() const
{
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    out.u8(kFileTag);
    out.u16(0); // count, filled in below
    out.u16(static_cast<std::uint16_t>(fromIndex_));
    out.u16(static_cast<std::uint16_t>(toIndex_));
    out.i32(sortKey_);
    out.i32(sortDirection_);
    // The file is read with one read of a fixed buffer: records that would
    // not fit in it are not written.
    std::uint16_t written = 0;
    for (const CurrencyRecord& r : records_) {
        std::size_t before = bytes.size();
        r.write(out);
        // At 93 bytes for the longest record at least 5376 fit: 15 + 5376 * 93 = 499983. The first
        // one that goes over is taken back whole and ends the list.
        if (bytes.size() > kFileBufferSize) {
            bytes.resize(before);
            break;
        }
        ++written;
    }
    // Low byte first: 300 records give 0x2C, 0x01.
    bytes[1] = static_cast<std::uint8_t>(written & 0xFF);
    bytes[2] = static_cast<std::uint8_t>(written >> 8);
    return bytes;
}

// An empty table is not saved, so calling this after destroy cannot replace the user's file with
// nothing.
void CurrencyTable::save() const
{
    if (statePath_.empty() || records_.empty() || readOnly_ || stateLoad_ == StateFileLoad::LeftAlone)
        return;
    writeFileAtomically(statePath_, fileBytes());
}

// Needs visibleList_ ascending. With {0, 2, 5}, index 3 gives position 2 (record 5), and index 9
// is limited from 3 to 2. An empty list gives -1, which placeSelection rules out beforehand.
int CurrencyTable::positionFor(int index) const
{
    // Position of a record in the visible list; for a hidden or missing record
    // the first visible one after it, else the last.
    auto it = std::lower_bound(visibleList_.begin(), visibleList_.end(), index);
    int p = static_cast<int>(it - visibleList_.begin());
    return std::min(p, visibleCount() - 1);
}

void CurrencyTable::placeSelection(int storedFromIndex, int storedToIndex)
{
    if (visibleCount() == 0) {
        fromPosition_ = toPosition_ = fromIndex_ = toIndex_ = 0;
        fromId_ = toId_ = 0;
        return;
    }
    fromPosition_ = positionFor(storedFromIndex);
    toPosition_ = positionFor(storedToIndex);
    fromIndex_ = visibleList_[fromPosition_];
    toIndex_ = visibleList_[toPosition_];
    fromId_ = records_[fromIndex_].id;
    toId_ = records_[toIndex_].id;
}

// Pushing indices in rising order keeps the list sorted, which the binary searches in positionFor,
// followSelection and replaceById rely on.
void CurrencyTable::rebuildVisibleList()
{
    visibleList_.clear();
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].visible)
            visibleList_.push_back(static_cast<int>(i));
    followSelection();
}

void CurrencyTable::followSelection()
{
    // After records moved, the selection stays on the same currencies. A
    // selected record that is hidden or gone keeps its old position until the
    // edit is committed.
    auto follow = [this](int& position, int& index, std::uint16_t id) {
        int found = indexOfId(id);
        if (found < 0)
            return;
        // The index follows even a hidden record, so rate() keeps using it while other currencies
        // are visible. The id is never changed here, which lets cancelEdit find a removed currency
        // again.
        index = found;
        auto it = std::lower_bound(visibleList_.begin(), visibleList_.end(), found);
        if (it != visibleList_.end() && *it == found)
            position = static_cast<int>(it - visibleList_.begin());
    };
    follow(fromPosition_, fromIndex_, fromId_);
    follow(toPosition_, toIndex_, toId_);
}

// Rates are units per dollar, so to / from converts directly: from 0.8 to 7.2 gives 9. The index
// checks matter during an edit, when removing a selected last record leaves its index past the
// end.
double CurrencyTable::rate() const
{
    int n = static_cast<int>(records_.size());
    if (visibleCount() == 0 || fromIndex_ < 0 || toIndex_ < 0 || fromIndex_ >= n || toIndex_ >= n)
        return 0;
    return records_[toIndex_].rate / records_[fromIndex_].rate;
}

int CurrencyTable::fromPosition() const { return visibleCount() == 0 ? 0 : fromPosition_; }
int CurrencyTable::toPosition() const { return visibleCount() == 0 ? 0 : toPosition_; }

void CurrencyTable::setFrom(int position)
{
    if (visibleCount() == 0)
        return;
    fromPosition_ = std::clamp(position, 0, visibleCount() - 1);
    fromIndex_ = visibleList_[fromPosition_];
    fromId_ = records_[fromIndex_].id;
}

void CurrencyTable::setTo(int position)
{
    if (visibleCount() == 0)
        return;
    toPosition_ = std::clamp(position, 0, visibleCount() - 1);
    toIndex_ = visibleList_[toPosition_];
    toId_ = records_[toIndex_].id;
}

// All three pairs must change together, or followSelection would undo the swap by id at the next
// rebuild.
void CurrencyTable::swap()
{
    std::swap(fromPosition_, toPosition_);
    std::swap(fromIndex_, toIndex_);
    std::swap(fromId_, toId_);
}

std::vector<std::u16string> CurrencyTable::listTexts() const
{
    if (visibleCount() == 0)
        return {u"{" + std::u16string(res::text(kEmptyListTextId)) + u"}"};
    std::vector<std::u16string> out;
    for (int i : visibleList_)
        out.push_back(u"(" + records_[i].symbol + u") " + records_[i].name);
    return out;
}

int CurrencyTable::findVisiblePosition(std::u16string_view symbol) const
{
    for (int p = 0; p < visibleCount(); ++p)
        if (records_[visibleList_[p]].symbol == symbol)
            return p;
    return -1;
}

int CurrencyTable::indexOfId(std::uint16_t id) const
{
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Direction 0 is ascending for symbol and name but highest first for rate. By rate it also swaps
// equal values, so [7a, 1, 7b] comes out as [7b, 7a, 1]. Such a comparison is not a strict
// ordering and must not be given to std::sort; the fixed number of passes here ends whatever it
// returns.
void CurrencyTable::sort()
{
    const std::size_t n = records_.size();
    auto outOfOrder = [this](const CurrencyRecord& a, const CurrencyRecord& b) {
        if (sortKey_ == ByRate)
            return sortDirection_ == 0 ? !(a.rate > b.rate) : a.rate > b.rate;
        int c = sortKey_ == ByName ? a.name.compare(b.name) : a.symbol.compare(b.symbol);
        return sortDirection_ == 0 ? c > 0 : c < 0;
    };
    for (std::size_t i = n; i-- > 1;)
        for (std::size_t j = 0; j < i; ++j)
            if (outOfOrder(records_[j], records_[j + 1]))
                std::swap(records_[j], records_[j + 1]);
}

// Choosing the current key again flips the direction; another key starts at direction 0. The id is
// taken first because sorting moves the record. An unknown key changes nothing and returns a valid
// selectedIndex as it came.
int CurrencyTable::sortBy(int key, int selectedIndex)
{
    int n = static_cast<int>(records_.size());
    bool selected = selectedIndex >= 0 && selectedIndex < n;
    std::uint16_t id = selected ? records_[selectedIndex].id : 0;
    if (key >= BySymbol && key <= ByRate) {
        if (key == sortKey_) {
            sortDirection_ = sortDirection_ == 0 ? 1 : 0;
        } else {
            sortKey_ = key;
            sortDirection_ = 0;
        }
        sort();
        rebuildVisibleList();
    }
    return selected ? indexOfId(id) : -1;
}

int CurrencyTable::add(std::u16string_view symbol, std::u16string_view name, double rate, std::u16string_view rateText)
{
    if (records_.size() >= kMaxRecords)
        return -1;
    CurrencyRecord r;
    r.id = nextId_++;
    r.symbol = cut(symbol, CurrencyRecord::kSymbolLength);
    r.name = cut(name, CurrencyRecord::kNameLength);
    r.rate = rate;
    r.rateText = cut(rateText, CurrencyRecord::kRateTextCapacity - 1);
    r.visible = true;
    std::uint16_t id = r.id;
    records_.push_back(std::move(r));
    sort();
    rebuildVisibleList();
    return indexOfId(id);
}

int CurrencyTable::edit(int index, std::u16string_view symbol, std::u16string_view name, double rate,
                        std::u16string_view rateText)
{
    if (index < 0 || index >= static_cast<int>(records_.size()))
        return -1;
    CurrencyRecord& r = records_[index];
    r.symbol = cut(symbol, CurrencyRecord::kSymbolLength);
    r.name = cut(name, CurrencyRecord::kNameLength);
    r.rate = rate;
    r.rateText = cut(rateText, CurrencyRecord::kRateTextCapacity - 1);
    // Copied before sort, which swaps contents: afterwards r may refer to another currency.
    std::uint16_t id = r.id;
    sort();
    rebuildVisibleList();
    return indexOfId(id);
}

bool CurrencyTable::remove(int index)
{
    // The table never becomes empty.
    if (records_.size() <= 1 || index < 0 || index >= static_cast<int>(records_.size()))
        return false;
    records_.erase(records_.begin() + index);
    rebuildVisibleList();
    return true;
}

void CurrencyTable::setVisible(int index, bool visible)
{
    if (index < 0 || index >= static_cast<int>(records_.size()))
        return;
    records_[index].visible = visible;
    rebuildVisibleList();
}

void CurrencyTable::setAllVisible(bool visible)
{
    for (CurrencyRecord& r : records_)
        r.visible = visible;
    rebuildVisibleList();
}

bool CurrencyTable::allVisible() const
{
    return std::all_of(records_.begin(), records_.end(), [](const CurrencyRecord& r) { return r.visible; });
}

// Text that does not parse changes nothing. There is no re-sort, so a table sorted by rate keeps
// the row in place until the next sort.
bool CurrencyTable::setRateFromText(int visiblePosition, std::u16string_view text, const NumberSettings& settings)
{
    if (visiblePosition < 0 || visiblePosition >= visibleCount())
        return false;
    NumberParser parser(settings);
    if (!parser.parseDecimal(text))
        return false;
    CurrencyRecord& r = records_[visibleList_[visiblePosition]];
    r.rate = parser.parsedValue();
    r.rateText = cut(text, CurrencyRecord::kRateTextCapacity - 1);
    return true;
}

bool CurrencyTable::rateTextAllowed(std::u16string_view text, char16_t decimalSeparator)
{
    return decimalEntryAllowed(text, kEntryRateLimit, decimalSeparator, true);
}

std::u16string CurrencyTable::rateTextFor(double rate, const NumberSettings& settings)
{
    NumberSettings plain = settings;
    plain.grouping = false;
    DisplayNumber n(plain);
    n.setDouble(rate);
    return cut(n.formatResult(), CurrencyRecord::kRateTextCapacity - 1);
}

void CurrencyTable::formatRateTexts(const NumberSettings& settings)
{
    for (CurrencyRecord& r : records_)
        r.rateText = rateTextFor(r.rate, settings);
}

// The scan does not stop at the first hit, so two records of one symbol both count in updated. A
// record added here takes part in the scan for later rates. Sorting can wait until the end, as the
// scan does not depend on order.
RatesApplied CurrencyTable::applyRates(std::span<const CurrencyRate> rates, bool addUnknown,
                                       const NumberSettings& settings)
{
    RatesApplied out;
    for (const CurrencyRate& rate : rates) {
        const std::u16string symbol = cut(rate.symbol, CurrencyRecord::kSymbolLength);
        bool known = false;
        for (CurrencyRecord& r : records_) {
            if (r.symbol != symbol)
                continue;
            known = true;
            r.rate = rate.rate;
            r.rateText = rateTextFor(rate.rate, settings);
            ++out.updated;
        }
        if (known)
            continue;
        if (!addUnknown || records_.size() >= kMaxRecords) {
            ++out.notAdded;
            continue;
        }
        CurrencyRecord r;
        r.id = nextId_++;
        r.symbol = symbol;
        r.name = builtInName(symbol);
        if (r.name.empty())
            r.name = symbol;
        r.rate = rate.rate;
        r.rateText = rateTextFor(rate.rate, settings);
        records_.push_back(std::move(r));
        ++out.added;
    }
    sort();
    rebuildVisibleList();
    return out;
}

// Cuts symbols as applyRates does, so both agree on what is unknown. A symbol repeated in rates is
// listed each time.
std::vector<std::u16string> CurrencyTable::unknownSymbols(std::span<const CurrencyRate> rates) const
{
    std::vector<std::u16string> out;
    for (const CurrencyRate& rate : rates) {
        const std::u16string symbol = cut(rate.symbol, CurrencyRecord::kSymbolLength);
        const bool known = std::any_of(records_.begin(), records_.end(),
                                       [&](const CurrencyRecord& r) { return r.symbol == symbol; });
        if (!known)
            out.push_back(symbol);
    }
    return out;
}

// Scans the resource on each call rather than records_, where a name may have been edited or the
// currency removed.
std::u16string CurrencyTable::builtInName(std::u16string_view symbol)
{
    ByteReader in(res::raw(kResourceId));
    CurrencyRecord r;
    while (!in.atEnd() && r.read(in))
        if (r.symbol == symbol)
            return r.name;
    return {};
}

// The selection and nextId_ are not in the backup: the selection is found again by id, and ids
// handed out in a cancelled edit are not taken back.
void CurrencyTable::beginEdit() { backup_ = Backup{records_, sortKey_, sortDirection_}; }

// The visible list must be current and not empty, or the clamp below would get an upper bound of
// -1, under its lower one; commitEdit sees to both. A removed currency at position 4 of a list now
// 3 long gives position 2.
void CurrencyTable::replaceById(int& position, int& index, std::uint16_t& id) const
{
    int found = indexOfId(id);
    if (found >= 0 && records_[found].visible) {
        index = found;
        position = static_cast<int>(std::lower_bound(visibleList_.begin(), visibleList_.end(), found) -
                                    visibleList_.begin());
        return;
    }
    // Gone or hidden: the currency now at the same list position, or the last.
    position = std::clamp(position, 0, visibleCount() - 1);
    index = visibleList_[position];
    id = records_[index].id;
}

void CurrencyTable::commitEdit()
{
    backup_.reset();
    rebuildVisibleList();
    if (visibleCount() == 0) {
        fromPosition_ = toPosition_ = fromIndex_ = toIndex_ = 0;
        fromId_ = toId_ = 0;
        return;
    }
    replaceById(fromPosition_, fromIndex_, fromId_);
    replaceById(toPosition_, toIndex_, toId_);
}

// Without a backup nothing happens. No sort is needed, since the records return in the order they
// had.
void CurrencyTable::cancelEdit()
{
    if (!backup_)
        return;
    records_ = std::move(backup_->records);
    sortKey_ = backup_->sortKey;
    sortDirection_ = backup_->sortDirection;
    backup_.reset();
    rebuildVisibleList();
}

// The first failing test decides the message and the field to focus; the rate is parsed last and
// returned only on success.
CurrencyTable::EntryCheck CurrencyTable::checkEntry(std::u16string_view symbol, std::u16string_view name,
                                                    std::u16string_view rateText, const NumberSettings& settings)
{
    if (symbol.empty())
        return {40043, 0, 0};
    if (name.empty())
        return {40044, 1, 0};
    if (rateText.empty())
        return {40045, 2, 0};
    NumberParser parser(settings);
    if (!parser.parseDecimal(rateText))
        return {40046, 2, 0};
    return {0, -1, parser.parsedValue()};
}

int CurrencyTable::removeMessage() const
{
    return records_.size() <= 1 ? kMessageListEmpty : kMessageConfirmDelete;
}

// Only the first "%s" is replaced, and the 2 is its length. An index outside the records leaves
// the placeholder in the text.
std::u16string CurrencyTable::removeQuestion(int index) const
{
    std::u16string text(res::text(kMessageConfirmDelete));
    if (index < 0 || index >= static_cast<int>(records_.size()))
        return text;
    auto at = text.find(u"%s");
    if (at != std::u16string::npos)
        text.replace(at, 2, records_[index].name);
    return text;
}

std::vector<std::string> CurrencyTable::listLines() const
{
    std::vector<std::string> out;
    for (const CurrencyRecord& r : records_)
        out.push_back(res::toUtf8(r.symbol) + "\t" + res::toUtf8(r.name) + "\t" + shortestText(r.rate));
    return out;
}

} // namespace tb
