/*
 * Builds the list of skins the user can choose, loads the chosen one, draws previews and removes
 * installed skins through a separate program. Entries come from the built-in resource, a folder of
 * shipped skins and the registry; each file is probed first, then all are sorted and numbered.
 * Selecting a skin re-makes the one loaded skin object in place, while a preview loads a separate
 * temporary one. A removal runs the uninstaller on a worker thread, which touches window state
 * only through calls queued to the window thread. It ends when the owner passes the posted report
 * to removalReported, and until then the list may not be rebuilt.
 */
#include "skin/SkinLibrary.h"

#include <algorithm>
#include <array>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include "platform/Drawing.h"
#include "platform/ProgramMessages.h"
#include "platform/QtText.h"
#include "platform/UiFont.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "skin/KeyButton.h"
#include "skin/KeyLabelTable.h"
#include "skin/KeyLayouts.h"
#include "skin/KeySpriteSheet.h"
#include "skin/SkinPainter.h"

namespace tb {

namespace {

const QString kInstallPrefix = QStringLiteral("Brindlewerk9 Tallybrook ");

// Cuts to at most `length` characters without splitting a surrogate pair.
QString cut(const QString& text, int length)
{
    if (text.size() <= length)
        return text;
    int n = length;
    // With a length of 29, a high surrogate at index 28 would lose its partner, so the text is cut
    // to 28 units instead.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// Override cursors need a QGuiApplication, so each cursor change asks here first; under a plain
// QCoreApplication the cast gives null and the cursor is left alone.
bool guiRunning()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Paths cross into the registry code in the platform's file name encoding, whereas skin names
// cross as UTF-8. The two conversions must not be mixed, or a path with special characters could
// name another file.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString fromLocalPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

} // namespace

// ---- registry -----------------------------------------------------------------------

QString SkinRegistry::filePath(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QString::fromLatin1(SkinRegistryFile::kFileName));
}

QString SkinRegistry::skinsFolder(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("skins"));
}

std::vector<SkinRegistry::Item> SkinRegistry::read(const QString& dataFolder, ReadStatus* status)
{
    const SkinRegistryRead r = SkinRegistryFile::read(localPath(dataFolder));
    if (status)
        *status = r.status;
    std::vector<Item> items;
    items.reserve(r.items.size());
    for (const SkinRegistryItem& i : r.items)
        items.push_back({QString::fromUtf8(i.name), fromLocalPath(i.path)});
    return items;
}

bool SkinRegistry::createWhenMissing(const QString& dataFolder)
{
    return SkinRegistryFile::createWhenMissing(localPath(dataFolder));
}

SkinRegistryFile::Edit SkinRegistry::add(const QString& dataFolder, const QString& name, const QString& path)
{
    return SkinRegistryFile::add(localPath(dataFolder), name.toStdString(), localPath(path));
}

SkinRegistryFile::Edit SkinRegistry::remove(const QString& dataFolder, const QString& name)
{
    return SkinRegistryFile::remove(localPath(dataFolder), name.toStdString());
}

// Index 4 is the fifth character: "Marble" becomes "Marbe" behind the prefix, while "Moss" has no
// fifth character and stays whole.
QString skinInstallName(const QString& name)
{
    QString rest = name;
    if (rest.size() > 4)
        rest.remove(4, 1);
    return kInstallPrefix + rest;
}

// ---- library ------------------------------------------------------------------------

SkinLibrary::SkinLibrary(SkinLibraryOptions options, const QString& systemSkins)
    : dataFolder_(std::move(options.dataFolder)), uninstaller_(std::move(options.uninstaller)),
      windowThread_(std::make_unique<QObject>())
{
    if (uninstaller_.isEmpty())
        uninstaller_ = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tallybrook-skin"));
    // An empty skin is put in place at once, because currentSkin dereferences the optional without
    // a check.
    current_.emplace(std::span<const std::uint8_t>{});
    // The order matters twice: the sources share the kMaxEntries limit, so earlier ones get their
    // places first, and the stable sort keeps this order among equal names.
    addBuiltin();
    enumerateSystem(systemSkins);
    enumerateInstalled();
    sortEntries();
}

