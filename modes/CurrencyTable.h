#pragma once
// The currency converter's table: currencies with their rates against the US
// dollar, from the built-in table (raw resource 230) or the user's
// "currency.dat", with the sort order, the visible list and the from/to
// selection. It exists only while the currency converter is the current mode.
#include "engine/FileIo.h"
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

struct CurrencyRecord {
    static constexpr std::size_t kSymbolLength = 3;
    static constexpr std::size_t kNameLength = 38;
    static constexpr std::size_t kRateTextCapacity = 50; // terminator included

    std::uint16_t id = 0;
    std::u16string symbol;   // at most 3 characters
    std::u16string name;     // at most 38 characters
    double rate = 0;         // units per US dollar
    std::u16string rateText; // as shown and edited in the table
    bool visible = true;

    // The record format of resource 230 and "currency.dat". read() fails
    // (nothing consumed that matters) when the bytes run out.
    void write(ByteWriter& out) const;
    bool read(ByteReader& in);
};

// A rate read from a file: units of the currency per one US dollar.
struct CurrencyRate {
    std::u16string symbol;
    double rate = 0;
};

// What giving a file's rates to the table did.
struct RatesApplied {
    std::size_t updated = 0; // records that took a new rate
    std::size_t added = 0;   // records added for symbols the table did not have
    std::size_t notAdded = 0; // symbols the table did not have, left out
};

class CurrencyTable {
public:
    static constexpr int kResourceId = 230;
    static constexpr const char* kStateFileName = "currency.dat";
    static constexpr std::size_t kFileBufferSize = 500000;
    static constexpr std::uint8_t kFileTag = 'M';
    static constexpr int kEmptyListTextId = 40071;
    static constexpr int kMessageListEmpty = 40037;      // "列表不能为空!"
    static constexpr int kMessageConfirmDelete = 40107;  // the name's "%s"

    enum SortKey : std::int32_t { BySymbol = 0, ByName = 1, ByRate = 2 };

    // Limits of the entry dialog's edits.
    static constexpr std::size_t kEntrySymbolLimit = 3;
    static constexpr std::size_t kEntryNameLimit = 30;
    static constexpr std::size_t kEntryRateLimit = 15;

    // `statePath` is the full path of "currency.dat"; empty: never read or written.
    explicit CurrencyTable(std::string statePath = {});

    // Reads "currency.dat"; when it is missing or not ours, the built-in table
    // (or `builtIn`) sorted by symbol.
    void create();
    void create(std::span<const std::uint8_t> builtIn);
    void save() const; // failures are silent
    void destroy();
    // How "currency.dat" was read by the last create: one that is there but
    // cannot be read is never written; a damaged one is kept as "currency.dat.damaged".
    StateFileLoad stateLoad() const { return stateLoad_; }
    // The file is read but never written (a run that may not save).
    void setReadOnly() { readOnly_ = true; }

    // The file image and its reader (false: not a table file, nothing changed).
    std::vector<std::uint8_t> fileBytes() const;
    bool applyFileBytes(std::span<const std::uint8_t> bytes);

    // rate(to) / rate(from); 0 when no currency is visible.
    double rate() const;
    int fromPosition() const;
    int toPosition() const;
    int fromIndex() const { return fromIndex_; }
    int toIndex() const { return toIndex_; }
    std::uint16_t fromId() const { return fromId_; }
    std::uint16_t toId() const { return toId_; }
    void setFrom(int position);
    void setTo(int position);
    void swap();

    // "(SYM) Name" for every visible record, or the single "{空的}" text.
    std::vector<std::u16string> listTexts() const;
    // Visible position of a symbol (-1 when not shown).
    int findVisiblePosition(std::u16string_view symbol) const;
    // Records index of an id (-1 when gone).
    int indexOfId(std::uint16_t id) const;

