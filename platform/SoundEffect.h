#pragma once
// A short sound of the program (WAV data compiled in), played asynchronously
// through the sound module, which is loaded on the first play. Without the
// module, an audio device or the data, playing is silent.
#include <QByteArray>
#include <QObject>
#include <QString>

struct TbSoundModule;

namespace tb {

class SoundEffect : public QObject {
    Q_OBJECT
public:
    // The WAV resource by id (180 the key click).
    explicit SoundEffect(int assetId, QObject* parent = nullptr);
    SoundEffect(const QByteArray& wavData, QObject* parent = nullptr);
    ~SoundEffect() override;

    void play();
    // True when the module, a device and the data are there (the first play decides).
    bool isAudible();
    int playCount() const { return playCount_; }

    // Where the module is looked for: lib/tallybrook beside the executable's
    // folder, both installed (bin/..) and in the build tree.
    static QString modulePath();

private:
    void prepare();

    QByteArray data_;
    bool prepared_ = false;
    int playCount_ = 0;
    const TbSoundModule* module_ = nullptr;
    void* player_ = nullptr;
};

} // namespace tb