SkinLibrary::~SkinLibrary()
{
    // The flag must be set before the join: the worker looks at it between waits of 100 ms and
    // kills the uninstaller, so the join need not last as long as the removal.
    stopRemoval_ = true;
    if (worker_.joinable())
        worker_.join();
    // Calls the worker queued for the window die with their receiver.
    windowThread_.reset();
    // The call that would have restored the cursor may just have been dropped with its receiver,
    // so an override still in force is undone here.
    if (waitCursorShown_ && guiRunning())
        QGuiApplication::restoreOverrideCursor();
}

void SkinLibrary::addBuiltin()
{
    const std::span<const std::uint8_t> bytes = res::asset(res::assetid::kBuiltinSkin);
    if (bytes.empty())
        return;
    auto e = std::make_unique<SkinEntry>();
    e->kind = 1;
    e->skinId = kBuiltinSkinId;
    e->name = cut(toQString(res::text(40202)), kMaxNameLength);
    // The entry keeps only a view of the resource bytes, and makeSkinFile and selectSkin build the
    // skin from that view instead of from a path.
    e->resourceBytes = bytes;
    e->compatible = true;
    e->size = 0;
    entries_.push_back(std::move(e));
}

void SkinLibrary::enumerateInstalled()
{
    if (dataFolder_.isEmpty())
        return;
    // The result is not needed, since the read that follows records its own status in
    // registryStatus_.
    SkinRegistry::createWhenMissing(dataFolder_);
    for (const SkinRegistry::Item& item : SkinRegistry::read(dataFolder_, &registryStatus_)) {
        // The limit counts the whole list, so built-in and shipped entries already added reduce
        // the room for installed ones.
        if (int(entries_.size()) >= kMaxEntries)
            break;
        const SkinFile probing(item.path);
        const SkinProbe p = probing.probe();
        // A file that cannot be probed is left out of the list, but one that probes well and is
        // merely incompatible stays in, marked by its flag.
        if (!p.ok)
            continue;
        auto e = std::make_unique<SkinEntry>();
        e->kind = 0;
        e->skinId = p.skinId;
        e->name = entryName(item.name);
        // Paths are kept whole: a shortened path would name another file.
        e->path = item.path;
        e->size = p.totalSize;
        e->compatible = p.compatible;
        entries_.push_back(std::move(e));
    }
}

void SkinLibrary::enumerateSystem(const QString& folder)
{
    if (folder.isEmpty())
        return;
    // Matched by hand: a name filter would compile a regular expression at every start.
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // The suffix is compared without regard to case, so "Night.SKIN" is taken too.
        if (!file.endsWith(QLatin1String(".skin"), Qt::CaseInsensitive))
            continue;
        if (int(entries_.size()) >= kMaxEntries)
            break;
        const QString path = QDir(folder).filePath(file);
        const SkinProbe p = SkinFile(path).probe();
        if (!p.ok)
            continue;
        auto e = std::make_unique<SkinEntry>();
        e->kind = 2;
        e->skinId = p.skinId;
        // Only the last suffix is dropped: "blue.v2.skin" is listed as "blue.v2".
        e->name = cut(QFileInfo(file).completeBaseName(), kMaxNameLength);
        e->path = path;
        e->size = p.totalSize;
        e->compatible = p.compatible;
        entries_.push_back(std::move(e));
    }
}

QString systemSkinsFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/tallybrook/skins"));
}

