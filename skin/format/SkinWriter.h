#pragma once
// The one writer of skin files, shared by the asset generator and
// `tallybrook-skin build`: the header, then the pictures back to back, then the
// record tables, every part at the absolute offset the header gives it.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "skin/format/SkinReader.h"

namespace tb {

// The pictures a skin file holds, in the order they are written.
enum class SkinPicture {
    WindowFrame, DisplayFrame0, DisplayFrame1, DisplayFrame2, DisplayFrame3,
    SimpleKey, SimpleLabel, Key, Label,
    ConverterCaption, MortgageCaption, TipCaption,
    AltConverterCaption, AltMortgageCaption, AltTipCaption,
    Background,
};
inline constexpr std::size_t kSkinPictureCount = 16;

// Everything that goes into a skin file, before offsets are known.
struct SkinParts {
    std::uint8_t formatLevelA = 2, formatLevelB = 2;
    std::uint16_t skinId = 0;
    std::uint8_t backgroundKind = 0;
    std::uint32_t backgroundColour = 0, shadowColour = 0, highlightColour = 0;
    // Complete PNG streams; an empty one is absent (offset 0).
    std::array<std::vector<std::uint8_t>, kSkinPictureCount> pictures;
    std::vector<PanelLabelRecord> panelLabels;    // 18
    std::vector<PanelLabelRecord> altPanelLabels; // 18, or none
    std::array<std::vector<SpriteRecord>, 3> sprites; // simple 5, scientific 11, money 5
    // Key-face lists, written back to back in this order; a mode's descriptor
    // names up to three of them (-1: none), so that modes can share a list.
    std::vector<std::vector<KeyFaceRecord>> faceLists;
    std::array<std::array<int, 3>, skinfmt::kModeCount> modeLists{};
    // The file is padded with zeros up to this size (0: no padding).
    std::uint32_t padTo = 0;

    std::vector<std::uint8_t>& picture(SkinPicture p) { return pictures[static_cast<std::size_t>(p)]; }
    const std::vector<std::uint8_t>& picture(SkinPicture p) const { return pictures[static_cast<std::size_t>(p)]; }
};

// The skin file of `parts`. The parts must already be consistent (table sizes,
// list references); what `build` reads is checked before it gets here.
std::vector<std::uint8_t> writeSkin(const SkinParts& parts);

// The length of the complete PNG stream at `offset` (signature to IEND), or 0.
std::size_t pngStreamLength(std::span<const std::uint8_t> bytes, std::size_t offset);

// Takes a skin file apart into the parts the writer puts together. Every
// distinct range of key faces the descriptors point at becomes one list. False,
// with a reason, when the file is not a skin or a part lies outside it.
bool splitSkin(std::span<const std::uint8_t> bytes, SkinParts& out, std::string& reason);

} // namespace tb
