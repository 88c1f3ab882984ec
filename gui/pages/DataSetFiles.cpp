/*
 * Connects four file commands to the application state: a dialog picks the file, the state reads
 * or writes it, and messages_ reports how that went. Cancelling a dialog ends the command
 * silently. The state gets the encoded filePath(), while messages show path() with native
 * separators.
 */
#include "gui/pages/DataSetFiles.h"

#include <QDir>

#include "app/core/AppState.h"
#include "platform/QtText.h"

namespace tb {

DataSetFiles::DataSetFiles(AppState& state, const DisplayScale& scale, MessageFunction messages)
    : state_(state), messages_(std::move(messages)), load_(FileDialog::dataSetLoad(scale)),
      save_(FileDialog::dataSetSave(scale)), csvOpen_(FileDialog::csvOpen(scale)), csvSave_(FileDialog::csvSave(scale))
{
}

bool DataSetFiles::load(QWidget* owner)
{
    if (!load_.run(owner))
        return false;
    const QString shown = QDir::toNativeSeparators(load_.path());
    switch (state_.loadDataSet(load_.filePath())) {
    case FileLoad::Loaded: return true;
    case FileLoad::Unreadable: messages_(uiText(41307).arg(shown), MessageKind::Error); break;
    case FileLoad::NotADataSet: messages_(uiText(41308).arg(shown), MessageKind::Error); break;
    }
    return false;
}

void DataSetFiles::save(QWidget* owner)
{
    // The && stops at a cancelled dialog, so the error appears just for a write that was tried and
    // failed.
    if (save_.run(owner) && !state_.saveDataSet(save_.filePath()))
        messages_(fileNotWrittenText(save_.path()), MessageKind::Error);
}

bool DataSetFiles::importCsv(QWidget* owner)
{
    constexpr int kTextAskReplace = 42009, kTextTooLarge = 42010, kTextUnreadable = 41307;
    if (!csvOpen_.run(owner))
        return false;
    const StatDataSet& data = state_.statistics();
    // Asked after the file is chosen but before it is read. One filled column is enough: nX = 0
    // with nY = 3 still asks, and a refusal leaves the data set untouched.
    if ((data.nX() > 0 || data.nY() > 0) &&
        !messages_(uiText(kTextAskReplace).arg(data.nX()).arg(data.nY()), MessageKind::Question))
        return false;
    const QString shown = QDir::toNativeSeparators(csvOpen_.path());
    const CsvImport result = state_.importCsv(csvOpen_.filePath());
    if (!result.ok()) {
        const int text = result.status == ReadStatus::TooLarge ? kTextTooLarge : kTextUnreadable;
        messages_(uiText(text).arg(shown), MessageKind::Error);
        return false;
    }
    messages_(toQString(csvImportReport(result)), MessageKind::Information);
    return true;
}

void DataSetFiles::exportCsv(QWidget* owner)
{
    if (csvSave_.run(owner) && !state_.exportCsv(csvSave_.filePath()))
        messages_(fileNotWrittenText(csvSave_.path()), MessageKind::Error);
}

} // namespace tb
