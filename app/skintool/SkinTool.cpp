/*
 * Implements the tallybrook-skin command line: it parses the arguments, runs one command and
 * returns the exit status, writing results to one stream and problems to another. unpack and build
 * work on paths given by the user and need no data folder, so they run before it is looked up;
 * build with --install then goes on to the same install step as the install command. list, install
 * and remove work through Tool on one data folder, whose skin registry and skins folder they keep
 * in step. An install puts the file in place before it is registered, and a removal unregisters it
 * before the file is deleted, so a failure in between does not leave a name pointing at a file
 * this tool has just taken away.
 */
#include "app/skintool/SkinTool.h"

#include <algorithm>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "platform/DataFolder.h"
#include "platform/QtText.h"
#include "skin/SkinLibrary.h"
#include "engine/IniFile.h"
#include "skin/format/SkinFolder.h"
#include "skin/format/SkinReader.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"

namespace tb {

namespace {

const char kUsage[] =
    "Usage: tallybrook-skin [--data-dir DIR] list\n"
    "       tallybrook-skin [--data-dir DIR] install FILE [NAME]\n"
    "       tallybrook-skin [--data-dir DIR] remove NAME\n"
    "       tallybrook-skin unpack SKIN|builtin DIR\n"
    "       tallybrook-skin [--data-dir DIR] build DIR OUT [--install [NAME]]\n"
    "  list     one line per registered skin: name, path, skin id, size in bytes and\n"
    "           compatible, incompatible or \"not a skin\" (tab-separated)\n"
    "  install  checks that FILE is a skin, copies it into the data folder's skins\n"
    "           folder and registers it under NAME (default: the file's base name)\n"
    "  remove   unregisters the skin NAME (or its install name) and deletes its file\n"
    "           when that lies in the data folder's skins folder\n"
    "  unpack   writes the pictures of the skin file SKIN (or of the built-in skin)\n"
    "           and its description skin.ini into the folder DIR\n"
    "  build    makes the skin file OUT from an unpacked folder DIR; with --install\n"
    "           it is then installed as install does (under NAME)\n"
    "  --data-dir  the program's data folder (default $XDG_DATA_HOME/tallybrook)\n"
    "Exit status: 0 done, 1 failed, 2 bad usage.\n";

// The same folder, symbolic links resolved; empty when it does not exist.
QString canonicalFolder(const QString& folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

// True only when the file lies directly in the folder: for skins/sub/a.skin the parent is
// skins/sub, which does not equal skins. Only the parent is resolved, not the file itself, so a
// symbolic link lying in the folder counts as being there wherever it points.
bool inFolder(const QString& file, const QString& folder)
{
    const QString dir = canonicalFolder(QFileInfo(file).absolutePath());
    // Two folders that don't exist both resolve to an empty string and would compare equal; the
    // emptiness test keeps that from counting as a match.
    return !dir.isEmpty() && dir == canonicalFolder(folder);
}

// A free file name in `folder` for `fileName`: "blue.skin", else "blue-2.skin", ...
QString freeDestination(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(fileName)))
        return dir.filePath(fileName);
    const QFileInfo info(fileName);
    // Only the last suffix is split off, so "my.blue.skin" gives "my.blue" and ".skin" and its
    // second copy becomes "my.blue-2.skin". A name without a suffix gets no trailing dot: "blue"
    // becomes "blue-2".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    // Counting starts at 2 because the plain name stands for the first copy; the loop ends at the
    // first number not in use.
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(base + QStringLiteral("-%1").arg(n) + suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Copies through a QSaveFile, which writes to a temporary file and puts it under the final name
// only in commit(). Every early return therefore leaves nothing half-written at `to`; `error` is
// set only when the result is false.
bool copyWhole(const QString& from, const QString& to, QString& error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) {
        error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        // Pieces of at most 65536 bytes keep memory use small whatever the file's size.
        const QByteArray chunk = in.read(1 << 16);
        // An empty chunk alone may just mean the end of the data; only together with a device
        // error is it a failed read.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            error = in.errorString();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            error = out.errorString();
            return false;
        }
    }
    // Errors that show up only when the data is flushed or renamed are reported here, so the copy
    // doesn't count as done before this succeeds.
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}

// Why installing a file is refused, in the words of the check.
QString refusalReason(SkinFileCheck check)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a newly added one. Ok gives an empty text, as does a value outside the enumeration.
    switch (check) {
    case SkinFileCheck::Ok: return {};
    case SkinFileCheck::Missing: return QStringLiteral("no such file");
    case SkinFileCheck::Unreadable: return QStringLiteral("it cannot be read");
    case SkinFileCheck::NotRegular: return QStringLiteral("it is not a regular file");
    // The limit is held in bytes; shifting right by 20 turns it into MiB, so 3145728 would print
    // as 3.
    case SkinFileCheck::TooLarge:
        return QStringLiteral("it is larger than %1 MiB, more than Tallybrook loads").arg(SkinReader::kMaxFileSize >> 20);
    case SkinFileCheck::NotASkin: return QStringLiteral("it is not a Tallybrook skin");
    case SkinFileCheck::WrongSize:
        return QStringLiteral("it is not a Tallybrook skin: its recorded size does not match the file (cut or damaged)");
    }
    return {};
}

