// The sound module: Qt Multimedia behind the plain table of platform/SoundModule.h.
#include <memory>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QUrl>

#include "platform/SoundModule.h"

namespace {

struct Player {
    // QSoundEffect plays from a URL, so the data goes to a private temporary file.
    QTemporaryFile file{QStringLiteral("tallybrook-XXXXXX.wav")};
    QSoundEffect effect;
};

void* openPlayer(const char* wav, std::size_t size)
{
    if (!wav || size == 0 || QMediaDevices::audioOutputs().isEmpty())
        return nullptr;
    auto player = std::make_unique<Player>();
    if (!player->file.open() || player->file.write(wav, qint64(size)) != qint64(size) || !player->file.flush())
        return nullptr;
    player->effect.setSource(QUrl::fromLocalFile(player->file.fileName()));
    return player.release();
}

void playPlayer(void* player) { static_cast<Player*>(player)->effect.play(); }

void closePlayer(void* player) { delete static_cast<Player*>(player); }

constexpr TbSoundModule kModule{kTbSoundModuleVersion, openPlayer, playPlayer, closePlayer};

} // namespace

extern "C" __attribute__((visibility("default"))) const TbSoundModule* tallybrook_sound_module() { return &kModule; }