void SkinLibrary::sortEntries()
{
    // Ordinal UTF-16 comparison; equal names keep their order.
    const auto greater = [](const SkinEntry& a, const SkinEntry& b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) > 0;
    };
    // A bubble sort: each pass moves the greatest remaining name to position i. Only a strictly
    // greater name is swapped, which is what makes the sort stable. Being ordinal, it puts "Zinc"
    // before "amber".
    for (int i = count() - 1; i >= 1; --i)
        for (int j = 0; j < i; ++j)
            if (greater(*entries_[std::size_t(j)], *entries_[std::size_t(j + 1)]))
                std::swap(entries_[std::size_t(j)], entries_[std::size_t(j + 1)]);
    // Positions are stored in the entries, so they have to be renumbered after each change of
    // order or count.
    for (int i = 0; i < count(); ++i)
        entries_[std::size_t(i)]->listPosition = i;
}

void SkinLibrary::rescan()
{
    if (removing_)
        return;
    const bool hadCurrent = currentEntry_ != nullptr;
    // Clearing the list destroys the entries, so the pointer into it is dropped first and found
    // again by id below. The loaded skin itself is not touched.
    currentEntry_ = nullptr;
    entries_.clear();
    addBuiltin();
    enumerateInstalled();
    sortEntries();
    // The first entry with the id, as selectSkin takes it.
    for (const auto& e : entries_)
        if (hadCurrent && e->skinId == currentSkinId_) {
            currentEntry_ = e.get();
            break;
        }
    currentPosition_ = currentEntry_ ? currentEntry_->listPosition : 0;
}

// Gives a separate skin object that is not loaded yet; the caller owns it and must call load
// before drawing with it.
std::unique_ptr<SkinFile> SkinLibrary::makeSkinFile(const SkinEntry& e) const
{
    if (e.kind == 1)
        return std::make_unique<SkinFile>(e.resourceBytes, e.name);
    return std::make_unique<SkinFile>(e.path, e.name);
}

SkinFile& SkinLibrary::selectSkin(std::int32_t& skinId, int scaleShift, int colourScheme)
{
    const SkinEntry* chosen = nullptr;
    // A negative id matches no entry, so it leads to the first entry of the list, just as an
    // unknown id does.
    for (const auto& e : entries_)
        if (skinId >= 0 && e->skinId == std::uint32_t(skinId)) {
            chosen = e.get();
            break;
        }
    if (!chosen && !entries_.empty())
        chosen = entries_.front().get();

    currentEntry_ = chosen;
    currentPosition_ = chosen ? chosen->listPosition : 0;
    currentSkinId_ = chosen ? chosen->skinId : 0;

    const bool cursor = guiRunning();
    if (cursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The optional holds the skin inside itself, so destroying and re-making it keeps the address
    // that callers hold. Pictures taken from the old skin are gone from here on.
    current_.reset();
    if (!chosen)
        current_.emplace(std::span<const std::uint8_t>{});
    else if (chosen->kind == 1)
        current_.emplace(chosen->resourceBytes, chosen->name);
    else
        current_.emplace(chosen->path, chosen->name);
    // The caller's id is overwritten with the one really chosen: if 7 was asked for and is not
    // listed, it gets the id of the first entry, or 0 for an empty list.
    skinId = std::int32_t(currentSkinId_);
    current_->load(scaleShift, colourScheme);
    if (cursor)
        QGuiApplication::restoreOverrideCursor();
    return *current_;
}

QString SkinLibrary::entryName(const QString& registered)
{
    return cut(registered, kMaxNameLength);
}

std::vector<SkinRow> SkinLibrary::rows() const
{
    std::vector<SkinRow> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) {
        SkinRow r;
        // The mark counts towards the limit, so an incompatible skin with a name of 29 characters
        // loses the last two in its row.
        r.nameText = cut(e->compatible ? e->name : QStringLiteral("* ") + e->name, kRowTextLength);
        // Whole kilobytes plus one, so a small file never shows as zero: 500 bytes give 1 and
        // 10240 bytes give 11.
        if (e->kind != 1)
            r.sizeText = toQString(res::text(41209)).replace(QStringLiteral("%s"), QString::number(e->size / 1024 + 1));
        r.compatible = e->compatible;
        r.current = e->skinId == currentSkinId_;
        r.removable = e->kind == 0;
        r.selected = r.current;
        out.push_back(std::move(r));
    }
    return out;
}