// Turns the outcome of a registry edit into the message for the user, empty for Done. `path` is
// the registry file and is named only where that file itself is the trouble, not for a bad entry.
QString registryProblem(SkinRegistryFile::Edit edit, const QString& path)
{
    switch (edit) {
    case SkinRegistryFile::Edit::Done: return {};
    case SkinRegistryFile::Edit::Unreadable:
        return QStringLiteral("the skin registry '%1' cannot be read (or is over %2 KiB); it is left as it is")
            .arg(path)
            .arg(SkinRegistryFile::kMaxFileSize >> 10);
    case SkinRegistryFile::Edit::Unwritable: return QStringLiteral("cannot write the skin registry '%1'").arg(path);
    case SkinRegistryFile::Edit::BadEntry: return QStringLiteral("that name or path cannot be written to the skin registry");
    }
    return {};
}

// Why a skin name cannot be registered, or empty when it can.
QString nameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("the skin name is empty");
    // The registry file's keys use these as group separators.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("a skin name cannot contain / or \\");
    // A tab or line break in a name would also break up the one-line, tab-separated output of
    // list.
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("a skin name cannot contain control characters");
    // Tested on the UTF-8 form. The earlier checks come first so that the user gets the more exact
    // message where one applies.
    if (!IniFile::isWritableKey(name.toStdString()))
        return QStringLiteral("a skin name cannot contain = nor begin with [ ; or #");
    return {};
}

// The commands that need the data folder. Each public method returns the process exit status, 0 or
// 1. The streams are held by reference and must outlive the object.
class Tool {
public:
    Tool(QString folder, QTextStream& out, QTextStream& err) : folder_(std::move(folder)), out_(out), err_(err) {}

    int list()
    {
        ReadStatus status = ReadStatus::Missing;
        const std::vector<SkinRegistry::Item> items = SkinRegistry::read(folder_, &status);
        // A missing registry just means nothing has been registered yet, so it gives an empty list
        // without a warning. Other failures are warned about, and the exit status stays 0.
        if (status != ReadStatus::Ok && status != ReadStatus::Missing)
            err_ << "tallybrook-skin: warning: the skin registry '" << SkinRegistry::filePath(folder_)
                 << "' cannot be read or is over " << (SkinRegistryFile::kMaxFileSize >> 10)
                 << " KiB; no skin is listed\n";
        for (const SkinRegistry::Item& item : items) {
            // Each file is probed anew, so the line shows its present state and not what held when
            // it was installed.
            const SkinProbe p = SkinReader::probeFile(toPath(item.path));
            out_ << item.name << '\t' << item.path << '\t';
            // When the probe fails, dashes stand in for id and size, so every line keeps its five
            // columns for scripts that split on tabs.
            if (p.ok)
                out_ << p.skinId << '\t' << p.totalSize << '\t' << (p.compatible ? "compatible" : "incompatible");
            else
                out_ << "-\t-\tnot a skin";
            out_ << '\n';
        }
        return 0;
    }

