#pragma once
// A short sound of the program (WAV data compiled in), played asynchronously.
// Without an audio device, or without the data, playing is silent.
#include <memory>
#include <QByteArray>
#include <QObject>

class QSoundEffect;
class QTemporaryFile;

namespace tb {

class SoundEffect : public QObject {
    Q_OBJECT
public:
    // The WAV resource by id (180 the key click).
    explicit SoundEffect(int assetId, QObject* parent = nullptr);
    SoundEffect(const QByteArray& wavData, QObject* parent = nullptr);
    ~SoundEffect() override;

    void play();
    // True when a device and the data are there (the first play decides).
    bool isAudible();
    int playCount() const { return playCount_; }

private:
    void prepare();

    QByteArray data_;
    bool prepared_ = false;
    int playCount_ = 0;
    std::unique_ptr<QTemporaryFile> file_;
    QSoundEffect* effect_ = nullptr;
};

} // namespace tb
