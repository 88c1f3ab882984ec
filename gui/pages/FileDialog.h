#pragma once
// The open and save dialogs of the program: Qt's own file dialog (not the
// desktop's, so that it follows the scale and can be driven in tests), with one
// filter in place of "All files", a default extension on save, and the path
// chosen last offered again by the same instance. Saving over an existing file
// is confirmed by the dialog itself.
#include <string>

#include <QString>

#include "platform/DisplayScale.h"

class QWidget;

namespace tb {

class FileDialog {
public:
    enum Kind { Open, Save };

    // The four dialogs of the program.
    static FileDialog dataSetLoad(const DisplayScale& scale);
    static FileDialog dataSetSave(const DisplayScale& scale);
    static FileDialog summarySave(const DisplayScale& scale);
    static FileDialog plotSave(const DisplayScale& scale);

    FileDialog(Kind kind, const DisplayScale& scale);

    // `description` as the list shows it ("Text file (*.txt)"), `pattern` the files it matches.
    void setFilter(const QString& description, const QString& pattern);
    // Added to a saved name that has none ("txt").
    void setDefaultExtension(const QString& extension) { extension_ = extension; }

    // True when the user chose a file; path() is then that file.
    bool run(QWidget* owner);
    QString path() const { return path_; }
    // The path as the file functions take it.
    std::string filePath() const;
    Kind kind() const { return kind_; }
    QString nameFilter() const;
    QString defaultExtension() const { return extension_; }

private:
    Kind kind_;
    DisplayScale scale_;
    QString description_, pattern_, extension_, path_;
};

// The message after a file could not be written ("%1" is the file).
QString fileNotWrittenText(const QString& path);

} // namespace tb
