/*
 * Keeps the settings and last choice of a file dialog between runs, while run builds a fresh
 * QFileDialog from them. The static functions set up filters and extensions. Filters are numbered
 * in the order of nameFilters(): 0 is the first one with extension_, and n is more_[n - 1];
 * chosen_ uses the same numbers. path_ and chosen_ change on acceptance alone, so a cancelled run
 * keeps the earlier choice.
 */
#include "gui/pages/FileDialog.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>

#include "controls/DialogMessages.h"
#include "platform/UiFont.h"

namespace tb {

namespace {

FileDialog make(FileDialog::Kind kind, const DisplayScale& scale, int description, const char* extension)
{
    FileDialog d(kind, scale);
    const QString ext = QString::fromLatin1(extension);
    d.setFilter(uiText(description), QStringLiteral("*.") + ext);
    // An open dialog keeps an empty default extension.
    if (kind == FileDialog::Save)
        d.setDefaultExtension(ext);
    return d;
}

// Names a file's kind from its name alone. Qt's own provider reads the first
// bytes of every listed file to guess its type, which blocks for ever on a FIFO
// or on files such as /proc/kmsg.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    // Overridden as well because declaring one icon overload here hides the base class's other
    // one, and the overload below calls this one.
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("Folder");
        // suffix() is the part after the last dot, so "a.tar.gz" shows as "GZ File".
        return info.suffix().isEmpty() ? QStringLiteral("File") : info.suffix().toUpper() + QStringLiteral(" File");
    }
};

} // namespace

FileDialog FileDialog::dataSetLoad(const DisplayScale& scale) { return make(Open, scale, 41300, "tbf"); }
FileDialog FileDialog::dataSetSave(const DisplayScale& scale) { return make(Save, scale, 41300, "tbf"); }
FileDialog FileDialog::summarySave(const DisplayScale& scale) { return make(Save, scale, 41301, "txt"); }
FileDialog FileDialog::plotSave(const DisplayScale& scale)
{
    // BMP is filter 0 and uses the default extension; PNG becomes filter 1 and brings its own.
    FileDialog d = make(Save, scale, 41302, "bmp");
    d.addFilter(uiText(42012), QStringLiteral("*.png"), QStringLiteral("png"));
    return d;
}
FileDialog FileDialog::csvOpen(const DisplayScale& scale) { return make(Open, scale, 42000, "csv"); }
FileDialog FileDialog::csvSave(const DisplayScale& scale) { return make(Save, scale, 42000, "csv"); }
FileDialog FileDialog::ratesOpen(const DisplayScale& scale)
{
    // Built without make, which forms a single "*.ext" pattern; here one filter matches two
    // patterns, separated by a space.
    FileDialog d(Open, scale);
    d.setFilter(uiText(42014), QStringLiteral("*.xml *.csv"));
    return d;
}

FileDialog::FileDialog(Kind kind, const DisplayScale& scale) : kind_(kind), scale_(scale) {}

void FileDialog::setFilter(const QString& description, const QString& pattern)
{
    description_ = description;
    pattern_ = pattern;
}

// A description that already ends up containing its pattern, such as "Text file (*.txt)", is used
// unchanged; a plain "Text file" with "*.txt" becomes that same text.
QString FileDialog::nameFilter() const
{
    // Qt reads the patterns from the parentheses of the filter's text.
    if (description_.contains(QLatin1Char('(') + pattern_ + QLatin1Char(')')))
        return description_;
    return QStringLiteral("%1 (%2)").arg(description_, pattern_);
}

void FileDialog::addFilter(const QString& description, const QString& pattern, const QString& extension)
{
    more_.push_back({QStringLiteral("%1 (%2)").arg(description, pattern), extension});
    if (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')')))
        more_.back().text = description;
}

QStringList FileDialog::nameFilters() const
{
    QStringList filters{nameFilter()};
    for (const Filter& f : more_)
        filters << f.text;
    return filters;
}

bool FileDialog::run(QWidget* owner)
{
    QFileDialog dialog(owner);
    NameOnlyIconProvider icons;
    dialog.setIconProvider(&icons);
    dialog.setObjectName(kind_ == Save ? QStringLiteral("saveDialog") : QStringLiteral("openDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(kind_ == Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(kind_ == Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = nameFilters();
    dialog.setNameFilters(filters);
    // The test is <= 0 because indexOf gives -1 for an unknown filter, which then falls back to
    // the default extension. For the plot dialog 0 gives "bmp" and 1 gives more_[0], "png".
    auto extensionOf = [this](int filter) { return filter <= 0 ? extension_ : more_[filter - 1].extension; };
    dialog.selectNameFilter(filters.value(chosen_));
    // The handler below is connected later and reacts to a change of filter, so the suffix of the
    // starting filter is set here.
    if (kind_ == Save && !extensionOf(chosen_).isEmpty())
        dialog.setDefaultSuffix(extensionOf(chosen_));
    // Capturing locals by reference works because exec() runs inside this function, while filters
    // and extensionOf are still alive.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        if (kind_ == Save)
            dialog.setDefaultSuffix(extensionOf(static_cast<int>(filters.indexOf(filter))));
    });
    // With no earlier choice the dialog starts in the home directory; otherwise selectFile opens
    // the last file's directory with its name filled in.
    if (path_.isEmpty())
        dialog.setDirectory(QDir::homePath());
    else
        dialog.selectFile(path_);
    dialog.setFont(createUiFont(12, 400, 0, false, scale_.scaleShift));
    if (owner)
        dialog.setGeometry(owner->window()->geometry());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path_ = dialog.selectedFiles().front();
    // Clamped so that a filter text missing from the list counts as the first filter, not as -1.
    chosen_ = std::max<int>(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
    return true;
}

// encodeName turns the Unicode path into the byte encoding Qt uses for file names on this
// platform.
std::string FileDialog::filePath() const { return QFile::encodeName(path_).toStdString(); }

QString fileNotWrittenText(const QString& path) { return uiText(41309).arg(QDir::toNativeSeparators(path)); }

} // namespace tb