    // Everything that can be refused without touching the disk is checked first: the file, the
    // name, then duplicates. After that the file is placed and registered. A null `name` asks for
    // the default.
    int install(const QString& file, QString name)
    {
        const QFileInfo source(file);
        // The check the window's loader makes: what it could not load is not installed.
        SkinProbe p;
        // The check also fills `p`, which is used at the end to warn about a skin this version
        // cannot choose.
        if (const SkinFileCheck check = SkinReader::checkFile(toPath(source.absoluteFilePath()), &p);
            check != SkinFileCheck::Ok)
            return fail(QStringLiteral("cannot install '%1': %2").arg(file, refusalReason(check)));
        // Null and empty differ here: a null name takes the file's base name, so "my.blue.skin" is
        // registered as "my.blue", while an empty but non-null one goes on to be refused by
        // nameProblem.
        if (name.isNull())
            name = source.completeBaseName();
        // Trimming comes before the checks, so a name of blanks counts as empty and " Blue "
        // clashes with an installed "Blue".
        name = name.trimmed();
        if (const QString problem = nameProblem(name); !problem.isEmpty())
            return fail(problem);
        for (const SkinRegistry::Item& item : SkinRegistry::read(folder_))
            if (item.name == name)
                return fail(QStringLiteral("a skin named '%1' is already installed; remove it first").arg(name));

        const QString skins = SkinRegistry::skinsFolder(folder_);
        if (!QDir().mkpath(skins))
            return fail(QStringLiteral("cannot create the folder '%1'").arg(skins));
        QString destination;
        bool copied = false;
        // A file dropped into the skins folder by hand is adopted where it is; one that
        // another name already uses gets its own copy, so removing either leaves the other.
        bool shared = false;
        for (const SkinRegistry::Item& item : SkinRegistry::read(folder_))
            shared = shared || QFileInfo(item.path).absoluteFilePath() == source.absoluteFilePath();
        // Adopting needs both conditions. If skins/blue.skin is already registered as "Blue" and
        // is installed again as "Azure", it is shared, so the second name gets the copy
        // skins/blue-2.skin.
        if (inFolder(source.absoluteFilePath(), skins) && !shared) {
            destination = source.absoluteFilePath();
        } else {
            destination = freeDestination(skins, source.fileName());
            QString error;
            if (!copyWhole(source.absoluteFilePath(), destination, error))
                return fail(QStringLiteral("cannot copy '%1' to '%2': %3").arg(file, destination, error));
            copied = true;
        }

        const auto edit = SkinRegistry::add(folder_, name, QDir::cleanPath(destination));
        // An unregistered copy would be left behind with no name to remove it by, so it is deleted
        // again. An adopted file was the user's before the call and stays, which is why `copied`
        // is tracked.
        if (edit != SkinRegistryFile::Edit::Done) {
            if (copied)
                QFile::remove(destination);
            return fail(registryProblem(edit, SkinRegistry::filePath(folder_)));
        }
        // An incompatible skin is not an error: it is already registered at this point and the
        // command still returns 0.
        if (!p.compatible)
            err_ << "tallybrook-skin: warning: '" << name
                 << "' needs a newer Tallybrook; it is listed but cannot be chosen\n";
        out_ << "installed '" << name << "' as " << QDir::cleanPath(destination) << '\n';
        return 0;
    }

    // Looks `given` up first as an install name, then as a plain name, and works on the one entry
    // found. A failed registry edit ends the command with the file still there.
    int remove(const QString& given)
    {
        const std::vector<SkinRegistry::Item> items = SkinRegistry::read(folder_);
        // The program passes the install name made from the listed name: that
        // match comes first, so a skin whose own name happens to equal another's
        // install name is never the one deleted.
        const SkinRegistry::Item* found = nullptr;
        // An entry is added once even if both of its install name forms equal `given`, so more
        // than one match really means different entries.
        std::vector<const SkinRegistry::Item*> matches;
        for (const SkinRegistry::Item& item : items)
            if (skinInstallName(SkinLibrary::entryName(item.name)) == given || skinInstallName(item.name) == given)
                matches.push_back(&item);
        if (matches.size() > 1)
            return fail(QStringLiteral("'%1' could mean more than one installed skin; remove it by its name")
                            .arg(given));
        if (!matches.empty())
            found = matches.front();
        // Reached with `found` still null only when no install name matched; the first entry with
        // exactly this name is then taken.
        for (const SkinRegistry::Item& item : items)
            if (!found && item.name == given)
                found = &item;
        if (!found)
            return fail(QStringLiteral("no skin named '%1' is installed").arg(given));
        const SkinRegistry::Item item = *found;

        // The registry goes first: if it cannot be changed, the entry still has its file. If the
        // later deletion fails, the skin is already unregistered, so that is only a warning.
        if (const auto edit = SkinRegistry::remove(folder_, item.name); edit != SkinRegistryFile::Edit::Done)
            return fail(registryProblem(edit, SkinRegistry::filePath(folder_)));

        // Only files we installed are ours to delete.
        if (inFolder(item.path, SkinRegistry::skinsFolder(folder_))) {
            if (QFileInfo::exists(item.path) && !QFile::remove(item.path))
                err_ << "tallybrook-skin: warning: cannot delete '" << item.path << "'\n";
        } else {
            out_ << "left '" << item.path << "' in place (outside the skins folder)\n";
        }
        out_ << "removed '" << item.name << "'\n";
        return 0;
    }

private:
    int fail(const QString& message)
    {
        err_ << "tallybrook-skin: " << message << '\n';
        return 1;
    }

    QString folder_;
    QTextStream& out_;
    QTextStream& err_;
};

