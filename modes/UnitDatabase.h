#pragma once
// The unit converter's tables: the categories and units of the built-in table
// (raw resource 165) with their factors, the user's visible units per category
// and the selected category and from/to units, kept in "units_set.dat".
// The database exists only while the unit converter is the current mode.
#include <cstddef>

#include "engine/FileIo.h"
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb {

struct UnitEntry {
    std::u16string name;
    bool visible = true;
};

struct UnitCategory {
    std::u16string name;
    std::uint16_t baseUnit = 0;      // index of the unit whose factor is 1 (informative)
    std::vector<UnitEntry> units;    // table order; a unit's index is its place here
    std::vector<double> factors;     // one per unit, the unit's size in base units
    std::int32_t fromUnit = 0, toUnit = 1;
    std::int32_t fromPosition = 0, toPosition = 0; // places in visibleUnits
    std::vector<std::int32_t> visibleUnits;        // indices of the visible units, in order
    std::optional<std::vector<bool>> pendingFlags;  // Add/remove units dialog, not yet applied

    std::uint16_t unitCount() const { return static_cast<std::uint16_t>(units.size()); }
    std::int32_t visibleCount() const { return static_cast<std::int32_t>(visibleUnits.size()); }
    double factorOf(std::size_t unit) const { return factors[unit]; }
};

class UnitDatabase {
public:
    static constexpr int kResourceId = 165;
    static constexpr std::size_t kStateFileSize = 1722; // for the built-in table
    static constexpr const char* kStateFileName = "units_set.dat";
    // Far above any table's state; a larger file is left alone.
    static constexpr std::size_t kStateReadLimit = 1u << 20;
    static constexpr int kEmptyListTextId = 40071;
    static constexpr std::u16string_view kTemperatureName = u"Temperature";

    // `statePath` is the full path of "units_set.dat"; an empty path means
    // nothing is read or written (the defaults are used).
    explicit UnitDatabase(std::string statePath = {});

    // Builds the database from the built-in table (or `table`) and the state
    // file; a missing or damaged state file gives the defaults and is rewritten
    // (a damaged one kept first as "units_set.dat.damaged"); one that is there
    // but cannot be read gives the defaults and is never written.
    void create();
    void create(std::span<const std::uint8_t> table);
    // Writes the state file; failures are silent. Nothing is written while the
    // table is empty, so a missing table never clobbers the user's choices.
    void save() const;
    void destroy();
    // How the state file was read by the last create.
    StateFileLoad stateLoad() const { return stateLoad_; }
    // The state file is read but never written (a run that may not save).
    void setReadOnly() { readOnly_ = true; }

    // A factor record (mantissa x 10^exponent) as the nearest double.
    static double recordValue(std::int64_t mantissa, std::int16_t exponent);

    // The state file image: 1 + sum(4 + unit count) bytes.
    std::size_t stateSize() const;
    std::vector<std::uint8_t> stateBytes() const;
    // Takes a state image of exactly stateSize() bytes; false (nothing changed) otherwise.
    bool applyStateBytes(std::span<const std::uint8_t> bytes);

    bool isTemperatureCategory() const;
    // to-unit amount per from-unit amount for a visible category and two
    // visible-unit positions; 0 when anything is out of range or the divisor is 0.
    double factor(int categoryPosition, int fromPosition, int toPosition) const;
    // Unit index at a (clamped) visible position of the current category; 0 with none.
    int unitIndexAt(int position) const;
    void selectCategory(int position);
    std::pair<int, int> fromAndTo() const;
    void setFrom(int position);
    void setTo(int position);

    // Texts of the category list and the from/to lists: the visible names, or
    // the single text "{空的}" when no category is visible. The selection to
    // show is currentCategoryPosition() or fromAndTo().
    std::vector<std::u16string> categoryListTexts() const;
    std::vector<std::u16string> unitListTexts() const;

    // Positions by displayed name (-1 when not shown): a visible category, a
    // visible unit of the current category.
    int findCategoryPosition(std::u16string_view name) const;
    int findUnitPosition(std::u16string_view name) const;

    // Add/remove units dialog. copyUnits gives the pending flags where present.
    std::vector<UnitEntry> copyUnits(int category) const;
    void setPending(int category, std::vector<bool> flags);
    // Applies every category's pending flags and saves; true when there were any.
    bool applyPending();
    void discardPending();
    bool hasPending() const;

    // Listing lines (UTF-8): category names; "name<TAB>factor" of one category
    // (by id), the factor relative to the base unit in shortest round-trip form.
    std::vector<std::string> categoryLines() const;
    std::vector<std::string> unitLines(int category) const;

    const std::vector<UnitCategory>& categories() const { return categories_; }
    std::size_t categoryCount() const { return categories_.size(); }
    const UnitCategory* currentCategoryData() const;
    std::int32_t currentCategory() const { return currentCategory_; }
    std::int32_t currentCategoryPosition() const { return currentCategoryPosition_; }
    const std::vector<std::int32_t>& visibleCategories() const { return visibleCategories_; }
    std::int32_t visibleCategoryCount() const { return visibleCategoryCount_; }
    const std::string& statePath() const { return statePath_; }

private:
    bool readTable(std::span<const std::uint8_t> table);
    static void placeUnits(UnitCategory& c);
    void placeCategory();
    UnitCategory* current();

    std::string statePath_;
    StateFileLoad stateLoad_ = StateFileLoad::Missing;
    bool readOnly_ = false;
    std::vector<UnitCategory> categories_;
    std::int32_t currentCategory_ = -1;
    std::int32_t currentCategoryPosition_ = -1;
    std::vector<std::int32_t> visibleCategories_; // categoryCount entries, -1 past the visible ones
    std::int32_t visibleCategoryCount_ = 0;
};

} // namespace tb