std::uint32_t SkinLibrary::skinIdAt(int position) const
{
    return position >= 0 && position < count() ? entries_[std::size_t(position)]->skinId : 0;
}

// ---- removal ------------------------------------------------------------------------

void SkinLibrary::onWindowThread(std::function<void()> call)
{
    // Queued calls run in the order they were posted, in the event loop of the thread that created
    // the receiver. Calls still waiting when the receiver is destroyed are discarded.
    QMetaObject::invokeMethod(windowThread_.get(), std::move(call), Qt::QueuedConnection);
}

bool SkinLibrary::removeSkin(int position, QObject* ownerWindow)
{
    if (removing_ || position < 0 || position >= count() || entries_[std::size_t(position)]->kind != 0)
        return false;
    // Assigning to a std::thread that is still joinable ends the program, so an earlier worker is
    // joined first.
    if (worker_.joinable())
        worker_.join();
    // The position is remembered until the report arrives. It stays valid because rescan does
    // nothing while removing_ is set.
    removalIndex_ = position;
    installName_ = skinInstallName(entries_[std::size_t(position)]->name);
    removing_ = true;
    stopRemoval_ = false;

    QStringList arguments;
    if (!dataFolder_.isEmpty())
        arguments << QStringLiteral("--data-dir") << dataFolder_;
    // The name travels as one argument; no shell sees it.
    arguments << QStringLiteral("remove") << installName_;
    // Program and arguments are copied into the thread, so a later setUninstaller does not disturb
    // a running removal.
    worker_ = std::thread(&SkinLibrary::runRemoval, this, uninstaller_, arguments, QPointer<QObject>(ownerWindow));
    return true;
}

// Runs on the worker thread. The process is created and waited for here with blocking calls, so no
// event loop is needed on this thread.
void SkinLibrary::runRemoval(QString program, QStringList arguments, QPointer<QObject> owner)
{
    const auto report = [this, owner](bool failed) {
        onWindowThread([owner, failed] {
            // The owner is tested when the call runs on the window thread, as the window may have
            // been closed since the removal began; then no message is posted.
            if (owner)
                postProgramMessage(owner.data(), SkinRemovalMessage, failed ? 1 : 0, 0);
        });
    };

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The uninstaller has no one to answer it: reading input meets the end of file at once, its
    // normal output is dropped and only its errors reach the program's own error stream.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    // When the program cannot be started, neither the close flag nor the wait cursor has been set,
    // so the failure report is enough.
    if (!process.waitForStarted(-1)) {
        report(true);
        return;
    }

    onWindowThread([this] {
        if (ignoreNextClose_)
            ignoreNextClose_(true);
        if (guiRunning() && !waitCursorShown_) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            waitCursorShown_ = true;
        }
    });
    while (!process.waitForFinished(100)) {
        // waitForFinished also returns false when the process is no longer running, not just on a
        // timeout; without this test the loop could go on for ever.
        if (process.state() == QProcess::NotRunning)
            break;
        if (stopRemoval_) {
            process.kill();
            // The killed process is waited for, so that it has ended before the QProcess is
            // destroyed. Its exit status then counts as a failure below.
            process.waitForFinished(-1);
            break;
        }
    }
    const bool failed = process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0;
    // Queued before the report, so the cursor is back and the close flag is withdrawn before the
    // owner gets the message. After a success the flag stays up for the close request it is meant
    // for.
    onWindowThread([this, failed] {
        if (waitCursorShown_ && guiRunning())
            QGuiApplication::restoreOverrideCursor();
        waitCursorShown_ = false;
        if (failed && ignoreNextClose_)
            ignoreNextClose_(false);
    });
    report(failed);
}

