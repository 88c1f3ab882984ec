/*
 * Keeps an ordered list of named constants together with a derived list of indices to the
 * favourites, and converts the list to and from a tagged block of fixed-size records. Loading
 * reads the stored block, brings untouched outdated entries up to date, and falls back to the
 * built-in block when the stored one cannot be read. The favourites hold positions in the record
 * list, so a change to the list's length, order or flags has to be followed by a rebuild, which
 * also brings the selection back into range. An edit session is a full copy of the records, taken
 * at its start and either dropped or moved back.
 */
#include "modes/ConstantLibrary.h"

#include "engine/ByteStream.h"
#include "engine/NumberParser.h"
#include "resources/Resources.h"

#include <algorithm>

namespace tb {

namespace {

// A zero-terminated, zero-padded UTF-16 field of `capacity` characters.
std::u16string readField(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t capacity)
{
    // The loop stops one short of the capacity, so a field without a terminator still yields at
    // most capacity - 1 characters: 49 for a name, 29 for a value text. The bytes are combined low
    // byte first.
    std::u16string out;
    for (std::size_t i = 0; i + 1 < capacity; ++i) {
        char16_t c = static_cast<char16_t>(bytes[offset + 2 * i] | (bytes[offset + 2 * i + 1] << 8));
        if (c == 0)
            break;
        out += c;
    }
    return out;
}

void writeField(ByteWriter& out, std::u16string_view text, std::size_t capacity)
{
    // Cutting to capacity - 1 leaves room for at least one zero in the loop below. The one-letter
    // text "e" in a 50-character field is followed by 49 zeros, so a field has the same size
    // whatever its text.
    text = text.substr(0, capacity - 1);
    out.utf16(text);
    for (std::size_t i = text.size(); i < capacity; ++i)
        out.u16(0);
}

// Applies the limit of writeField() to texts held in memory, so a record reads back from storage
// as it was before saving.
std::u16string cut(std::u16string_view s, std::size_t capacity) { return std::u16string(s.substr(0, capacity - 1)); }

// Entries of earlier built-in tables, as a stored library still holds them
// when the user has not touched them: their values from before the 2019 SI
// (and a permittivity and permeability that earlier tables had otherwise).
struct SupersededEntry {
    std::u16string_view name;
    std::u16string_view valueText;
    double value;
};
// A name can occur twice here with different values, so a match on the name alone decides nothing.
constexpr SupersededEntry kSuperseded[] = {
    {u"Avogadro number [1/mol], 'NA'", u"6.022045e23", 6.022045e23},
    {u"Boltzmann's constant [J/K], 'K'", u"1.380662e-23", 1.380662e-23},
    {u"Dielectric constant [F/m], 'E0'", u"9e-12", 9e-12},
    {u"Dielectric constant [F/m], 'E0'", u"8.854187817e-12", 8.854187817e-12},
    {u"Elementary electric charge [C], 'e'", u"1.6021892e-19", 1.6021892e-19},
    {u"Gas constant [J/(mol*K)], 'R'", u"8.31441", 8.31441},
    {u"Gravitat. const. [N*m²/kg²], 'G'", u"6.673101010e-11", 6.673101010e-11},
    {u"Ideal gas volume [m³/mol], 'Vm'", u"0.02241383", 0.02241383},
    {u"Magnetic permeability [H/m], 'µ0'", u"0.012566370614", 0.012566370614},
    {u"Magnetic permeability [H/m], 'µ0'", u"1.2566370614e-6", 1.2566370614e-6},
    {u"Mass of atom [kg], 'u'", u"1.6605655e-27", 1.6605655e-27},
    {u"Mass of electron [kg], 'me'", u"9.109534e-31", 9.109534e-31},
    {u"Plank's constant [J*S], 'h'", u"6.626176e-34", 6.626176e-34},
};

bool isSuperseded(const ConstantRecord& r)
{
    // Name, text and value must all match exactly. A record whose text was retyped in another
    // form, or whose name was changed, counts as the user's own.
    for (const SupersededEntry& e : kSuperseded)
        if (r.name == e.name && r.valueText == e.valueText && r.value == e.value)
            return true;
    return false;
}

} // namespace

void ConstantRecord::write(ByteWriter& out) const
{
    // The layout is 100 bytes of name, 60 of value text, 8 of value, 1 flag and 7 of padding, 176
    // in all. read() relies on these offsets, so the order and the capacities cannot change
    // without breaking stored libraries.
    writeField(out, name, kNameCapacity);
    writeField(out, valueText, kValueTextCapacity);
    out.f64(value);
    out.u8(favourite ? 1 : 0);
    for (int i = 0; i < 7; ++i)
        out.u8(0);
}

bool ConstantRecord::read(ByteReader& in)
{
    std::span<const std::uint8_t> bytes;
    // The whole record is claimed at once, so a short one fails before any member is changed.
    if (!in.bytes(kSize, bytes))
        return false;
    name = readField(bytes, 0, kNameCapacity);
    valueText = readField(bytes, 100, kValueTextCapacity);
    // The value starts at 160, behind the two text fields: 50 * 2 + 30 * 2.
    ByteReader tail(bytes, 160);
    tail.f64(value);
    favourite = bytes[168] != 0;
    return true;
}

bool ConstantLibrary::readBlock(ByteReader& in, std::vector<ConstantRecord>& out) const
{
    // Block layout: tag byte, count byte, then the records. A false result puts the reader back
    // where it was, so the caller can look for something else there.
    std::uint8_t tag = 0, count = 0;
    std::size_t start = in.position();
    if (!in.peek(tag) || tag != kBlockTag || in.remaining() < 2) {
        in.setPosition(start);
        return false;
    }
    in.u8(tag);
    in.u8(count);
    out.clear();
    for (int i = 0; i < count; ++i) {
        ConstantRecord r;
        // A block cut short keeps the records that are whole.
        if (!r.read(in))
            break;
        out.push_back(std::move(r));
    }
    // A count of 0 is a valid empty block, but a block that promises records and holds no whole
    // one is a failure. With a count of 3 and 400 bytes of records, two are kept, as they take 352
    // bytes.
    if (count > 0 && out.empty()) {
        in.setPosition(start);
        return false;
    }
    return true;
}

void ConstantLibrary::loadState(ByteReader& in) { loadState(in, res::raw(kResourceId)); }

void ConstantLibrary::loadState(ByteReader& in, std::span<const std::uint8_t> builtIn)
{
    std::vector<ConstantRecord> read;
    if (readBlock(in, read)) {
        // The upgrade works on the local list before it becomes the library, so the favourites are
        // built from the final records.
        upgradeBuiltIns(read, builtIn);
        records_ = std::move(read);
        backup_.reset();
        // This comes before the rebuild, which would otherwise keep the previous selection as far
        // as it fits the new favourites.
        selectedFavourite_ = 0;
        rebuildFavourites();
    } else {
        loadBuiltIn(builtIn);
    }
}

void ConstantLibrary::upgradeBuiltIns(std::vector<ConstantRecord>& records,
                                      std::span<const std::uint8_t> builtIn) const
{
    // Only entries exactly as an earlier table had them: a constant the user
    // added or edited keeps what the user gave it.
    std::vector<ConstantRecord> current;
    ByteReader in(builtIn);
    // Without a readable built-in table the stored records stay as they are.
    if (!readBlock(in, current))
        return;
    for (ConstantRecord& r : records) {
        if (!isSuperseded(r))
            continue;
        for (const ConstantRecord& c : current) {
            // Text and value are replaced together so that they agree, while the favourite flag
            // and the place in the list stay the user's. A name that the current table lacks keeps
            // its old value.
            if (c.name == r.name) {
                r.valueText = c.valueText;
                r.value = c.value;
                break;
            }
        }
    }
}

void ConstantLibrary::loadBuiltIn() { loadBuiltIn(res::raw(kResourceId)); }

void ConstantLibrary::loadBuiltIn(std::span<const std::uint8_t> builtIn)
{
    ByteReader in(builtIn);
    std::vector<ConstantRecord> read;
    // An unreadable built-in block gives an empty library.
    if (!readBlock(in, read))
        read.clear();
    records_ = std::move(read);
    backup_.reset();
    selectedFavourite_ = 0;
    rebuildFavourites();
}

void ConstantLibrary::saveState(ByteWriter& out) const
{
    // The count is stored in one byte, so it is limited to 255, and the same limit bounds the loop
    // to keep count and records in step. Changes of an edit session still open are written too.
    std::size_t n = std::min(records_.size(), kMaxCount);
    out.u8(kBlockTag);
    out.u8(static_cast<std::uint8_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        records_[i].write(out);
}

bool ConstantLibrary::add(std::u16string_view name, std::u16string_view valueText, double value, bool favourite)
{
    if (!canAdd())
        return false;
    // The texts are cut here rather than at saving, so what is listed is also what will be stored.
    records_.push_back({cut(name, ConstantRecord::kNameCapacity), cut(valueText, ConstantRecord::kValueTextCapacity),
                        value, favourite});
    rebuildFavourites();
    return true;
}

bool ConstantLibrary::remove(std::size_t index)
{
    // The library never becomes empty.
    if (records_.size() <= 1 || index >= records_.size())
        return false;
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(index));
    if (selectedFavourite_ >= static_cast<int>(records_.size()))
        selectedFavourite_ = static_cast<int>(records_.size()) - 1;
    // Later records have moved down by one, so the stored indices are stale. With favourites 1, 3
    // and 4, removing record 2 gives 1, 2 and 3.
    rebuildFavourites();
    return true;
}

void ConstantLibrary::replace(std::size_t index, std::u16string_view name, std::u16string_view valueText, double value)
{
    if (index >= records_.size())
        return;
    // Flag and position stay the same, so the favourites' indices remain valid without a rebuild.
    ConstantRecord& r = records_[index];
    r.name = cut(name, ConstantRecord::kNameCapacity);
    r.valueText = cut(valueText, ConstantRecord::kValueTextCapacity);
    r.value = value;
}

void ConstantLibrary::setFavourite(std::size_t index, bool favourite)
{
    if (index >= records_.size())
        return;
    records_[index].favourite = favourite;
    rebuildFavourites();
}

void ConstantLibrary::toggleFavourite(std::size_t index)
{
    if (index < records_.size())
        setFavourite(index, !records_[index].favourite);
}

void ConstantLibrary::rebuildFavourites()
{
    favourites_.clear();
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].favourite)
            favourites_.push_back(i);
    // The selection is a position among the favourites, not a record index. When the last of three
    // was selected and one is lost, position 2 becomes 1.
    selectFavourite(selectedFavourite_);
}

