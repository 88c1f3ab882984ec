#include "platform/SoundEffect.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QUrl>

#include "platform/AssetImages.h"

namespace tb {

SoundEffect::SoundEffect(int assetId, QObject* parent) : SoundEffect(assetBytes(assetId), parent) {}

SoundEffect::SoundEffect(const QByteArray& wavData, QObject* parent) : QObject(parent), data_(wavData) {}

SoundEffect::~SoundEffect() = default;

void SoundEffect::prepare()
{
    prepared_ = true;
    if (data_.isEmpty() || QMediaDevices::audioOutputs().isEmpty())
        return;
    // QSoundEffect plays from a URL, so the embedded data goes to a private temporary file.
    file_ = std::make_unique<QTemporaryFile>(QStringLiteral("tallybrook-XXXXXX.wav"));
    if (!file_->open() || file_->write(data_) != data_.size() || !file_->flush()) {
        file_.reset();
        return;
    }
    effect_ = new QSoundEffect(this);
    effect_->setSource(QUrl::fromLocalFile(file_->fileName()));
}

bool SoundEffect::isAudible()
{
    if (!prepared_)
        prepare();
    return effect_ != nullptr;
}

void SoundEffect::play()
{
    ++playCount_;
    if (!prepared_)
        prepare();
    if (effect_)
        effect_->play();
}

} // namespace tb
