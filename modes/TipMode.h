#pragma once
// Mode object of the tip calculator (Mode::Tip), the three choice lists with the
// tax basis that feed it, and the value rules of the dialog that edits them.
#include "engine/WarningSink.h"
#include "modes/ChoiceList.h"
#include "modes/ConverterMode.h"

#include <string_view>

namespace tb {

class TipMode : public ConverterMode {
public:
    static constexpr std::uint8_t kRecordTag = 0xE1;
    static constexpr std::size_t kRecordSize = 9;

    // The basis list's entries, by index.
    enum Basis : int { AfterTax = 0, BeforeTax = 1 };

    TipMode(SharedTexts& texts, const NumberSettings& settings)
        : ConverterMode(texts, settings) {}

    // Field 0 is the check amount; other indices change nothing.
    void setInput(std::int32_t fieldIndex, double value) override;
    double getInput(std::int32_t fieldIndex) override;
    void recalculate() override;
    void writeResultText() override;

    void setPersons(double persons);
    void setTaxPercent(double percent);
    void setTipPercent(double percent);
    void setBasis(int basis);

    void saveState(ByteWriter& out) const;
    void loadState(ByteReader& in);

    double amount() const { return amount_; }
    double persons() const { return persons_; }
    double taxFactor() const { return taxFactor_; }
    double tipFraction() const { return tipFraction_; }
    int basis() const { return basis_; }
    double total() const { return total_; }
    double tip() const { return tip_; }
    double share() const { return share_; }
    bool error() const { return error_; }

private:
    double amount_ = 0;
    double persons_ = 0;
    double taxFactor_ = 0;
    double tipFraction_ = 0;
    int basis_ = 0;
    double total_ = 0;
    double tip_ = 0;
    double share_ = 0;
    bool error_ = false;
};

// The persons, tax and tip lists and the basis choice; their block in
// "set.dat" follows the TipMode record.
struct TipLists {
    static constexpr std::uint8_t kBlockTag = 0xFD;

    enum Kind : int { Persons = 0, Tax = 1, Tip = 2 };

    ChoiceList persons, tax, tip;
    std::uint8_t basis = TipMode::BeforeTax;

    ChoiceList& list(Kind kind);
    const ChoiceList& list(Kind kind) const;

    // Persons 1, 2, 3; tax 5, 7, 8.5; tip 5, 7.5, 10, 20; the first of each
    // selected; tip on the amount before tax.
    void setDefaults();
    static ChoiceList defaultList(Kind kind);

    // Passes the selected values and the basis to the mode, which recalculates.
    void applyTo(TipMode& mode) const;

    // A choice in the screen's drop-down lists: an index other than the
    // selected one selects it and passes the value (for the basis list, the
    // index) to the mode. False when nothing changed.
    bool choose(Kind kind, int index, TipMode& mode);
    bool chooseBasis(int index, TipMode& mode);

    void saveState(ByteWriter& out) const;
    // Without the block tag every list and the basis take their defaults and
    // the position stays. A list missing or empty inside the block takes its
    // own defaults; a basis byte that is missing or neither 0 nor 1 gives the
    // default basis.
    void loadState(ByteReader& in);
};

// The value rules of the tip-list dialog. A check gives the message to show:
// id 0 when the value is taken.
struct TipListMessage {
    int messageId = 0;
    MessageKind kind = MessageKind::Information;
    bool accepted() const { return messageId == 0; }
};

namespace tipdialog {

constexpr int kMessageListEmpty = 40037;      // "列表不能为空!"
constexpr int kMessageConfirmDelete = 40038;  // "你真的想删除此数值么?"
constexpr int kMessagePersonsRange = 40047;
constexpr int kMessageTaxRange = 40048;
constexpr int kMessageTipRange = 40049;
constexpr int kMessageDuplicate = 40108;
constexpr int kMessageListFull = 45101;     // the count is stored in one byte
constexpr int kMaxEditLength = 5;

// Whether the value edit may hold this text while typing: at most five
// characters; for persons only digits; for tax and tip digits and one decimal
// separator that does not come first.
bool editTextAllowed(TipLists::Kind kind, std::u16string_view text, char16_t decimalSeparator);

// The OK of the value dialog: the text must parse (with the number settings'
// separators) and lie in the list's range, else the range message (error
// icon); a value the list already holds, the edited entry included, gives the
// duplicate message (information icon). `value` receives the parsed number.
TipListMessage checkValue(TipLists::Kind kind, std::u16string_view text, const ChoiceList& list,
                          const NumberSettings& settings, double& value);

// Add: on acceptance the value is appended and the list sorted; a full list
// refuses more (kMessageListFull, information).
TipListMessage addValue(TipLists::Kind kind, ChoiceList& list, std::u16string_view text,
                        const NumberSettings& settings);
// Edit of the entry at index: on acceptance it is replaced and the list sorted.
TipListMessage editValue(TipLists::Kind kind, ChoiceList& list, int index,
                         std::u16string_view text, const NumberSettings& settings);

// The Delete button: refused for the last value (40037, information), else
// the question to ask (40038, question) before removeValue.
TipListMessage deleteQuestion(const ChoiceList& list);
// Removes the entry after a Yes; returns the list-box selection afterwards
// (the same position, or the new last entry). Refuses the last value (-1).
int removeValue(ChoiceList& list, int index);

} // namespace tipdialog

} // namespace tb
