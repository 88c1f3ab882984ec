/*
 * Reads the table of unit categories, keeps the user's selections and visibility flags, and stores
 * both in a state file. create() reads the table, sets defaults, lays the saved state over them
 * and then settles the current category. A selection is held twice: as an index into the table,
 * which is what gets saved, and as a position among the visible entries, which is what the lists
 * use. placeUnits() and placeCategory() bring the two into line and must run after visibility
 * changes. Flag edits wait in pendingFlags until applyPending() makes them count.
 */
#include "modes/UnitDatabase.h"

#include "engine/ShortestText.h"
#include "engine/FileIo.h"
#include "engine/ByteStream.h"
#include "resources/Resources.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tb {

namespace {

std::u16string emptyListText()
{
    return u"{" + std::u16string(res::text(UnitDatabase::kEmptyListTextId)) + u"}";
}

// The first position whose index is at least `wanted`, or the last one, so a
// selection whose item went away moves down the table (or to the end).
int placeIn(const std::vector<std::int32_t>& visible, std::int32_t wanted)
{
    // The search needs ascending indices. With {0, 2, 5} visible, a wanted 3 gives position 2
    // (index 5), and a wanted 6 also gives 2, the last. An empty list would give -1, so callers
    // test for that first.
    auto it = std::lower_bound(visible.begin(), visible.end(), wanted);
    if (it == visible.end())
        return static_cast<int>(visible.size()) - 1;
    return static_cast<int>(it - visible.begin());
}

} // namespace

UnitDatabase::UnitDatabase(std::string statePath) : statePath_(std::move(statePath)) {}

// Builds the text of a decimal number and parses it: mantissa 254 and exponent -4 become "254e-4",
// which is 0.0254.
double UnitDatabase::recordValue(std::int64_t mantissa, std::int16_t exponent)
{
    // Read as the decimal it is, so that 1e-3 is the double nearest 0.001
    // rather than 1 multiplied by 0.1 three times.
    char buf[48];
    auto end = std::to_chars(buf, buf + sizeof buf, mantissa).ptr;
    std::string text(buf, end);
    text += 'e';
    text += std::to_string(exponent);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars leaves v unchanged when out of range, so the limit is chosen here: 0 for a
    // negative exponent, else infinity with the mantissa's sign.
    if (r.ec == std::errc::result_out_of_range)
        return exponent < 0 ? 0.0 : (mantissa < 0 ? -HUGE_VAL : HUGE_VAL);
    return r.ec == std::errc() ? v : 0.0;
}

// The headers come first, one after another, and each gives the offset of its category's block. A
// block holds the names of its units and then their factors, each a 64-bit mantissa with a 16-bit
// exponent. A category that cannot be read in full is dropped together with those after it, while
// earlier ones stay. False when no category was read.
bool UnitDatabase::readTable(std::span<const std::uint8_t> table)
{
    categories_.clear();
    ByteReader in(table);
    std::uint8_t count = 0;
    if (!in.u8(count))
        return false;
    struct Header {
        std::u16string name;
        std::uint16_t units, offset, base;
    };
    std::vector<Header> headers;
    for (int i = 0; i < count; ++i) {
        Header h;
        std::uint8_t len = 0;
        // The name's length is stored in bytes, and a UTF-16 unit takes two, hence the half.
        if (!in.u8(len) || !in.utf16(len / 2, h.name) || !in.u16(h.units) || !in.u16(h.offset) || !in.u16(h.base))
            break; // a cut header ends the table; what was read stays
        headers.push_back(std::move(h));
    }
    for (const Header& h : headers) {
        UnitCategory c;
        c.name = h.name;
        c.baseUnit = h.base;
        ByteReader block(table, h.offset);
        // A reader that does not stand at the requested offset cannot read this block, so the
        // table ends here.
        if (block.position() != h.offset)
            break;
        bool ok = true;
        c.units.resize(h.units);
        for (UnitEntry& u : c.units) {
            std::uint8_t len = 0;
            if (!block.u8(len) || !block.utf16(len / 2, u.name)) {
                ok = false;
                break;
            }
        }
        c.factors.resize(h.units);
        for (std::size_t k = 0; ok && k < h.units; ++k) {
            std::uint64_t m = 0;
            std::uint16_t e = 0;
            if (!block.u64(m) || !block.u16(e)) {
                ok = false;
                break;
            }
            c.factors[k] = recordValue(static_cast<std::int64_t>(m), static_cast<std::int16_t>(e));
        }
        if (!ok)
            break;
        categories_.push_back(std::move(c));
    }
    return !categories_.empty();
}

