#include "gui/pages/DataSetFiles.h"

#include <QDir>

#include "app/core/AppState.h"

namespace tb {

DataSetFiles::DataSetFiles(AppState& state, const DisplayScale& scale, MessageFunction messages)
    : state_(state), messages_(std::move(messages)), load_(FileDialog::dataSetLoad(scale)),
      save_(FileDialog::dataSetSave(scale))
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
    if (save_.run(owner) && !state_.saveDataSet(save_.filePath()))
        messages_(fileNotWrittenText(save_.path()), MessageKind::Error);
}

} // namespace tb
