#include "app/main/StartState.h"

#include "app/core/Separators.h"
#include "platform/DataFolder.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "skin/SkinLibrary.h"

namespace tb {

namespace {

constexpr int kUnlockedFolderTextId = 42302;

} // namespace

QString textWith(int id, const QString& arg)
{
    QString text = QString::fromStdU16String(std::u16string(res::text(id)));
    text.replace(QStringLiteral("%s"), arg);
    return text;
}

StartState::StartState(StartRequest request, EnvironmentLookup environment)
    : request_(std::move(request)), environment_(std::move(environment))
{
}

void StartState::prepare()
{
    if (request_.useFolder) {
        const DataFolderChoice choice = chooseDataFolder(QString::fromStdString(request_.dataDir));
        folder_ = choice.path;
        folderProblem_ = choice.problem;
    }
    if (!folder_.isEmpty()) {
        lock_ = std::make_unique<FileLock>(StateFilePaths::lockFileIn(folder_.toStdString()));
        if (lock_->state() == FileLock::State::Busy)
            return;
    }
    load();
}

int StartState::viewSize() const
{
    return request_.viewSize ? request_.viewSize : viewSizeFromName(preferences_->viewSize()).value_or(0);
}

void StartState::load()
{
    const std::string folder = folder_.toStdString();
    // The window opens and works; the box says why nothing will be kept.
    if (!folderProblem_.isEmpty())
        warnings_.post(folderProblem_.toStdU16String(), MessageKind::Warning);
    if (!saving())
        warnings_.post(textWith(kUnlockedFolderTextId, folder_).toStdU16String(), MessageKind::Error);
    if (lock_ && lock_->held())
        StateFilePaths::inFolder(folder).removeStaleTemporaries();
    // "preferences.ini": made with its keys when missing, so that they can be found.
    preferences_.emplace(Preferences::pathIn(folder));
    if (preferences_->load() == ReadStatus::Missing && saving() && !folder.empty()) {
        preferences_->setSkinInfoAddress("");
        preferences_->setSkinInfoPage("");
        preferences_->setUninstaller("");
        preferences_->save();
    }
    res::setLanguage(chooseLanguage(request_.language, preferences_->language(), environment_));
    state_ = std::make_unique<AppState>(folder, warnings_, random_);
    state_->setSavingAllowed(saving());
    state_->load();
    Settings& settings = state_->settings();
    state_->world().setSeparators(computeSeparators(settings, readSystemRegionalInfo()));
    if (request_.mode)
        settings.currentMode = *request_.mode;
    if (request_.builtinSkinAhead && settings.skinId == std::int32_t(kBuiltinSkinId)) {
        // The screen is not known yet: a 2x view is taken for doubled pictures (on a
        // screen that Qt doubles it is not, and the window decodes them itself).
        pictures_.emplace(res::asset(res::assetid::kBuiltinSkin), settings.currentMode, settings.colourScheme,
                          viewSize() >= 2 ? 1 : 0);
    }
}

} // namespace tb