void UnitDatabase::create() { create(res::raw(kResourceId)); }

// Defaults are set before the state file is read, so a missing or refused file leaves a complete
// state behind. toUnit 1 is only a wish: in a category with one unit placeUnits() turns it into 0.
void UnitDatabase::create(std::span<const std::uint8_t> table)
{
    destroy();
    readTable(table);
    currentCategory_ = 0;
    for (UnitCategory& c : categories_) {
        for (UnitEntry& u : c.units)
            u.visible = true;
        c.fromUnit = 0;
        c.toUnit = 1;
        placeUnits(c);
    }
    stateLoad_ = StateFileLoad::Missing;
    if (!statePath_.empty() && !categories_.empty())
        stateLoad_ = loadStateFile(statePath_, kStateReadLimit,
                                   [this](std::span<const std::uint8_t> bytes) {
                                       // Bytes after the state are not looked at.
                                       return applyStateBytes(bytes.first(std::min(bytes.size(), stateSize())));
                                   });
    // Has to follow the load, which can change both the flags and the current category, and
    // precede save(), which writes the settled category.
    placeCategory();
    // A missing or damaged file is replaced by the present state; after other load results nothing
    // is written here.
    if (stateLoad_ == StateFileLoad::Missing || stateLoad_ == StateFileLoad::Damaged)
        save();
}

// An index of -1 and a count of 0 make current() return null until the next create().
void UnitDatabase::destroy()
{
    categories_.clear();
    visibleCategories_.clear();
    visibleCategoryCount_ = 0;
    currentCategory_ = -1;
    currentCategoryPosition_ = -1;
}

std::size_t UnitDatabase::stateSize() const
{
    // One byte for the current category, then for each category two 16-bit selections and one flag
    // byte per unit. Categories of 5 and 10 units give 1 + 9 + 14 = 24. stateBytes() and
    // applyStateBytes() must keep to this layout.
    std::size_t n = 1;
    for (const UnitCategory& c : categories_)
        n += 4 + c.units.size();
    return n;
}

std::vector<std::uint8_t> UnitDatabase::stateBytes() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(stateSize());
    ByteWriter out(bytes);
    // No category shown (a table without units) keeps the first one's index, so
    // that the file reads back as it was written.
    out.u8(static_cast<std::uint8_t>(currentCategory_ >= 0 ? currentCategory_ & 0xFF : 0));
    for (const UnitCategory& c : categories_) {
        out.u16(static_cast<std::uint16_t>(c.fromUnit));
        out.u16(static_cast<std::uint16_t>(c.toUnit));
        for (const UnitEntry& u : c.units)
            out.u8(u.visible ? 1 : 0);
    }
    return bytes;
}

bool UnitDatabase::applyStateBytes(std::span<const std::uint8_t> bytes)
{
    // The size is checked before anything changes, so a refused state leaves the current one
    // intact. It also means the reads below have enough bytes, which is why their results are not
    // tested.
    if (categories_.empty() || bytes.size() != stateSize())
        return false;
    ByteReader in(bytes);
    std::uint8_t category = 0;
    in.u8(category);
    // Indices outside the table come from a damaged file: that selection
    // falls back to its default.
    currentCategory_ = category < categories_.size() ? category : 0;
    for (UnitCategory& c : categories_) {
        std::uint16_t from = 0, to = 0;
        in.u16(from);
        in.u16(to);
        c.fromUnit = from < c.units.size() ? from : 0;
        c.toUnit = to < c.units.size() ? to : 1;
        for (UnitEntry& u : c.units) {
            std::uint8_t flag = 0;
            in.u8(flag);
            // Any flag byte other than 1 hides the unit.
            u.visible = flag == 1;
        }
        placeUnits(c);
    }
    return true;
}

void UnitDatabase::save() const
{
    if (statePath_.empty() || categories_.empty() || readOnly_ || stateLoad_ == StateFileLoad::LeftAlone)
        return;
    writeFileAtomically(statePath_, stateBytes());
}

