#pragma once
// Every skin the user can choose: the built-in one and the installed ones listed in
// the skin registry ("skins.ini" in the data folder, group [Skins], display name =
// full path of the skin file). The library loads the selected skin for the main
// window, gives the Settings dialog one row per skin, renders previews and removes
// installed skins through the uninstaller (`tallybrook-skin remove`).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/DisplayScale.h"
#include "skin/SkinFile.h"
#include "skin/format/SkinRegistryFile.h"

class QImage;
class QObject;

namespace tb {

// The skin registry file (skin/format/SkinRegistryFile) in the window's texts.
// The program only reads it (creating an empty one when it is missing);
// `tallybrook-skin` writes it.
struct SkinRegistry {
    struct Item {
        QString name; // display name, as registered
        QString path; // full path of the skin file
    };
    static QString filePath(const QString& dataFolder);   // <data>/skins.ini
    static QString skinsFolder(const QString& dataFolder); // <data>/skins, where installs are copied
    // The registered skins in file order; nothing for an empty folder, a missing
    // file or one over the size limit (`status` tells which).
    static std::vector<Item> read(const QString& dataFolder, ReadStatus* status = nullptr);
    // Writes an empty registry when there is none; false when it cannot be made.
    static bool createWhenMissing(const QString& dataFolder);
    static SkinRegistryFile::Edit add(const QString& dataFolder, const QString& name, const QString& path);
    static SkinRegistryFile::Edit remove(const QString& dataFolder, const QString& name);
};

// "Brindlewerk9 Tallybrook " and the name without its fifth character (a name of
// four characters or fewer whole): the argument the uninstaller gets.
QString skinInstallName(const QString& name);

// The shipped skins of an installed program: share/tallybrook/skins beside the
// folder of the running program (bin/).
QString systemSkinsFolder();

inline constexpr std::uint32_t kBuiltinSkinId = 0;

struct SkinEntry {
    std::uint32_t skinId = 0;  // kBuiltinSkinId for the built-in skin
    QString name;              // at most kMaxNameLength characters
    int kind = 0;              // 1 built-in, 0 installed file, 2 system skin (shipped, not removable)
    QString path;              // installed skins
    std::span<const std::uint8_t> resourceBytes; // built-in only
    std::uint32_t size = 0;    // totalSize of an installed skin
    bool compatible = false;
    int listPosition = 0;      // index after sorting
};

struct SkinRow {
    QString nameText; // the name, or "* " and the name for an incompatible skin
    QString sizeText; // "N KB" (size / 1024 + 1); empty for the built-in skin
    bool compatible = false;
    bool current = false;   // the entry's skinId is the current one
    bool removable = false; // installed skins only
    bool selected = false;  // starts as current
};

struct SkinLibraryOptions {
    QString dataFolder;  // where the registry lives; empty: no installed skins
    QString uninstaller; // empty: the tallybrook-skin next to the running program
};

class SkinLibrary {
public:
    static constexpr int kMaxEntries = 100;
    static constexpr int kMaxNameLength = 29;
    static constexpr int kRowTextLength = 29; // the row's buffers hold 30 with the terminator

    // The built-in entry, the installed skins, sorted by name.
    // `systemSkins`: the folder of the shipped skins (*.skin, listed, never removed).
    explicit SkinLibrary(SkinLibraryOptions options = {}, const QString& systemSkins = {});
    // Waits for a running removal (its uninstaller is stopped first).
    ~SkinLibrary();
    SkinLibrary(const SkinLibrary&) = delete;
    SkinLibrary& operator=(const SkinLibrary&) = delete;

    // Loads the first skin with this id, or the first of the list when none has it,
    // and writes the id taken back. The returned skin keeps its address for the
    // library's life: after a later selection its users only re-take its pictures.
    SkinFile& selectSkin(std::int32_t& skinId, int scaleShift, int colourScheme);
    // The loaded skin (nothing loaded before the first selectSkin).
    SkinFile& currentSkin() { return *current_; }

    // Reads the registry again (skins installed or removed since); the loaded skin
    // stays current by its id. Nothing while a removal runs: its position must hold.
    void rescan();

    int count() const { return int(entries_.size()); }
    const SkinEntry& entry(int position) const { return *entries_[std::size_t(position)]; }
    std::uint32_t currentSkinId() const { return currentSkinId_; }
    int currentPosition() const { return currentPosition_; }

    // A registered name as the list shows it (cut to kMaxNameLength).
    static QString entryName(const QString& registered);

    std::vector<SkinRow> rows() const;
    // 0 for a position outside the list.
    std::uint32_t skinIdAt(int position) const;

    // Starts the uninstaller for the installed skin at `position` on a worker thread
    // and returns at once; the result comes as SkinRemovalMessage (0x8008) to
    // `ownerWindow`, wParam 1 failure, 0 success. The owner hands the report to
    // removalReported. False (and no report) for the built-in skin, a position
    // outside the list, or while another removal runs.
    bool removeSkin(int position, QObject* ownerWindow);
    // On the window thread, for the 0x8008 report: a success takes the entry out of
    // the list. Returns whether the list changed.
    bool removalReported(std::intptr_t wParam);
    bool removalRunning() const { return removing_; }
    // The install name of the last removal.
    const QString& installName() const { return installName_; }

    // Called on the window thread: true when the uninstaller has started, false when
    // it failed (the window swallows one close request while the flag is up).
    void setIgnoreNextCloseHook(std::function<void(bool)> hook) { ignoreNextClose_ = std::move(hook); }
    void setUninstaller(const QString& path) { uninstaller_ = path; }
    const QString& uninstaller() const { return uninstaller_; }
    const QString& dataFolder() const { return dataFolder_; }
    // How the registry was read at construction: over its size limit it was
    // taken as empty, which the window says once.
    ReadStatus registryStatus() const { return registryStatus_; }

    // Draws the skin's preview into `dc` (240 x 268 base pixels): background, frames,
    // the Simple keypad in the up look and the two caption lines.
    static void renderPreview(const SkinFile& skin, QImage& dc, const DisplayScale& scale, int colourScheme);
    // The preview of the entry at `position` (a fresh surface when dc is null).
    void previewInto(int position, QImage& dc, const DisplayScale& scale, int colourScheme) const;

private:
    void addBuiltin();
    void enumerateInstalled();
    void enumerateSystem(const QString& folder);
    void sortEntries();
    std::unique_ptr<SkinFile> makeSkinFile(const SkinEntry& e) const;
    void runRemoval(QString program, QStringList arguments, QPointer<QObject> owner);
    // Runs `call` later on the window thread.
    void onWindowThread(std::function<void()> call);

    QString dataFolder_;
    QString uninstaller_;
    ReadStatus registryStatus_ = ReadStatus::Missing;
    std::vector<std::unique_ptr<SkinEntry>> entries_;
    std::uint32_t currentSkinId_ = 0;
    const SkinEntry* currentEntry_ = nullptr;
    int currentPosition_ = 0;
    // One object at one address, re-made in place on every selection.
    std::optional<SkinFile> current_;

    int removalIndex_ = -1;
    QString installName_;
    std::function<void(bool)> ignoreNextClose_;
    bool removing_ = false;
    std::atomic<bool> stopRemoval_{false};
    std::thread worker_;
    std::unique_ptr<QObject> windowThread_; // receives the worker's calls
    bool waitCursorShown_ = false;
};

} // namespace tb
