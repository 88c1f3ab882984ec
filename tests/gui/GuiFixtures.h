#pragma once
// Shared fixtures of the gui tests: the application object, a synthetic skin whose
// pictures are solid known colours (so that pixel checks say which piece was
// drawn), and a poster that records the keypad's messages.
#include <cstdint>
#include <span>
#include <vector>

#include <QBuffer>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include "platform/ProgramMessages.h"
#include "skin/format/SkinReader.h"
#include "tests/engine/ScratchFolderTest.h"

namespace tb::test {

// A configuration folder of this test run's own, removed at exit: what Qt
// remembers there (the file dialogs' last folder and history) must neither come
// from the user's nor another run's settings, nor go to them.
struct ScratchConfig {
    std::string folder = makeScratchFolder("tb-gui-config");
    ~ScratchConfig()
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
};

inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "gui-test";
    static char* argv[] = {name, nullptr};
    static ScratchConfig config;
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!config.folder.empty())
            qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.folder));
        return new QApplication(argc, argv);
    }();
    return *instance;
}

// A key press without modifiers, sent straight to `w`.
inline void key(QWidget* w, int k)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

struct RecordingPoster final : MessagePoster {
    void post(ProgramMessage message, std::intptr_t wParam, std::intptr_t) override
    {
        if (message == KeypadKeyMessage)
            codes.push_back(int(wParam));
    }
    std::vector<int> codes;
};

// Colours of the synthetic skin.
inline const QRgb kBackground = qRgb(10, 20, 30);
inline const QRgb kKeyUp = qRgb(200, 0, 0);
inline const QRgb kKeyDown = qRgb(0, 200, 0);
inline const QRgb kLabelUp = qRgb(0, 0, 200);
inline const QRgb kLabelDown = qRgb(200, 200, 0);
inline const QRgb kWindowFrame = qRgb(90, 90, 90);
inline const QRgb kDisplayFrame = qRgb(50, 60, 70);

// The built-in geometry: sprite sets of the three keypads.
inline const std::vector<SpriteRecord> kSimpleSprites{
    {0, 0, 76, 0, 37, 33}, {0, 0, 0, 0, 76, 28}, {0, 0, 113, 0, 37, 33}, {0, 0, 76, 66, 37, 33}, {0, 0, 0, 56, 76, 28}};
inline const std::vector<SpriteRecord> kScientificSprites{
    {0, 0, 0, 0, 37, 25},  {0, 0, 37, 0, 37, 25},  {0, 0, 74, 0, 37, 25},  {0, 0, 111, 0, 37, 25},
    {0, 0, 0, 86, 37, 18}, {0, 0, 0, 50, 49, 18},  {0, 0, 48, 50, 47, 18}, {0, 0, 94, 50, 31, 18},
    {0, 0, 124, 50, 65, 18}, {0, 0, 37, 86, 63, 18}, {0, 0, 99, 86, 46, 18}};
inline const std::vector<SpriteRecord> kMoneySprites{
    {0, 0, 0, 0, 37, 25}, {0, 0, 37, 0, 37, 25}, {0, 0, 74, 0, 37, 25}, {0, 0, 148, 0, 37, 25}, {0, 0, 145, 86, 57, 21}};

