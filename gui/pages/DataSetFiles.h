#pragma once
// The Statistics mode's load and save commands: one file dialog each, kept with
// the window so that the last path is offered again; the files go through the
// application state. Failures are told: a file that cannot be read, or that is
// not a data-set file, leaves the data set as it was; a file that cannot be
// written leaves the old file as it was.
#include "controls/DialogMessages.h"
#include "gui/pages/FileDialog.h"

class QWidget;

namespace tb {

class AppState;

class DataSetFiles {
public:
    DataSetFiles(AppState& state, const DisplayScale& scale, MessageFunction messages);

    // Load data set...: true when the data set was replaced (the caller redraws).
    bool load(QWidget* owner);
    // Save data set...
    void save(QWidget* owner);
    // Import CSV...: replaces the data set (after a question when it holds
    // values) and reports what was taken and skipped; true when replaced.
    bool importCsv(QWidget* owner);
    // Export CSV...
    void exportCsv(QWidget* owner);

    FileDialog& loadDialog() { return load_; }
    FileDialog& saveDialog() { return save_; }
    FileDialog& csvOpenDialog() { return csvOpen_; }
    FileDialog& csvSaveDialog() { return csvSave_; }

private:
    AppState& state_;
    MessageFunction messages_;
    FileDialog load_, save_, csvOpen_, csvSave_;
};

} // namespace tb