// Rebuilds the visible list in table order, which placeIn() relies on, and moves hidden selections
// to a visible unit: with unit 1 hidden and unit 2 visible, a fromUnit of 1 becomes 2.
void UnitDatabase::placeUnits(UnitCategory& c)
{
    c.visibleUnits.clear();
    for (std::size_t i = 0; i < c.units.size(); ++i)
        if (c.units[i].visible)
            c.visibleUnits.push_back(static_cast<std::int32_t>(i));
    // fromUnit and toUnit are kept here, so the old choice can return once units are shown again.
    if (c.visibleUnits.empty()) {
        c.fromPosition = c.toPosition = 0;
        return;
    }
    c.fromPosition = placeIn(c.visibleUnits, c.fromUnit);
    c.fromUnit = c.visibleUnits[c.fromPosition];
    c.toPosition = placeIn(c.visibleUnits, c.toUnit);
    c.toUnit = c.visibleUnits[c.toPosition];
}

void UnitDatabase::placeCategory()
{
    // The vector keeps one slot per category and the unused ones at the end hold -1, so only the
    // first visibleCategoryCount_ slots may be used as indices. Four categories with the second
    // one hidden give {0, 2, 3, -1} and a count of 3.
    visibleCategories_.assign(categories_.size(), -1);
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < categories_.size(); ++i)
        if (categories_[i].visibleCount() > 0)
            ids.push_back(static_cast<std::int32_t>(i));
    std::copy(ids.begin(), ids.end(), visibleCategories_.begin());
    visibleCategoryCount_ = static_cast<std::int32_t>(ids.size());
    if (ids.empty()) {
        currentCategory_ = currentCategoryPosition_ = -1;
        return;
    }
    // After a time with no category visible the wanted index is -1, which lands on the first
    // visible one.
    currentCategoryPosition_ = placeIn(ids, currentCategory_);
    currentCategory_ = ids[currentCategoryPosition_];
}

UnitCategory* UnitDatabase::current()
{
    if (visibleCategoryCount_ <= 0 || currentCategory_ < 0 || currentCategory_ >= static_cast<int>(categories_.size()))
        return nullptr;
    return &categories_[currentCategory_];
}

const UnitCategory* UnitDatabase::currentCategoryData() const
{
    return const_cast<UnitDatabase*>(this)->current();
}

bool UnitDatabase::isTemperatureCategory() const
{
    const UnitCategory* c = currentCategoryData();
    // The category is known by its name in the table, so the name there and kTemperatureName must
    // change together.
    return c && c->name == kTemperatureName;
}

// Takes positions in the visible lists, not table indices. The result is the number to multiply a
// value by: factors of 0.0254 and 0.01 give 2.54. A position out of range or a divisor of 0 gives
// 0.
double UnitDatabase::factor(int categoryPosition, int fromPosition, int toPosition) const
{
    if (categoryPosition < 0 || categoryPosition >= visibleCategoryCount_)
        return 0;
    const UnitCategory& c = categories_[visibleCategories_[categoryPosition]];
    if (fromPosition < 0 || toPosition < 0 || fromPosition >= c.visibleCount() || toPosition >= c.visibleCount())
        return 0;
    double divisor = c.factorOf(c.visibleUnits[toPosition]);
    if (divisor == 0)
        return 0;
    return c.factorOf(c.visibleUnits[fromPosition]) / divisor;
}

int UnitDatabase::unitIndexAt(int position) const
{
    const UnitCategory* c = currentCategoryData();
    // 0 is also a real table index, so the caller cannot tell from it that nothing is visible.
    if (!c || c->visibleCount() == 0)
        return 0;
    position = std::clamp(position, 0, c->visibleCount() - 1);
    return c->visibleUnits[position];
}

void UnitDatabase::selectCategory(int position)
{
    // clamp needs an upper bound that is not below the lower one, so an empty list has to return
    // first.
    if (visibleCategoryCount_ <= 0)
        return;
    currentCategoryPosition_ = std::clamp(position, 0, visibleCategoryCount_ - 1);
    currentCategory_ = visibleCategories_[currentCategoryPosition_];
}

std::pair<int, int> UnitDatabase::fromAndTo() const
{
    const UnitCategory* c = currentCategoryData();
    if (!c)
        return {0, 0};
    return {c->fromPosition, c->toPosition};
}

void UnitDatabase::setFrom(int position)
{
    UnitCategory* c = current();
    if (!c || c->visibleCount() == 0)
        return;
    // Position and table index change together; the new choice is not written to the file until
    // save() runs.
    c->fromPosition = std::clamp(position, 0, c->visibleCount() - 1);
    c->fromUnit = c->visibleUnits[c->fromPosition];
}

void UnitDatabase::setTo(int position)
{
    UnitCategory* c = current();
    if (!c || c->visibleCount() == 0)
        return;
    c->toPosition = std::clamp(position, 0, c->visibleCount() - 1);
    c->toUnit = c->visibleUnits[c->toPosition];
}

