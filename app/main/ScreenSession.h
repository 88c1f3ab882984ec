#pragma once
// The core world and the composed screen of one mode, driven by keypad taps: what
// the window will own, here for headless screenshots and the preview window.
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <QImage>
#include <QObject>
#include <QString>

#include "app/core/CoreWorld.h"
#include "app/core/Settings.h"
#include "engine/RandomSource.h"
#include "engine/WarningSink.h"
#include "platform/DisplayScale.h"
#include "platform/ProgramMessages.h"
#include "platform/UiTexts.h"

namespace tb {

class MainScreen;
class SkinFile;
class SoundEffect;
struct ReadoutAssets;

// Collects the keypad's posted codes so that they are handled in order after the tap.
class QueuedPoster final : public MessagePoster {
public:
    struct Message {
        int message;
        std::intptr_t wParam, lParam;
    };
    void post(int message, std::intptr_t wParam, std::intptr_t lParam) override
    {
        queue.push_back({message, wParam, lParam});
    }
    std::vector<Message> queue;
};

// Engine warnings go to standard error, as the driver prints them.
class StderrWarningSink final : public WarningSink {
public:
    void post(std::u16string_view text, MessageKind kind) override;
};

class ScreenSession {
public:
    ScreenSession(const DisplayScale& scale, Settings settings, bool withSound);
    ~ScreenSession();

    // One token of the driver's syntax; an error text for an unknown token.
    std::optional<std::string> checkToken(const std::string& token) const;
    void type(const std::string& token);

    // A press and release at a device point of the keypad, with their codes handled.
    void tap(const QPoint& point);
    // Handles the codes the keypad posted.
    void deliverMessages();

    QImage screenImage();
    MainScreen& screen() { return *screen_; }
    CoreWorld& world() { return *world_; }
    const DisplayScale& scale() const { return scale_; }

private:
    void handleKey(int code);
    void applyKeypadChanges();
    bool tapKeyWithCode(int code);

    DisplayScale scale_;
    Settings settings_;
    StderrWarningSink warnings_;
    DefaultRandomSource random_;
    UiTexts uiTexts_;
    std::unique_ptr<CoreWorld> world_;
    std::unique_ptr<SkinFile> skin_;
    std::unique_ptr<ReadoutAssets> assets_;
    QueuedPoster poster_;
    std::unique_ptr<SoundEffect> click_;
    std::unique_ptr<MainScreen> screen_;
};

// Mode names of the command line (the driver's): simple ... tip; -1 when unknown.
int modeFromName(const std::string& name);

} // namespace tb