bool SkinLibrary::removalReported(std::intptr_t wParam)
{
    if (!removing_)
        return false;
    // Reporting is the worker's last step, so this join is short.
    if (worker_.joinable())
        worker_.join();
    // Cleared for a failure as well, so that another removal or a rescan is possible again.
    removing_ = false;
    if (wParam != 0 || removalIndex_ < 0 || removalIndex_ >= count())
        return false;
    // The loaded skin keeps its own copy of what it needs, should its entry go.
    if (currentEntry_ == entries_[std::size_t(removalIndex_)].get())
        currentEntry_ = nullptr;
    // The vector holds pointers, so the entries behind the gap move up without changing address
    // and currentEntry_ stays valid.
    entries_.erase(entries_.begin() + removalIndex_);
    for (int i = 0; i < count(); ++i)
        entries_[std::size_t(i)]->listPosition = i;
    if (currentEntry_)
        currentPosition_ = currentEntry_->listPosition;
    removalIndex_ = -1;
    return true;
}

// ---- preview ------------------------------------------------------------------------

void SkinLibrary::renderPreview(const SkinFile& skin, QImage& dc, const DisplayScale& scale, int colourScheme)
{
    // The field box picture is null because the preview draws no field box.
    const SkinPainter painter(skin, scale, QImage());
    painter.drawBackground(dc, QRect(0, 0, scale.px(240), scale.px(268)));
    painter.drawWindowFrame(dc);
    painter.drawDisplayFrame(dc, 46, colourScheme);
    painter.drawSeparator(dc, 113);

    KeySpriteSheet sprites;
    skin.fillSpriteSheet(SpriteSet::Simple, sprites);
    sprites.setImage(toSurface(skin.simpleKeyBitmap()));
    // Each key shows the first key face with its code.
    KeyLabelTable labels;
    // Several faces may share a code. With codes 5, 7, 5 the third is skipped, and a code beyond
    // the table is refused before it can index the array.
    std::array<bool, KeyLabelTable::kSize> seen{};
    for (const KeyFaceRecord& k : skin.keyFaces(0)) {
        if (k.code >= KeyLabelTable::kSize || seen[k.code])
            continue;
        seen[k.code] = true;
        labels.set(k.code, KeyLabel{k.labelDx, k.labelDy, k.sourceX, k.sourceY, k.width, k.height});
    }
    labels.setImage(toSurface(skin.simpleLabelBitmap()));
    for (const KeyDef& d : keypadLayout(Mode::Simple).keys) {
        const KeySprite& s = sprites.sprite(d.kind);
        // The margins are part of the sprite but not of the key, so they are taken off its width
        // and height.
        KeyButton key(d.kind, scale.px(d.x), scale.px(d.y), s.width - s.marginX, s.height - s.marginY,
                      d.behaviour, d.codes[0]);
        key.draw(dc, sprites, labels);
    }

    QPainter p(&dc);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setFont(createUiFont(13, 600, 0, false, scale.scaleShift));
    p.drawText(scale.rect(0, 7, 240, 22), Qt::AlignCenter, toQString(res::text(41207)).replace(QStringLiteral("%s"), skin.name()));
    p.setFont(createUiFont(13, 400, 0, false, scale.scaleShift));
    p.drawText(scale.rect(0, 22, 240, 44), Qt::AlignCenter, toQString(res::text(41208)));
}

void SkinLibrary::previewInto(int position, QImage& dc, const DisplayScale& scale, int colourScheme) const
{
    // This comes before the position check, so even a position outside the list leaves the caller
    // with a surface of the preview's size.
    if (dc.isNull())
        dc = makeSurface(scale.px(240), scale.px(268));
    if (position < 0 || position >= count())
        return;
    // The preview works on its own skin, freed on return, so the selected skin and its pictures
    // stay as they are.
    const std::unique_ptr<SkinFile> skin = makeSkinFile(*entries_[std::size_t(position)]);
    skin->load(scale.scaleShift, colourScheme);
    renderPreview(*skin, dc, scale, colourScheme);
}

} // namespace tb
