#pragma once
// The command ids of the menus, the tool buttons and the pages, by name. The menus
// carry them as action data; the page table (PageTable.cpp) reaches pages by them.

namespace tb {

namespace command {
enum : int {
    ModeFirst = 7770, // + mode
    CopyTotalCheck = 21000,
    PanelCopy = 21003,
    Paste = 21004,
    NoOptions = 22005,
    AddRemoveUnits = 22006,
    EditTipLists = 22007,
    FormatFloat = 23001, // .. 23004
    Grouping = 23005,
    LogicSimple = 23006, // .. 23008
    MemoryStore = 23009,
    MemoryAdd = 23010,
    MemoryRecall = 23011,
    MemoryClear = 23012,
    Constants = 23013,
    CopyResult = 23014,
    CopyValue = 23015,
    CopyLoanAmount = 23016,
    PasteLoanAmount = 23017,
    CopyToPay = 23018,
    CopyTip = 23019,
    CopyShare = 23020,
    ShowStack = 23021,
    Currencies = 23022,
    ToolCopy = 23030,
    ToolPaste = 23031,
    ToolUndo = 23032,
    Plot = 23040,
    Summary = 23041,
    LoadDataSet = 23042,
    SaveDataSet = 23043,
    ImportCsv = 24200,
    ExportCsv = 24201,
    DataPage = 24060, // the statistics keypad's key 106
    KeyboardShortcuts = 24240,
    LanguageChinese = 24180, // the main menu's language and view size choices
    LanguageEnglish = 24181,
    ViewSizeOne = 24182,
    ViewSizeTwo = 24183,
    SettingsDialog = 40007,
    Recent = 40008,
    About = 40009,
    Exit = 40011,
};
} // namespace command

} // namespace tb