    // Edit operations (indices into records()). add and edit re-sort and
    // return the record's new index; sortBy returns the new index of the
    // record at `selectedIndex` (-1 when that is not a record).
    // `rateText` is the text typed for the rate (kept for the table's display).
    int add(std::u16string_view symbol, std::u16string_view name, double rate, std::u16string_view rateText = {});
    int edit(int index, std::u16string_view symbol, std::u16string_view name, double rate,
             std::u16string_view rateText = {});
    bool remove(int index);
    int sortBy(int key, int selectedIndex = -1);
    void sort();
    void setVisible(int index, bool visible);
    void setAllVisible(bool visible);
    bool allVisible() const;
    // Gives an edit's text to the record at a visible position: when it
    // parses, the rate becomes its value and rateText the text.
    bool setRateFromText(int visiblePosition, std::u16string_view text, const NumberSettings& settings);
    // Every rateText from its rate (display format in force, no grouping).
    void formatRateTexts(const NumberSettings& settings);
    static std::u16string rateTextFor(double rate, const NumberSettings& settings);

    // Rates from a file: every record of a symbol takes its rate (and the rate
    // text the table shows); a symbol no record has is added when `addUnknown`,
    // named as the built-in table names it, else by its symbol. One re-sort at the end.
    RatesApplied applyRates(std::span<const CurrencyRate> rates, bool addUnknown, const NumberSettings& settings);
    // The symbols of `rates` that no record has, in their order.
    std::vector<std::u16string> unknownSymbols(std::span<const CurrencyRate> rates) const;
    // The name the built-in table gives a symbol; empty when it has none.
    static std::u16string builtInName(std::u16string_view symbol);
    void rebuildVisibleList();

    // Backup of the edit dialog.
    void beginEdit();
    void commitEdit();
    void cancelEdit();
    bool editing() const { return backup_.has_value(); }

    // Checks of the entry dialog on OK, in order. `rate` receives the parsed
    // value. Message 0 means accepted; `field` is the edit to focus
    // (0 symbol, 1 name, 2 rate).
    struct EntryCheck {
        int message = 0;
        int field = -1;
        double rate = 0;
    };
    static EntryCheck checkEntry(std::u16string_view symbol, std::u16string_view name,
                                 std::u16string_view rateText, const NumberSettings& settings);
    // What the entry dialog's rate edit may hold while typing.
    static bool rateTextAllowed(std::u16string_view text, char16_t decimalSeparator);
    // Delete: 40037 (information) with a single record, else 40107 (question).
    int removeMessage() const;
    // Text of the delete question for a record.
    std::u16string removeQuestion(int index) const;

    // Listing lines (UTF-8) "symbol<TAB>name<TAB>rate" in table order.
    std::vector<std::string> listLines() const;

    const std::vector<CurrencyRecord>& records() const { return records_; }
    std::int32_t sortKey() const { return sortKey_; }
    std::int32_t sortDirection() const { return sortDirection_; }
    const std::vector<int>& visibleList() const { return visibleList_; }
    int visibleCount() const { return static_cast<int>(visibleList_.size()); }
    std::uint16_t nextId() const { return nextId_; }
    const std::string& statePath() const { return statePath_; }

private:
    struct Backup {
        std::vector<CurrencyRecord> records;
        std::int32_t sortKey;
        std::int32_t sortDirection;
    };
    void loadBuiltIn(std::span<const std::uint8_t> builtIn);
    void placeSelection(int storedFromIndex, int storedToIndex);
    void replaceById(int& position, int& index, std::uint16_t& id) const;
    int positionFor(int index) const;
    void followSelection();

    std::string statePath_;
    StateFileLoad stateLoad_ = StateFileLoad::Missing;
    bool readOnly_ = false;
    std::vector<CurrencyRecord> records_;
    std::uint16_t nextId_ = 0;
    std::int32_t sortKey_ = BySymbol;
    std::int32_t sortDirection_ = 0;
    std::vector<int> visibleList_;
    int fromPosition_ = 0, toPosition_ = 0;
    int fromIndex_ = 0, toIndex_ = 0;
    std::uint16_t fromId_ = 0, toId_ = 0;
    std::optional<Backup> backup_;
};

} // namespace tb
