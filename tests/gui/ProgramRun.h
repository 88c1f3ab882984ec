#pragma once
// One program run in a gui test, as the user starts it: the state on a data
// folder (empty: no files), the built-in skin and the main window, with the
// window's message boxes recorded instead of shown.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "app/core/AppState.h"
#include "app/gui/MainWindow.h"
#include "app/gui/WindowWarningSink.h"
#include "engine/RandomSource.h"
#include "gui/pages/Commands.h"
#include "platform/UiTexts.h"
#include "resources/AssetIds.h"
#include "resources/Resources.h"
#include "skin/SkinFile.h"
#include "tests/gui/GuiFixtures.h"

namespace tb::test {

inline void pump()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents();
}

struct RecordedMessage {
    QString text;
    MessageKind kind;
};

class ProgramRun {
public:
    // Without a mode the run starts in the one the folder's settings saved.
    explicit ProgramRun(const std::string& folder, std::optional<Mode> mode = Mode::Simple, int scale = 1)
        : app_(app()), skin_(res::asset(res::assetid::kBuiltinSkin), QStringLiteral("builtin")),
          state_(std::make_unique<AppState>(folder, warnings_, random_))
    {
        state_->load();
        if (mode)
            state_->settings().currentMode = *mode;
        const DisplayScale displayScale = DisplayScale::fromScale(scale);
        skin_.load(displayScale.scaleShift, state_->settings().colourScheme);
        MainWindowOptions options;
        options.sound = false;
        window_ = std::make_unique<MainWindow>(*state_, skin_, displayScale, texts_, options);
        warnings_.setReceiver(window_.get());
        window_->setMessageHandler([this](const QString& text, MessageKind kind) { messages.push_back({text, kind}); });
        window_->show();
        pump();
    }
    ~ProgramRun()
    {
        window_->runCommand(command::Exit);
        pump();
        window_.reset();
    }

    MainWindow& w() { return *window_; }
    AppState& state() { return *state_; }

    std::vector<RecordedMessage> messages;

private:
    QApplication& app_;
    UiTexts texts_;
    SkinFile skin_;
    WindowWarningSink warnings_;
    DefaultRandomSource random_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace tb::test