// Writes the pictures and description of a skin into `folder`. The word "builtin" is taken as the
// skin compiled into the program, so a file of that name has to be given with a path, such as
// ./builtin.
int unpackCommand(const QString& skin, const QString& folder, QTextStream& out, QTextStream& err)
{
    // `source` is only a view. For a file it points into `bytes`, which therefore lives in the
    // outer scope until unpackSkin has returned; the built-in skin needs no copy.
    std::vector<std::uint8_t> bytes;
    std::span<const std::uint8_t> source;
    if (skin == QLatin1String("builtin")) {
        source = res::asset(res::assetid::kBuiltinSkin);
    } else {
        FileRead f = readWholeFile(toPath(skin).string(), SkinReader::kMaxFileSize);
        if (!f.ok()) {
            err << "tallybrook-skin: cannot read '" << skin << "'\n";
            return 1;
        }
        bytes = std::move(f.bytes);
        source = bytes;
    }
    const SkinFolderResult r = unpackSkin(source, toPath(folder).string());
    if (!r.ok) {
        err << "tallybrook-skin: cannot unpack '" << skin << "': " << QString::fromStdString(r.message) << '\n';
        return 1;
    }
    out << "unpacked " << skin << " into " << folder << '\n';
    return 0;
}

} // namespace

// Returns 0 for done, 1 for failed and 2 for bad usage. Help that was asked for goes to `out`,
// while usage shown after a mistake goes to `err`.
int runSkinTool(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QString dataDir;
    qsizetype i = 0;
    // Options are recognised only before the command; the first argument without a leading dash
    // ends the loop, and `i` then points at the command. Later arguments reach it untouched, so a
    // file name may begin with a dash.
    for (; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << kUsage;
            return 0;
        }
        if (a == QLatin1String("--data-dir")) {
            // An empty folder is refused because an empty `dataDir` is also how a missing option
            // is passed on to dataFolder.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                err << "tallybrook-skin: --data-dir needs a folder\n";
                return 2;
            }
            dataDir = arguments[++i];
            continue;
        }
        if (a.startsWith(QLatin1Char('-'))) {
            err << "tallybrook-skin: unknown option '" << a << "'\n" << kUsage;
            return 2;
        }
        break;
    }
    if (i >= arguments.size()) {
        err << kUsage;
        return 2;
    }
    const QString command = arguments[i];
    QStringList rest = arguments.mid(i + 1);
    if (command == QLatin1String("unpack") && rest.size() == 2)
        return unpackCommand(rest[0], rest[1], out, err);
    bool installBuilt = false;
    QString installName;
    if (command == QLatin1String("build")) {
        const qsizetype flag = rest.indexOf(QStringLiteral("--install"));
        // The flag counts only right after DIR and OUT. "build d o.skin --install Blue" gives four
        // arguments with the flag at index 2, so the name is "Blue" and two arguments remain;
        // without "Blue" the name stays null and install takes it from the file name.
        if (flag == 2 && rest.size() <= 4) {
            installBuilt = true;
            installName = rest.size() == 4 ? rest[3] : QString();
            rest = rest.mid(0, 2);
        }
        if (rest.size() != 2) {
            err << "tallybrook-skin: bad command line\n" << kUsage;
            return 2;
        }
        const SkinFolderResult r = buildSkin(toPath(rest[0]).string(), toPath(rest[1]).string());
        if (!r.ok) {
            err << "tallybrook-skin: cannot build '" << rest[0] << "': " << QString::fromStdString(r.message) << '\n';
            return 1;
        }
        out << "built " << rest[1] << '\n';
        if (!installBuilt)
            return 0;
    }
    // build passes without a count because its arguments were checked above, and it gets here only
    // when installing was asked for. An unpack with the wrong number of arguments matches nothing
    // and ends as bad usage.
    const bool known = command == QLatin1String("build") || (command == QLatin1String("list") && rest.isEmpty()) ||
                       (command == QLatin1String("install") && (rest.size() == 1 || rest.size() == 2)) ||
                       (command == QLatin1String("remove") && rest.size() == 1);
    if (!known) {
        err << "tallybrook-skin: bad command line\n" << kUsage;
        return 2;
    }

    // Looked up only after the command line has proved valid, so a mistyped command ends before
    // the data folder is involved.
    const QString folder = dataFolder(dataDir);
    if (folder.isEmpty()) {
        err << "tallybrook-skin: cannot create the data folder\n";
        return 1;
    }
    Tool tool(folder, out, err);
    if (command == QLatin1String("list"))
        return tool.list();
    if (command == QLatin1String("build"))
        return tool.install(rest[1], installName);
    if (command == QLatin1String("install"))
        return tool.install(rest[0], rest.size() > 1 ? rest[1] : QString());
    // Only remove is left here, and the check above made sure that it has exactly one argument.
    return tool.remove(rest[0]);
}

} // namespace tb
