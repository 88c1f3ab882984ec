#pragma once
// One skin: read from an installed file or from the built-in skin's bytes, then
// loaded into pictures (QImage, RGB32, device pixels) and tables for the keypad and
// the screen drawing. The SkinFile owns everything it loaded; users borrow the
// pictures while the skin lives. The pictures are decoded on first use (most of
// them belong to modes or schemes not on the screen), from the bytes the skin keeps.
#include <array>
#include <cstdint>
#include <future>
#include <span>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QString>

#include "engine/Mode.h"
#include "resources/Language.h"
#include "skin/format/SkinReader.h"

namespace tb {

class KeyLabelTable;
class KeySpriteSheet;

class SkinFile {
public:
    // A file skin (isFile): nothing is read until probe or load.
    explicit SkinFile(const QString& path, const QString& name = {});
    // A memory skin (the built-in one): the bytes are not owned and must outlive it.
    explicit SkinFile(std::span<const std::uint8_t> bytes, const QString& name = {});
    ~SkinFile();
    SkinFile(const SkinFile&) = delete;
    SkinFile& operator=(const SkinFile&) = delete;

    // Validity, skinId, compatibility and totalSize from the header alone. Only file
    // skins can be valid; a memory skin always reports not ok.
    SkinProbe probe() const;

    // Loads the whole skin: pictures doubled and records shifted when `scaleShift`
    // is 1; the scheme brush from `colourScheme`. isLoaded is set whatever happened;
    // a damaged skin loads what it can. Returns whether the header could be read
    // (a file of the wrong size or that cannot be read loads nothing).
    bool load(int scaleShift, int colourScheme);
    // Drops everything loaded (only when loaded).
    void release();
    // Starts decoding, each on a worker thread, the pictures that the first screen of
    // `mode` in `colourScheme` draws, so that the start does not wait for them; the
    // accessors take the results (waiting only for one still running).
    void decodeAhead(Mode mode, int colourScheme);

    bool isFile() const { return isFile_; }
    bool isLoaded() const { return isLoaded_; }
    const QString& name() const { return name_; }
    const QString& path() const { return path_; }
    std::span<const std::uint8_t> resourceBytes() const { return resourceBytes_; }
    // The header as read by load (skinId, format levels, ...).
    const SkinHeader& header() const { return content_.header; }

    // Background: kind 0 colour and brush, kind 1 tiled picture (tile size already
    // scaled); any other kind draws no background.
    int backgroundKind() const { return content_.backgroundKind; }
    std::uint32_t backgroundColour() const { return content_.backgroundColour; }
    const QBrush& backgroundBrush() const { return backgroundBrush_; }
    const QImage& backgroundBitmap() const { return background_; }
    int tileWidth() const { return content_.tileWidth; }
    int tileHeight() const { return content_.tileHeight; }

    const QImage& windowFrameBitmap() const { return picture(WindowFrame); }
    // Colours are 0x00BBGGRR.
    std::uint32_t shadowColour() const { return content_.shadowColour; }
    std::uint32_t highlightColour() const { return content_.highlightColour; }

    // The read-out background of the current colour scheme.
    std::uint32_t schemeColour() const { return schemeColour_; }
    const QBrush& schemeBrush() const { return schemeBrush_; }
    // Recomputes the scheme colour and brush (after the user changed the scheme).
    void refreshSchemeBrush(int colourScheme);

    // The read-out frame of scheme 0..3 (null for another scheme or when absent).
    const QImage& displayFrameBitmap(int scheme) const;
    const QImage& simpleKeyBitmap() const { return picture(SimpleKey); }
    const QImage& keyBitmap() const { return picture(Key); }
    const QImage& simpleLabelBitmap() const { return picture(SimpleLabel); }
    const QImage& labelBitmap() const { return picture(Label); }
    // simpleKeyBitmap / simpleLabelBitmap for mode 0, keyBitmap / labelBitmap otherwise.
    const QImage& keyBitmap(int mode) const { return picture(mode == toInt(Mode::Simple) ? SimpleKey : Key); }
    const QImage& labelBitmap(int mode) const { return picture(mode == toInt(Mode::Simple) ? SimpleLabel : Label); }
    const QImage& converterCaptionBitmap() const { return picture(ConverterCaption); }
    const QImage& mortgageCaptionBitmap() const { return picture(MortgageCaption); }
    const QImage& tipCaptionBitmap() const { return picture(TipCaption); }

