/*
 * Plays WAV data through a sound library looked up at run time. Loading the library and opening a
 * player wait for the first play or audibility query, and each object tries only once. A step that
 * fails leaves the player null, and playing then does nothing but count.
 */
#include "platform/SoundEffect.h"

#include <QCoreApplication>
#include <QLibrary>

#include "platform/AssetImages.h"
#include "platform/SoundModule.h"

namespace tb {

namespace {

// Loaded once for the run and never unloaded: players of it may live to the end.
const TbSoundModule* soundModule()
{
    // The static keeps a failure as well, so a missing module is not looked for again. A table of
    // another version counts as no module.
    static const TbSoundModule* module = [] () -> const TbSoundModule* {
        // The QLibrary going out of scope does not unload the library, so the table stays valid.
        QLibrary library(SoundEffect::modulePath());
        using Entry = const TbSoundModule* (*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve("tallybrook_sound_module"));
        const TbSoundModule* found = entry ? entry() : nullptr;
        return found && found->version == kTbSoundModuleVersion ? found : nullptr;
    }();
    return module;
}

} // namespace

SoundEffect::SoundEffect(int assetId, QObject* parent) : SoundEffect(assetBytes(assetId), parent) {}

SoundEffect::SoundEffect(const QByteArray& wavData, QObject* parent) : QObject(parent), data_(wavData) {}

SoundEffect::~SoundEffect()
{
    // A player exists only if `module_` was set first, so the pointer needs no test of its own.
    if (player_)
        module_->close(player_);
}

QString SoundEffect::modulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/tallybrook/libtallybrook-sound.so");
}

void SoundEffect::prepare()
{
    prepared_ = true;
    if (data_.isEmpty())
        return;
    module_ = soundModule();
    if (module_)
        player_ = module_->open(data_.constData(), std::size_t(data_.size()));
}

bool SoundEffect::isAudible()
{
    if (!prepared_)
        prepare();
    return player_ != nullptr;
}

void SoundEffect::play()
{
    ++playCount_;
    if (!prepared_)
        prepare();
    if (player_)
        module_->play(player_);
}

} // namespace tb
