#pragma once
// Resource ids of the gui assets compiled into the program (tb::res::asset(id)).
// Pictures are PNG files: the skin pictures and the arrows, field box and check box
// are truecolour; the digit-font strips and captions are monochrome (black ink on
// white: dark pixels are ink). Where two ids are given, the second is the same
// picture at twice the size, used when displayClass is 1. Sounds are PCM WAV files.
namespace tb::res::assetid {

// The built-in skin file (the same layout as an installed skin file).
inline constexpr int kBuiltinSkin = 257;

// Sounds.
inline constexpr int kClickSound = 180;   // key click
inline constexpr int kMenuPopSound = 181; // tap-and-hold on a memory key

// Digit-font strips (glyph tables: see the read-out panels).
inline constexpr int kLargeFont = 127, kLargeFont2x = 263;   // 222 x 24
inline constexpr int kRateFont = 199, kRateFont2x = 264;     // 80 x 7
inline constexpr int kParenFont = 129, kParenFont2x = 265;   // 40 x 7
inline constexpr int kMediumFont = 139, kMediumFont2x = 267; // 135 x 12
inline constexpr int kSmallFont = 144, kSmallFont2x = 266;   // 100 x 11
inline constexpr int kBinaryFont = 166, kBinaryFont2x = 268; // 55 x 24

// Captions (monochrome).
inline constexpr int kIndicatorStrip = 201, kIndicatorStrip2x = 271; // 64 x 17, ten 17 x 5 captions
inline constexpr int kMemCaptionSimple = 125, kMemCaptionSimple2x = 269; // 17 x 7, mode 0
inline constexpr int kMemCaption = 202, kMemCaption2x = 270;             // 17 x 5, modes 1-5
inline constexpr int kStackCaptions = 207, kStackCaptions2x = 277;       // 36 x 10: X: Y: Z: T:
inline constexpr int kTipCaptions = 147, kTipCaptions2x = 273;           // 71 x 20: TO PAY:, TIP:, SHARE:
inline constexpr int kCountCaptions = 244, kCountCaptions2x = 272;       // 19 x 10: x and y counts

// Truecolour pieces of the controls.
inline constexpr int kFieldBox = 189, kFieldBox2x = 262;         // 11 x 20 white box strip
inline constexpr int kArrowOpen = 119, kArrowOpen2x = 261;       // 14 x 20 drop-down arrow, list open
inline constexpr int kArrowClosed = 120, kArrowClosed2x = 260;   // 14 x 20, list closed
inline constexpr int kCheckBox = 157, kCheckBox2x = 274;         // 11 x 22: checked above, unchecked below
// 48 x 16: the skin preview's previous, next and select buttons, 16 x 16 each.
inline constexpr int kPreviewButtons = 278, kPreviewButtons2x = 279;

// Truecolour with alpha: the program's icons and the menu strip's pre-drawn
// captions, so that the window needs neither an icon theme nor a font to start.
// The application icon at each size the desktop asks for (pixels, id).
struct SizedIcon {
    int size, id;
};
inline constexpr SizedIcon kAppIcons[] = {{16, 301}, {22, 302}, {24, 303}, {32, 304},
                                          {48, 305}, {64, 306}, {128, 307}, {256, 308}};
// 16 x 16 tool icons (32 x 32 at 2x).
inline constexpr int kCopyIcon = 311, kCopyIcon2x = 312;
inline constexpr int kPasteIcon = 313, kPasteIcon2x = 314;
inline constexpr int kUndoIcon = 315, kUndoIcon2x = 316;
inline constexpr int kSaveIcon = 317, kSaveIcon2x = 318;
// The menu strip's button captions (strings 40024, 40014, 40030), one text line high (twice at
// 2x), black coverage tinted by the program: Chinese, then English.
inline constexpr int kMenuCaption = 321, kMenuCaption2x = 322, kMenuCaptionEn = 323, kMenuCaptionEn2x = 324;
inline constexpr int kModeCaption = 325, kModeCaption2x = 326, kModeCaptionEn = 327, kModeCaptionEn2x = 328;
inline constexpr int kOptionsCaption = 329, kOptionsCaption2x = 330, kOptionsCaptionEn = 331,
                     kOptionsCaptionEn2x = 332;

} // namespace tb::res::assetid