    // The captions of a mode's panel (units, currency, mortgage, tip; nothing for
    // the other modes) in `language`: the records of the mode and the picture they
    // copy from. English takes the skin's second caption set when the skin has a
    // complete one (SkinContent::hasAltCaptions) and its picture decodes; Chinese,
    // and a skin without that set, the first set.
    struct PanelCaptions {
        std::span<const PanelLabelRecord> labels;
        const QImage* picture = nullptr;
    };
    PanelCaptions panelCaptions(Mode mode, res::Language language) const;
    bool hasAltCaptions() const { return content_.hasAltCaptions; }

    // Tables (already scaled): 18 panel labels (0-3 unit converter, 4-7 currency,
    // 8-12 mortgage, 13-17 tip), 21 sprites (5 simple, 11 scientific, 5 money), and
    // each mode's key faces.
    std::span<const PanelLabelRecord> panelLabels() const { return content_.panelLabels; }
    std::span<const SpriteRecord> sprites() const { return content_.sprites; }
    std::span<const SpriteRecord> sprites(SpriteSet set) const { return content_.spriteSet(set); }
    std::span<const KeyFaceRecord> keyFaces(int mode) const { return content_.keyFacesOf(mode); }

    // Clears the table and enters every key face of the mode by its code; a later
    // record for a code replaces an earlier one. The label picture is not set here.
    void fillKeyLabelTable(int mode, KeyLabelTable& table) const;
    // Appends the records of one sprite set (spriteSetForMode gives a mode's set).
    void fillSpriteSheet(SpriteSet set, KeySpriteSheet& sheet) const;

    // One PNG image of a skin's bytes as a picture, doubled when `scaleShift` is 1
    // (null when it does not decode); also used to render skin previews.
    static QImage decodePngImage(std::span<const std::uint8_t> bytes, std::uint32_t offset, int scaleShift = 0);
    // A decoded bitmap as an RGB32 picture.
    static QImage toImage(const DibImage& dib);
    // Where the pictures that the first screen of `mode` in `colourScheme` draws lie
    // in a skin of this header (the ones decodeAhead starts).
    static std::vector<std::uint32_t> firstPictureOffsets(const SkinHeader& header, Mode mode, int colourScheme);

private:
    enum PictureId {
        WindowFrame,
        DisplayFrame0,
        ConverterCaption = DisplayFrame0 + 4,
        MortgageCaption,
        TipCaption,
        SimpleKey,
        Key,
        SimpleLabel,
        Label,
        AltConverterCaption,
        AltMortgageCaption,
        AltTipCaption,
        PictureCount
    };
    struct Picture {
        std::uint32_t offset = 0;
        bool pending = false; // not decoded yet
        QImage image;
        std::future<QImage> ahead; // a worker decoding it, when started
    };
    static std::vector<PictureId> firstPictures(Mode mode, int colourScheme);
    static std::uint32_t pictureOffset(const SkinHeader& header, PictureId id);
    const QImage& picture(PictureId id) const;
    QImage decode(std::uint32_t offset) const;
    void waitForWorkers();
    std::span<const std::uint8_t> bytes() const
    {
        return isFile_ ? std::span<const std::uint8_t>(fileBytes_) : resourceBytes_;
    }

    QString name_;
    QString path_;
    std::span<const std::uint8_t> resourceBytes_;
    std::vector<std::uint8_t> fileBytes_; // a loaded file skin's bytes, for the pictures not decoded yet
    bool isFile_ = false;
    bool isLoaded_ = false;
    int scaleShift_ = 0;

    SkinContent content_;
    QBrush backgroundBrush_;
    QImage background_;
    std::uint32_t schemeColour_ = 0;
    QBrush schemeBrush_;
    // Filled in by the const accessors; the skin is only used on the GUI thread
    // (the workers of decodeAhead only read the bytes and fill their futures).
    mutable std::array<Picture, PictureCount> pictures_;
};

} // namespace tb
