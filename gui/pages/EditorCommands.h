#pragma once
// Command ids of the controls on the table editors' pages (units, currencies,
// tip lists); the currency table's add, edit and delete keep their menu ids.
namespace tb::editorcmd {

enum : int {
    UnitsSelectAll = 24100,
    UnitsClearAll = 24101,
    UnitsApply = 24102,
    UnitsCancel = 24103,
    UnitsCategory = 24104,
    UnitsList = 24105,
    CurrencyEdit = 22201,
    CurrencyDelete = 22202,
    CurrencyAdd = 22203,
    CurrencyCancel = 24106,
    CurrencyTabs = 24107,
    CurrencyEntryCancel = 24108,
    TipAdd = 24109,
    TipEdit = 24110,
    TipDelete = 24111,
    TipCancel = 24112,
    TipListChoice = 24113,
    TipValueCancel = 24114,
    CurrencyImportRates = 24202,
};

// What the editors' pages answer: Done after a change, or nothing to redo.
enum : int { Unchanged = 0, Changed = 1 };

} // namespace tb::editorcmd
