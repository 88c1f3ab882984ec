#pragma once
// The library of named constants with the user's favourites (the constants
// picker offers the favourites). Stored in "set.dat" as a block of 176-byte
// records; the built-in library is raw resource 231 in the same format.
#include "engine/NumberSettings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class ByteReader;
class ByteWriter;

struct ConstantRecord {
    static constexpr std::size_t kSize = 176;
    static constexpr std::size_t kNameCapacity = 50;      // characters, terminator included
    static constexpr std::size_t kValueTextCapacity = 30;

    std::u16string name;      // at most 49 characters
    std::u16string valueText; // at most 29 characters, as typed
    double value = 0;
    bool favourite = false;

    void write(ByteWriter& out) const;
    bool read(ByteReader& in);
};

class ConstantLibrary {
public:
    static constexpr int kResourceId = 231;
    static constexpr std::uint8_t kBlockTag = 0xFA;
    static constexpr std::size_t kMaxCount = 255;
    // Limits of the entry dialog's edits.
    static constexpr std::size_t kEntryNameLimit = 45;
    static constexpr std::size_t kEntryValueLimit = 20;

    // The library block at the reader's position; when the tag is not there
    // (or the block is cut short) the built-in library (or `builtIn`) is taken
    // and the position is left unchanged. The picker selection starts at 0.
    // Entries still as an earlier built-in table had them take the current
    // built-in value; added and edited entries are kept as they are.
    void loadState(ByteReader& in);
    void loadState(ByteReader& in, std::span<const std::uint8_t> builtIn);
    // The built-in library (also when "set.dat" is missing).
    void loadBuiltIn();
    void loadBuiltIn(std::span<const std::uint8_t> builtIn);
    void saveState(ByteWriter& out) const;

    // Appends a record; false when the library is full (255 records).
    bool add(std::u16string_view name, std::u16string_view valueText, double value, bool favourite);
    bool canAdd() const { return records_.size() < kMaxCount; }
    bool remove(std::size_t index);
    void replace(std::size_t index, std::u16string_view name, std::u16string_view valueText, double value);
    void setFavourite(std::size_t index, bool favourite); // rebuilds the favourites
    void toggleFavourite(std::size_t index);

    void rebuildFavourites();
    void selectFavourite(int i);
    int selectedFavourite() const { return selectedFavourite_; }
    // Value of the selected favourite; nothing when there are no favourites.
    std::optional<double> selectedValue() const;

    void beginEdit();
    void commitEdit();
    void cancelEdit();
    bool editing() const { return backup_.has_value(); }

    // Checks of the entry dialog on OK, in order: empty name 40039, empty value
    // 40040, a changed value text that does not parse 40152. Message 0 means
    // accepted: `value` is the parsed value (or `originalValue` when the text is
    // unchanged) and `changed` says whether name or value text changed.
    struct EntryCheck {
        int message = 0;
        int field = -1; // 0 name, 1 value
        double value = 0;
        bool changed = false;
    };
    static EntryCheck checkEntry(std::u16string_view name, std::u16string_view valueText,
                                 std::u16string_view originalName, std::u16string_view originalValueText,
                                 double originalValue, const NumberSettings& settings);
    // Delete: 40037 (information) with a single record, else 40038 (question).
    int removeMessage() const;

    // Listing lines (UTF-8) "name<TAB>value text" in library order.
    std::vector<std::string> listLines() const;

    const std::vector<ConstantRecord>& records() const { return records_; }
    std::size_t count() const { return records_.size(); }
    // Indices into records() of the favourites, in library order.
    const std::vector<std::size_t>& favourites() const { return favourites_; }
    int favouriteCount() const { return static_cast<int>(favourites_.size()); }

private:
    bool readBlock(ByteReader& in, std::vector<ConstantRecord>& out) const;
    void upgradeBuiltIns(std::vector<ConstantRecord>& records, std::span<const std::uint8_t> builtIn) const;

    std::vector<ConstantRecord> records_;
    std::vector<std::size_t> favourites_;
    int selectedFavourite_ = 0;
    std::optional<std::vector<ConstantRecord>> backup_;
};

} // namespace tb
