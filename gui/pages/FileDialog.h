#pragma once
// The open and save dialogs of the program: Qt's own file dialog (not the
// desktop's, so that it follows the scale and can be driven in tests), with one
// filter in place of "All files", a default extension on save, and the path
// chosen last offered again by the same instance. Saving over an existing file
// is confirmed by the dialog itself.
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/DisplayScale.h"

class QWidget;

namespace tb {

class FileDialog {
public:
    enum Kind { Open, Save };

    // The dialogs of the program.
    static FileDialog dataSetLoad(const DisplayScale& scale);
    static FileDialog dataSetSave(const DisplayScale& scale);
    static FileDialog summarySave(const DisplayScale& scale);
    static FileDialog plotSave(const DisplayScale& scale);
    static FileDialog csvOpen(const DisplayScale& scale);
    static FileDialog csvSave(const DisplayScale& scale);
    static FileDialog ratesOpen(const DisplayScale& scale);

    FileDialog(Kind kind, const DisplayScale& scale);

    // `description` as the list shows it ("Text file (*.txt)"), `pattern` the files it matches.
    void setFilter(const QString& description, const QString& pattern);
    // Added to a saved name that has none ("txt").
    void setDefaultExtension(const QString& extension) { extension_ = extension; }
    // A further filter offered after the first; while it is selected, a saved
    // name without an extension gets `extension`.
    void addFilter(const QString& description, const QString& pattern, const QString& extension);

    // True when the user chose a file; path() is then that file.
    bool run(QWidget* owner);
    QString path() const { return path_; }
    // The path as the file functions take it.
    std::string filePath() const;
    Kind kind() const { return kind_; }
    QString nameFilter() const;
    // The first filter, then the added ones.
    QStringList nameFilters() const;
    QString defaultExtension() const { return extension_; }

private:
    Kind kind_;
    DisplayScale scale_;
    struct Filter {
        QString text, extension;
    };
    QString description_, pattern_, extension_, path_;
    std::vector<Filter> more_;
    int chosen_ = 0; // the filter last chosen (0: the first)
};

// The message after a file could not be written ("%1" is the file).
QString fileNotWrittenText(const QString& path);

} // namespace tb