std::vector<std::u16string> UnitDatabase::categoryListTexts() const
{
    // The list gets one placeholder row instead of staying empty; selectCategory() ignores a
    // choice of it because no category is visible.
    if (visibleCategoryCount_ <= 0)
        return {emptyListText()};
    std::vector<std::u16string> out;
    out.reserve(std::size_t(visibleCategoryCount_));
    for (int i = 0; i < visibleCategoryCount_; ++i)
        out.push_back(categories_[visibleCategories_[i]].name);
    return out;
}

std::vector<std::u16string> UnitDatabase::unitListTexts() const
{
    const UnitCategory* c = currentCategoryData();
    if (!c || c->visibleCount() == 0)
        return {emptyListText()};
    std::vector<std::u16string> out;
    for (std::int32_t i : c->visibleUnits)
        out.push_back(c->units[i].name);
    return out;
}

// Gives a position that selectCategory() accepts, or -1 when no visible category has exactly this
// name.
int UnitDatabase::findCategoryPosition(std::u16string_view name) const
{
    for (int i = 0; i < visibleCategoryCount_; ++i)
        if (categories_[visibleCategories_[i]].name == name)
            return i;
    return -1;
}

int UnitDatabase::findUnitPosition(std::u16string_view name) const
{
    const UnitCategory* c = currentCategoryData();
    if (!c)
        return -1;
    for (int i = 0; i < c->visibleCount(); ++i)
        if (c->units[c->visibleUnits[i]].name == name)
            return i;
    return -1;
}

// The index here is the category's place in the table, hidden ones included. Pending flags replace
// the current ones in the copy, so an editor opened again shows the changes not yet applied.
std::vector<UnitEntry> UnitDatabase::copyUnits(int category) const
{
    if (category < 0 || category >= static_cast<int>(categories_.size()))
        return {};
    const UnitCategory& c = categories_[category];
    std::vector<UnitEntry> out = c.units;
    if (c.pendingFlags)
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i].visible = (*c.pendingFlags)[i];
    return out;
}

void UnitDatabase::setPending(int category, std::vector<bool> flags)
{
    if (category < 0 || category >= static_cast<int>(categories_.size()))
        return;
    UnitCategory& c = categories_[category];
    // A short list keeps the current flags of the units it does not cover.
    for (std::size_t i = flags.size(); i < c.units.size(); ++i)
        flags.push_back(c.pendingFlags ? (*c.pendingFlags)[i] : c.units[i].visible);
    // Cuts a list that is too long; copyUnits() and applyPending() index the flags by unit and
    // need exactly this size.
    flags.resize(c.units.size());
    c.pendingFlags = std::move(flags);
}

bool UnitDatabase::applyPending()
{
    bool any = false;
    for (UnitCategory& c : categories_) {
        if (!c.pendingFlags)
            continue;
        for (std::size_t i = 0; i < c.units.size(); ++i)
            c.units[i].visible = (*c.pendingFlags)[i];
        c.pendingFlags.reset();
        placeUnits(c);
        any = true;
    }
    // Runs after the loop because a category can appear or vanish with its units. This and save()
    // happen even with nothing pending, so a changed selection is stored too.
    placeCategory();
    save();
    return any;
}

void UnitDatabase::discardPending()
{
    for (UnitCategory& c : categories_)
        c.pendingFlags.reset();
}

bool UnitDatabase::hasPending() const
{
    return std::any_of(categories_.begin(), categories_.end(),
                       [](const UnitCategory& c) { return c.pendingFlags.has_value(); });
}

std::vector<std::string> UnitDatabase::categoryLines() const
{
    std::vector<std::string> out;
    for (const UnitCategory& c : categories_)
        out.push_back(res::toUtf8(c.name));
    return out;
}

// Lists hidden units too, each with its factor relative to the base unit: 0.0254 with a base of
// 0.01 is shown as 2.54. A base index outside the table or a base factor of 0 counts as 1, which
// leaves the factors as stored.
std::vector<std::string> UnitDatabase::unitLines(int category) const
{
    if (category < 0 || category >= static_cast<int>(categories_.size()))
        return {};
    const UnitCategory& c = categories_[category];
    double base = c.baseUnit < c.factors.size() ? c.factors[c.baseUnit] : 1.0;
    if (base == 0)
        base = 1.0;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < c.units.size(); ++i)
        out.push_back(res::toUtf8(c.units[i].name) + "\t" + shortestText(c.factors[i] / base));
    return out;
}

} // namespace tb
