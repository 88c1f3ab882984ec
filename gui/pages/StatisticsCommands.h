#pragma once
// Control and command ids of the statistics pages.
namespace tb::statcmd {

enum : int {
    // Data page
    DataDelete = 1049,
    DataDeleteAll = 1050,
    DataCancel = 1005,
    DataGrid = 24061,
    // Summary page: the text box, and the commands of its command bar and menu
    SummaryText = 1078,
    SummarySave = 40070,
    SummaryCopy = 40071,
    SummarySelectAll = 40072,
};

} // namespace tb::statcmd