void ConstantLibrary::selectFavourite(int i)
{
    // The inner max keeps the upper bound at 0 when there are no favourites, since std::clamp
    // requires a lower bound no greater than the upper one.
    selectedFavourite_ = std::clamp(i, 0, std::max(favouriteCount() - 1, 0));
}

std::optional<double> ConstantLibrary::selectedValue() const
{
    // This test must come first: with no favourites the upper bound below would be -1.
    if (favourites_.empty())
        return std::nullopt;
    int i = std::clamp(selectedFavourite_, 0, favouriteCount() - 1);
    return records_[favourites_[i]].value;
}

// Calling this again during a session replaces the snapshot, and a later cancel then returns to
// the newer state.
void ConstantLibrary::beginEdit() { backup_ = records_; }

void ConstantLibrary::commitEdit()
{
    backup_.reset();
    rebuildFavourites();
}

void ConstantLibrary::cancelEdit()
{
    if (!backup_)
        return;
    records_ = std::move(*backup_);
    // Moving from the records does not empty the optional. Without the reset editing() would still
    // report an open session.
    backup_.reset();
    selectedFavourite_ = 0;
    rebuildFavourites();
}

ConstantLibrary::EntryCheck ConstantLibrary::checkEntry(std::u16string_view name, std::u16string_view valueText,
                                                        std::u16string_view originalName,
                                                        std::u16string_view originalValueText, double originalValue,
                                                        const NumberSettings& settings)
{
    if (name.empty())
        return {40039, 0, 0, false};
    if (valueText.empty())
        return {40040, 1, 0, false};
    // With the text unchanged the original value is passed through unparsed, so renaming a
    // constant cannot alter its number. Texts are compared as typed: "1.0" changed to "1.00"
    // counts as a change and is parsed.
    EntryCheck result{0, -1, originalValue, name != originalName || valueText != originalValueText};
    if (valueText != originalValueText) {
        NumberParser parser(settings.decimalSeparator, settings.groupSeparator);
        if (!parser.parseDecimal(valueText))
            return {40152, 1, 0, false};
        result.value = parser.parsedValue();
    }
    return result;
}

int ConstantLibrary::removeMessage() const { return records_.size() <= 1 ? 40037 : 40038; }

std::vector<std::string> ConstantLibrary::listLines() const
{
    std::vector<std::string> out;
    for (const ConstantRecord& r : records_)
        out.push_back(res::toUtf8(r.name) + "\t" + res::toUtf8(r.valueText));
    return out;
}

} // namespace tb