inline QImage solid(int w, int h, QRgb c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// A key picture: each sprite's normal piece up-coloured, its pressed piece below down-coloured.
inline QImage keyPicture(int w, int h, const std::vector<SpriteRecord>& sprites)
{
    QImage image = solid(w, h, qRgb(255, 255, 255));
    for (const SpriteRecord& s : sprites)
        for (int y = 0; y < 2 * s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (s.sourceX + x < w && s.sourceY + y < h)
                    image.setPixel(s.sourceX + x, s.sourceY + y, y < s.height ? kKeyUp : kKeyDown);
    return image;
}

// A label picture: a 6 x 4 normal label at (0, 0), its pressed version at (0, 4).
inline QImage labelPicture()
{
    QImage image = solid(20, 8, qRgb(255, 255, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, y < 4 ? kLabelUp : kLabelDown);
    return image;
}

inline std::vector<std::uint8_t> png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

// Every key code of every mode gets the 6 x 4 label at (2, 2) from the key's corner,
// except the codes in `unlabelled`.
inline std::vector<std::uint8_t> syntheticSkin(std::vector<int> unlabelled = {})
{
    SkinHeader h;
    h.formatLevelA = h.formatLevelB = 2;
    h.backgroundKind = 0;
    h.backgroundColour = std::uint32_t(qRed(kBackground) | qGreen(kBackground) << 8 | qBlue(kBackground) << 16);
    h.shadowColour = 0x101010;
    h.highlightColour = 0xF0F0F0;
    std::vector<std::uint8_t> out(skinfmt::kHeaderSize);
    auto put = [&](const std::vector<std::uint8_t>& bytes) {
        const auto at = std::uint32_t(out.size());
        out.insert(out.end(), bytes.begin(), bytes.end());
        return at;
    };
    auto put16 = [&](std::initializer_list<int> values) {
        for (int v : values) {
            out.push_back(std::uint8_t(v & 0xFF));
            out.push_back(std::uint8_t(v >> 8));
        }
    };
    h.windowFrameImage = put(png(solid(12, 6, kWindowFrame)));
    for (auto& f : h.displayFrameImage)
        f = put(png(solid(18, 18, kDisplayFrame)));
    h.simpleKeyImage = put(png(keyPicture(150, 132, kSimpleSprites)));
    h.keyImage = put(png(keyPicture(202, 128, [] {
        auto all = kScientificSprites;
        all.insert(all.end(), kMoneySprites.begin(), kMoneySprites.end());
        return all;
    }())));
    h.simpleLabelImage = put(png(labelPicture()));
    h.labelImage = put(png(labelPicture()));
    auto sprites = [&](const std::vector<SpriteRecord>& set) {
        const auto at = std::uint32_t(out.size());
        for (const SpriteRecord& s : set)
            put16({s.marginX, s.marginY, s.sourceX, s.sourceY, s.width, s.height});
        return at;
    };
    h.simpleSprites = sprites(kSimpleSprites);
    h.scientificSprites = sprites(kScientificSprites);
    h.moneySprites = sprites(kMoneySprites);
    h.panelLabels = std::uint32_t(out.size());
    out.resize(out.size() + 18 * skinfmt::kPanelLabelRecordSize);
    const auto faces = std::uint32_t(out.size());
    int count = 0;
    for (int code = 1; code < 130; ++code) {
        if (std::find(unlabelled.begin(), unlabelled.end(), code) != unlabelled.end())
            continue;
        put16({code, 2, 2, 0, 0, 6, 4});
        ++count;
    }
    for (auto& d : h.keyFaces) {
        d.count1 = std::uint32_t(std::min(count, 128));
        d.offset1 = faces;
        d.count2 = std::uint32_t(count > 128 ? count - 128 : 0);
        d.offset2 = faces + 128 * 14;
    }
    h.totalSize = std::uint32_t(out.size());
    const auto head = h.serialise();
    std::copy(head.begin(), head.end(), out.begin());
    return out;
}

// A skin file's bytes with its header's id and format levels replaced; `size`
// other than 0 cuts or pads the file and records that size.
inline std::vector<std::uint8_t> withHeader(std::vector<std::uint8_t> bytes, std::uint16_t skinId,
                                            std::uint8_t levelA = 2, std::uint8_t levelB = 2, std::size_t size = 0)
{
    if (size)
        bytes.resize(size);
    SkinHeader h;
    if (!SkinHeader::parse(bytes, h))
        return bytes;
    h.skinId = skinId;
    h.formatLevelA = levelA;
    h.formatLevelB = levelB;
    h.totalSize = std::uint32_t(bytes.size());
    const auto head = h.serialise();
    std::copy(head.begin(), head.end(), bytes.begin());
    return bytes;
}

} // namespace tb::test
