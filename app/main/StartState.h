#pragma once
// What a start makes before its window: the data folder and its lock, the
// preferences, the state, and the built-in skin's first pictures. None of it needs
// the display, so the program makes it on a worker while QApplication connects.
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "app/core/AppState.h"
#include "app/core/Preferences.h"
#include "app/core/StartChoices.h"
#include "app/gui/WindowWarningSink.h"
#include "engine/FileIo.h"
#include "engine/Mode.h"
#include "engine/RandomSource.h"
#include "resources/Language.h"
#include "skin/SkinPicturesAhead.h"

namespace tb {

// A text of the table with "%s" replaced by `arg`.
QString textWith(int id, const QString& arg);

struct StartRequest {
    std::string dataDir;                    // --data-dir; empty: the default folder
    bool useFolder = true;                  // a screenshot without --data-dir uses none
    std::optional<res::Language> language;  // --lang
    std::optional<Mode> mode;               // --mode, or the mode of the page shown
    int viewSize = 0;                       // --scale; 0: the saved choice, else the screen
    bool builtinSkinAhead = true;           // false when --skin names the skin
};

class StartState {
public:
    StartState(StartRequest request, EnvironmentLookup environment);
    StartState(const StartState&) = delete;
    StartState& operator=(const StartState&) = delete;

    // Chooses the folder and tries its lock; loads the rest at once unless another
    // program holds the lock (that one is asked to come forward first).
    void prepare();
    // Loads the preferences and the state (for a start that got the lock late); the
    // folder's problems go to the warnings first.
    void load();
    bool loaded() const { return state_ != nullptr; }
    // The first pictures are no longer needed once the window is made.
    void dropAheadPictures() { pictures_.reset(); }

    const QString& folder() const { return folder_; }
    const QString& folderProblem() const { return folderProblem_; }
    // Null without a folder.
    FileLock* lock() const { return lock_.get(); }
    // Nothing is written when the folder cannot be locked.
    bool saving() const { return !lock_ || lock_->held(); }
    Preferences& preferences() { return *preferences_; }
    // The view size asked for on the command line, else the saved one; 0: the screen's.
    int viewSize() const;
    AppState& state() { return *state_; }
    WindowWarningSink& warnings() { return warnings_; }

private:
    StartRequest request_;
    EnvironmentLookup environment_;
    QString folder_, folderProblem_;
    std::unique_ptr<FileLock> lock_;
    WindowWarningSink warnings_;
    DefaultRandomSource random_;
    std::optional<Preferences> preferences_;
    std::unique_ptr<AppState> state_;
    std::optional<SkinPicturesAhead> pictures_;
};

} // namespace tb
