/*
 * Turns a skin file into an editable folder of PNG pictures plus an INI description, and such a
 * folder back into a skin file. Unpacking splits the file into a SkinParts, saves its non-empty
 * pictures and writes the text that describe() makes. Building runs FolderReader over the folder,
 * which fills a SkinParts section by section and stops at the first broken rule with a message;
 * the skin is then assembled and read back in memory before the output file is touched. Both
 * directions share the name tables, and describe() must keep the sections and field order that
 * FolderReader parses.
 */
#include "skin/format/SkinFolder.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <tuple>

#include "engine/FileIo.h"
#include "engine/IniFile.h"

namespace tb {

namespace {

namespace fs = std::filesystem;

// Ties a key of the [pictures] section to the file name used when unpacking. When a folder is
// read, the name comes from the description instead, so an author may rename a file.
struct PictureName {
    const char* key;
    const char* file;
};
// Indexed by SkinPicture, so the order must follow that enumeration; lookups cast the picture
// straight to an index.
const PictureName kPictureNames[kSkinPictureCount] = {
    {"windowFrame", "window_frame.png"},
    {"displayFrame0", "display_frame_0.png"},
    {"displayFrame1", "display_frame_1.png"},
    {"displayFrame2", "display_frame_2.png"},
    {"displayFrame3", "display_frame_3.png"},
    {"simpleKeys", "simple_keys.png"},
    {"simpleLabels", "simple_labels.png"},
    {"keys", "keys.png"},
    {"labels", "labels.png"},
    {"converterCaptions", "converter_captions.png"},
    {"mortgageCaptions", "mortgage_captions.png"},
    {"tipCaptions", "tip_captions.png"},
    {"altConverterCaptions", "alt_converter_captions.png"},
    {"altMortgageCaptions", "alt_mortgage_captions.png"},
    {"altTipCaptions", "alt_tip_captions.png"},
    {"background", "background.png"},
};
// Runs in parallel with kSpriteCounts and SkinParts::sprites. geometry() takes index 0 to be cut
// from simple_keys.png and the other two from keys.png, so the order matters.
const char* const kSpriteSections[3] = {"simpleSprites", "scientificSprites", "moneySprites"};
const std::size_t kSpriteCounts[3] = {skinfmt::kSimpleSpriteCount, skinfmt::kScientificSpriteCount,
                                      skinfmt::kMoneySpriteCount};
// Indexed by mode number, as SkinParts::modeLists is; geometry() relies on simple being 0 to
// choose the label picture.
const char* const kModeKeys[skinfmt::kModeCount] = {"simple", "engineering", "statistics", "units",
                                                    "currency", "mortgage", "tip"};
constexpr std::size_t kMaxPictureFile = 16u << 20;

std::string joinNumbers(std::initializer_list<unsigned> values)
{
    std::string s;
    for (unsigned v : values) {
        if (!s.empty())
            s += ", ";
        s += std::to_string(v);
    }
    return s;
}

// The low byte is red: 0x00C08040 gives "64, 128, 192", the order colour() reads.
std::string colourText(std::uint32_t c) { return joinNumbers({c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff}); }

std::string faceListSection(std::size_t i) { return "faces." + std::to_string(i); }

IniFile describe(const SkinParts& p)
{
    IniFile ini;
    ini.comment("", "Tallybrook skin description, read by `tallybrook-skin build` (see docs/skins.md).");
    ini.comment("", "Colours are red, green, blue (0-255); records are numbers separated by commas.");
    ini.comment("", "Coordinates are base pixels: the program doubles every picture and record at scale 2.");
    ini.append("skin", "format", std::to_string(kSkinDescriptionVersion));
    ini.comment("skin", "id: 0-65535, kept in the settings as the selected skin (the built-in skin is 0).");
    ini.append("skin", "id", std::to_string(p.skinId));
    ini.comment("skin", "Format levels: 2 or more on both counts, or the program refuses the skin.");
    ini.append("skin", "formatLevelA", std::to_string(p.formatLevelA));
    ini.append("skin", "formatLevelB", std::to_string(p.formatLevelB));
    ini.comment("skin", "backgroundKind: 0 a solid colour, 1 the tiled picture `background`.");
    ini.append("skin", "backgroundKind", std::to_string(p.backgroundKind));
    ini.append("skin", "backgroundColour", colourText(p.backgroundColour));
    ini.comment("skin", "The dark and the light line of engraved separators and boxes.");
    ini.append("skin", "shadowColour", colourText(p.shadowColour));
    ini.append("skin", "highlightColour", colourText(p.highlightColour));
    ini.comment("skin", "size: the file is padded with zeros up to this many bytes (0: no padding).");
    ini.append("skin", "size", std::to_string(p.padTo));

    ini.comment("pictures", "PNG files in this folder, 8 bits per channel truecolour without alpha.");
    // A picture the skin lacks gets no line, since pictures() would refuse a line whose file is
    // not there.
    for (std::size_t i = 0; i < kSkinPictureCount; ++i)
        if (!p.pictures[i].empty())
            ini.append("pictures", kPictureNames[i].key, kPictureNames[i].file);

    ini.comment("panelLabels", "18 captions: x, y, sourceX, sourceY, width, height. 1-4 unit converter and");
    ini.comment("panelLabels", "5-8 currency (converterCaptions), 9-13 mortgage, 14-18 tip.");
    for (const auto& r : p.panelLabels)
        ini.append("panelLabels", "label", joinNumbers({r.x, r.y, r.sourceX, r.sourceY, r.width, r.height}));
    // The section is left out when the skin has no second set; read() takes a section without
    // entries to mean just that.
    if (!p.altPanelLabels.empty()) {
        ini.comment("altPanelLabels",
                    "The second caption set (the alt captions): the English captions, shown when the program runs in English.");
        for (const auto& r : p.altPanelLabels)
            ini.append("altPanelLabels", "label", joinNumbers({r.x, r.y, r.sourceX, r.sourceY, r.width, r.height}));
    }
    for (std::size_t s = 0; s < 3; ++s) {
        ini.comment(kSpriteSections[s], "Key backgrounds by kind: marginX, marginY, sourceX, sourceY, width, height;");
        ini.comment(kSpriteSections[s], "the pressed picture lies directly below the normal one.");
        for (const auto& r : p.sprites[s])
            ini.append(kSpriteSections[s], "sprite",
                       joinNumbers({r.marginX, r.marginY, r.sourceX, r.sourceY, r.width, r.height}));
    }
    for (std::size_t i = 0; i < p.faceLists.size(); ++i) {
        const std::string section = faceListSection(i);
        ini.comment(section, "Key faces: code, labelDx, labelDy, sourceX, sourceY, width, height (labelDx 0: no label).");
        for (const auto& k : p.faceLists[i])
            ini.append(section, "face", joinNumbers({k.code, k.labelDx, k.labelDy, k.sourceX, k.sourceY, k.width, k.height}));
    }
    ini.comment("modes", "The face lists of each mode, in order (at most 255 faces in all, later codes win).");
    for (std::size_t m = 0; m < skinfmt::kModeCount; ++m) {
        std::string v;
        // Unused places hold a negative number and are skipped: {0, 2, -1} is written as "0, 2". A
        // mode without lists gets an empty value, which modes() accepts.
        for (int l : p.modeLists[m])
            if (l >= 0)
                v += (v.empty() ? "" : ", ") + std::to_string(l);
        ini.append("modes", kModeKeys[m], v);
    }
    return ini;
}

// ---- Reading a folder back ------------------------------------------------------

class FolderReader {
public:
    // Keeps a reference to the caller's parts, which must outlive the reader and are filled in
    // place as reading proceeds.
    FolderReader(std::string folder, SkinParts& parts) : folder_(std::move(folder)), parts_(parts) {}

    bool read();
    std::string message;

private:
    // Returns false so that a check can record its message and leave in one statement; callers
    // pass the false up, which keeps the first message.
    bool fail(const std::string& where, const std::string& rule)
    {
        message = where + ": " + rule;
        return false;
    }
    std::string at(const std::string& section, const std::string& key) const
    {
        return std::string(kSkinDescriptionFile) + " [" + section + "] " + key;
    }
    std::optional<std::vector<unsigned>> numbers(const std::string& text, std::size_t count, unsigned max) const;
    bool number(const std::string& section, const std::string& key, unsigned max, unsigned& out);
    bool colour(const std::string& key, std::uint32_t& out);
    bool header();
    bool pictures();
    template <class Record, std::size_t Fields>
    bool records(const std::string& section, const char* key, std::size_t count, std::vector<Record>& out);
    bool faceLists();
    bool modes();
    bool inside(const std::string& where, SkinPicture picture, unsigned x, unsigned y, unsigned w, unsigned h,
                bool pressedBelow);
    bool geometry();

    std::string folder_;
    SkinParts& parts_;
    IniFile ini_;
    // The pixels of each picture read, indexed by SkinPicture; an entry stays null when the
    // description does not list that picture.
    std::array<DibImage, kSkinPictureCount> decoded_;
};

// Parses exactly `count` numbers from 0 to `max`, separated by commas with optional spaces, and
// gives nothing on any deviation. "12, 0,255" with count 3 and max 255 gives 12, 0 and 255. An
// empty text, a sign, a tab and a doubled or trailing comma are refused, because from_chars needs
// a digit where a number is due.
std::optional<std::vector<unsigned>> FolderReader::numbers(const std::string& text, std::size_t count,
                                                           unsigned max) const
{
    std::vector<unsigned> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        while (p < end && *p == ' ')
            ++p;
        unsigned v = 0;
        const auto [next, ec] = std::from_chars(p, end, v);
        // A number too large for unsigned already fails in from_chars, so even a limit of
        // 0xffffffff is enforced.
        if (ec != std::errc() || v > max)
            return std::nullopt;
        out.push_back(v);
        p = next;
        while (p < end && *p == ' ')
            ++p;
        if (p == end)
            break;
        if (*p++ != ',')
            return std::nullopt;
    }
    if (out.size() != count)
        return std::nullopt;
    return out;
}

bool FolderReader::number(const std::string& section, const std::string& key, unsigned max, unsigned& out)
{
    const std::string* v = ini_.value(section, key);
    if (!v)
        return fail(at(section, key), "missing");
    const auto n = numbers(*v, 1, max);
    if (!n)
        return fail(at(section, key), "'" + *v + "' is not a whole number from 0 to " + std::to_string(max));
    out = (*n)[0];
    return true;
}

bool FolderReader::colour(const std::string& key, std::uint32_t& out)
{
    const std::string* v = ini_.value("skin", key);
    if (!v)
        return fail(at("skin", key), "missing");
    const auto n = numbers(*v, 3, 255);
    if (!n)
        return fail(at("skin", key), "'" + *v + "' is not a colour: red, green, blue from 0 to 255");
    out = skinRgb(int((*n)[0]), int((*n)[1]), int((*n)[2]));
    return true;
}

bool FolderReader::header()
{
    unsigned format = 0, id = 0, a = 0, b = 0, kind = 0, size = 0;
    if (!number("skin", "format", 1000, format))
        return false;
    // Checked before the other fields, so a description of another version gets this message
    // rather than one about a field it lacks.
    if (format != unsigned(kSkinDescriptionVersion))
        return fail(at("skin", "format"), "version " + std::to_string(format) + " is not known (this tool reads " +
                                              std::to_string(kSkinDescriptionVersion) + ")");
    // number() yields unsigned, so the fields are held in locals first; the limits match the casts
    // below, which therefore drop no bits. The chain stops at the first failure, whose message
    // stays.
    if (!number("skin", "id", 0xffff, id) || !number("skin", "formatLevelA", 0xff, a) ||
        !number("skin", "formatLevelB", 0xff, b) || !number("skin", "backgroundKind", 0xff, kind) ||
        !number("skin", "size", 0xffffffffu, size) || !colour("backgroundColour", parts_.backgroundColour) ||
        !colour("shadowColour", parts_.shadowColour) || !colour("highlightColour", parts_.highlightColour))
        return false;
    parts_.skinId = std::uint16_t(id);
    parts_.formatLevelA = std::uint8_t(a);
    parts_.formatLevelB = std::uint8_t(b);
    parts_.backgroundKind = std::uint8_t(kind);
    parts_.padTo = size;
    return true;
}

bool FolderReader::pictures()
{
    // Walks the lines of the section rather than the known names, so an unknown key is refused
    // instead of ignored.
    for (const auto& [key, file] : ini_.entries("pictures")) {
        std::size_t i = 0;
        while (i < kSkinPictureCount && key != kPictureNames[i].key)
            ++i;
        if (i == kSkinPictureCount)
            return fail(at("pictures", key), "not a picture of a skin");
        if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..")
            return fail(at("pictures", key), "'" + file + "' is not a file name in this folder");
        FileRead f = readWholeFile(folder_ + "/" + file, kMaxPictureFile);
        if (!f.ok())
            return fail(file, f.status == ReadStatus::Missing ? "missing" : "cannot be read as a file");
        auto image = SkinReader::decodePngImage(f.bytes, 0);
        // The PNG stream must end exactly where the file does; a file with bytes after it is
        // refused.
        if (!image || pngStreamLength(f.bytes, 0) != f.bytes.size())
            return fail(file, "not a PNG picture of 8 bits per channel truecolour without alpha");
        // The pixels are kept for geometry(), while the parts receive the file's own PNG bytes,
        // not encoded again. The bytes are moved away, so the tests above must come first.
        decoded_[i] = std::move(*image);
        parts_.pictures[i] = std::move(f.bytes);
    }
    const auto need = [&](SkinPicture p) {
        if (parts_.picture(p).empty())
            return fail(at("pictures", kPictureNames[std::size_t(p)].key), "missing (every skin has this picture)");
        return true;
    };
    // Everything up to TipCaption is required, which relies on the enumeration listing the
    // optional pictures after it.
    for (std::size_t i = 0; i <= std::size_t(SkinPicture::TipCaption); ++i)
        if (!need(SkinPicture(i)))
            return false;
    if (parts_.backgroundKind == 1 && !need(SkinPicture::Background))
        return false;
    return true;
}

// Reads a section of repeated `key` lines into `out`, one Record of `Fields` numbers per line, in
// their order. The section must hold exactly `count` lines; messages number them from 1.
template <class Record, std::size_t Fields>
bool FolderReader::records(const std::string& section, const char* key, std::size_t count, std::vector<Record>& out)
{
    const auto lines = ini_.entries(section);
    if (lines.empty())
        return fail(std::string(kSkinDescriptionFile) + " [" + section + "]", "missing");
    if (lines.size() != count)
        return fail(std::string(kSkinDescriptionFile) + " [" + section + "]",
                    "holds " + std::to_string(lines.size()) + " records, must hold " + std::to_string(count));
    out.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = at(section, std::string(key) + " " + std::to_string(i + 1));
        if (lines[i].first != key)
            return fail(where, "'" + lines[i].first + "' is not a field here (expected '" + key + "')");
        const auto n = numbers(lines[i].second, Fields, 0xffff);
        if (!n)
            return fail(where, "needs " + std::to_string(Fields) + " whole numbers from 0 to 65535");
        std::array<std::uint16_t, Fields> f{};
        for (std::size_t j = 0; j < Fields; ++j)
            f[j] = std::uint16_t((*n)[j]);
        // Initialises Record with the numbers in line order, so its member order must be the field
        // order of the description.
        std::apply([&](auto... v) { out.push_back(Record{v...}); }, f);
    }
    return true;
}

bool FolderReader::faceLists()
{
    parts_.faceLists.clear();
    // Looks for faces.0, faces.1 and so on, ending at the first without entries, so list number i
    // sits at index i. With none at all, modes() refuses any list number.
    for (std::size_t i = 0;; ++i) {
        const std::string section = faceListSection(i);
        const auto lines = ini_.entries(section);
        if (lines.empty())
            break;
        parts_.faceLists.emplace_back();
        // Passing the number of lines as the count lets a list have any length.
        if (!records<KeyFaceRecord, 7>(section, "face", lines.size(), parts_.faceLists.back()))
            return false;
        for (std::size_t j = 0; j < lines.size(); ++j)
            if (parts_.faceLists.back()[j].code >= skinfmt::kKeyCodeLimit)
                return fail(at(section, "face " + std::to_string(j + 1)),
                            "key code " + std::to_string(parts_.faceLists.back()[j].code) + " is not below " +
                                std::to_string(skinfmt::kKeyCodeLimit));
    }
    return true;
}

bool FolderReader::modes()
{
    for (std::size_t m = 0; m < skinfmt::kModeCount; ++m) {
        parts_.modeLists[m] = {-1, -1, -1};
        const std::string* v = ini_.value("modes", kModeKeys[m]);
        if (!v)
            return fail(at("modes", kModeKeys[m]), "missing");
        // An empty value is a mode without face lists and is accepted, unlike a missing key.
        if (v->empty())
            continue;
        std::optional<std::vector<unsigned>> n;
        // numbers() wants an exact count, so one, two and three are tried in turn: "0, 2" fails
        // for one and is taken for two. Four numbers fail every try.
        for (std::size_t count = 1; count <= 3 && !n; ++count)
            n = numbers(*v, count, 0xffff);
        if (!n)
            return fail(at("modes", kModeKeys[m]), "'" + *v + "' is not one to three face-list numbers");
        std::size_t total = 0;
        for (std::size_t j = 0; j < n->size(); ++j) {
            const unsigned l = (*n)[j];
            // Needs faceLists() to have run. This check is what lets the code below and geometry()
            // index the lists directly.
            if (l >= parts_.faceLists.size())
                return fail(at("modes", kModeKeys[m]), "there is no section [" + faceListSection(l) + "]");
            parts_.modeLists[m][j] = int(l);
            if (j < 2)
                total += parts_.faceLists[l].size();
        }
        if (total > skinfmt::kMaxKeyFaces)
            return fail(at("modes", kModeKeys[m]), std::to_string(total) + " key faces, more than a list holds (" +
                                                       std::to_string(skinfmt::kMaxKeyFaces) + ")");
    }
    return true;
}

// Checks a source rectangle against the decoded picture; its right and bottom edges may touch the
// border. With `pressedBelow` the height counts twice: y 20 and h 30 need 80 rows, so a picture of
// 79 is refused.
bool FolderReader::inside(const std::string& where, SkinPicture picture, unsigned x, unsigned y, unsigned w,
                          unsigned h, bool pressedBelow)
{
    const DibImage& img = decoded_[std::size_t(picture)];
    if (img.isNull())
        return true; // an absent optional picture
    // The operands come from 16-bit fields, so the largest sum, 65535 + 2 * 65535 = 196605, fits
    // unsigned.
    const unsigned bottom = y + h * (pressedBelow ? 2 : 1);
    if (x + w > unsigned(img.width) || bottom > unsigned(img.height))
        return fail(where, "the rectangle (" + joinNumbers({x, y, w, h}) + ")" +
                               (pressedBelow ? " with its pressed copy below" : "") + " lies outside " +
                               kPictureNames[std::size_t(picture)].file + " (" +
                               joinNumbers({unsigned(img.width), unsigned(img.height)}) + ")");
    return true;
}

bool FolderReader::geometry()
{
    // The screen drawing cuts the frames at fixed places.
    const auto exact = [&](SkinPicture p, int w, int h) {
        const DibImage& img = decoded_[std::size_t(p)];
        if (img.width != w || img.height != h)
            return fail(kPictureNames[std::size_t(p)].file,
                        "is " + joinNumbers({unsigned(img.width), unsigned(img.height)}) + " pixels, must be " +
                            joinNumbers({unsigned(w), unsigned(h)}));
        return true;
    };
    if (!exact(SkinPicture::WindowFrame, 12, 6))
        return false;
    // Relies on the four display frames being consecutive in the enumeration.
    for (int i = 0; i < 4; ++i)
        if (!exact(SkinPicture(int(SkinPicture::DisplayFrame0) + i), 18, 18))
            return false;
    for (std::size_t s = 0; s < 3; ++s)
        for (std::size_t i = 0; i < parts_.sprites[s].size(); ++i) {
            const auto& r = parts_.sprites[s][i];
            if (!inside(at(kSpriteSections[s], "sprite " + std::to_string(i + 1)),
                        s == 0 ? SkinPicture::SimpleKey : SkinPicture::Key, r.sourceX, r.sourceY, r.width, r.height,
                        true))
                return false;
        }
    // Faces are reached through the modes because the mode decides the label picture: simple uses
    // simple_labels.png, the rest labels.png. A list used by both kinds must fit both pictures.
    for (std::size_t m = 0; m < skinfmt::kModeCount; ++m)
        for (int l : parts_.modeLists[m]) {
            if (l < 0)
                continue;
            const auto& list = parts_.faceLists[std::size_t(l)];
            for (std::size_t i = 0; i < list.size(); ++i) {
                const auto& k = list[i];
                // labelDx 0 means the face has no label, so its source rectangle is not looked at.
                if (k.labelDx != 0 &&
                    !inside(at(faceListSection(std::size_t(l)), "face " + std::to_string(i + 1)),
                            m == 0 ? SkinPicture::SimpleLabel : SkinPicture::Label, k.sourceX, k.sourceY, k.width,
                            k.height, true))
                    return false;
            }
        }
    // Maps a caption's index to its picture: 0-7 converter, 8-12 mortgage, 13-17 tip. Index 9,
    // reported as "label 10", gives the mortgage picture. The three caption pictures must stay
    // consecutive in the enumeration, in both sets.
    const auto captionOf = [](std::size_t i, bool alt) {
        const int base = alt ? int(SkinPicture::AltConverterCaption) : int(SkinPicture::ConverterCaption);
        return SkinPicture(base + (i < 8 ? 0 : i < 13 ? 1 : 2));
    };
    for (bool alt : {false, true}) {
        const auto& table = alt ? parts_.altPanelLabels : parts_.panelLabels;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto& r = table[i];
            if (!inside(at(alt ? "altPanelLabels" : "panelLabels", "label " + std::to_string(i + 1)),
                        captionOf(i, alt), r.sourceX, r.sourceY, r.width, r.height, false))
                return false;
        }
    }
    return true;
}

bool FolderReader::read()
{
    const std::string path = folder_ + "/" + kSkinDescriptionFile;
    IniLoad load = loadIniFile(path);
    if (load.status != ReadStatus::Ok)
        return fail(kSkinDescriptionFile, load.status == ReadStatus::Missing ? "missing" : "cannot be read as a file");
    ini_ = std::move(load.file);
    // Starts from fresh parts so that nothing the caller had remains; if the description cannot be
    // loaded, they stay as they were. From here the order counts: header() gives pictures() the
    // background kind, modes() checks its numbers against the lists from faceLists(), and
    // geometry() needs all of them.
    parts_ = SkinParts{};
    if (!header() || !pictures())
        return false;
    if (!records<PanelLabelRecord, 6>("panelLabels", "label", skinfmt::kPanelLabelCount, parts_.panelLabels))
        return false;
    // The second set is optional, but once it has a line it must be complete.
    if (!ini_.entries("altPanelLabels").empty() &&
        !records<PanelLabelRecord, 6>("altPanelLabels", "label", skinfmt::kPanelLabelCount, parts_.altPanelLabels))
        return false;
    for (std::size_t s = 0; s < 3; ++s)
        if (!records<SpriteRecord, 6>(kSpriteSections[s], "sprite", kSpriteCounts[s], parts_.sprites[s]))
            return false;
    return faceLists() && modes() && geometry();
}

} // namespace

const char* skinPictureFileName(SkinPicture picture) { return kPictureNames[std::size_t(picture)].file; }

SkinFolderResult unpackSkin(std::span<const std::uint8_t> skin, const std::string& folder)
{
    SkinParts parts;
    std::string reason;
    if (!splitSkin(skin, parts, reason))
        return {false, "not a skin file: " + reason};
    std::error_code ec;
    // The error code only keeps this call from throwing; the directory test below decides, so a
    // folder that already exists is accepted.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder))
        return {false, folder + ": cannot create the folder"};
    // Pictures go first and the description last. A failure returns at once and leaves the files
    // already written in place.
    for (std::size_t i = 0; i < kSkinPictureCount; ++i)
        if (!parts.pictures[i].empty() && !writeFileAtomically(folder + "/" + kPictureNames[i].file, parts.pictures[i]))
            return {false, folder + "/" + kPictureNames[i].file + ": cannot be written"};
    if (!saveIniFile(folder + "/" + kSkinDescriptionFile, describe(parts)))
        return {false, folder + "/" + kSkinDescriptionFile + ": cannot be written"};
    return {true, {}};
}

// After a failure `parts` may hold a partly read skin, so use it only when the result is ok.
SkinFolderResult readSkinFolder(const std::string& folder, SkinParts& parts)
{
    FolderReader reader(folder, parts);
    if (!reader.read())
        return {false, reader.message};
    return {true, {}};
}

SkinFolderResult buildSkin(const std::string& folder, const std::string& out)
{
    SkinParts parts;
    SkinFolderResult r = readSkinFolder(folder, parts);
    if (!r.ok)
        return r;
    const std::vector<std::uint8_t> bytes = writeSkin(parts);
    // What the window loads must come out whole: every picture decodes, the size holds.
    const SkinContent c = SkinReader::read(bytes, 0, true);
    if (!c.headerRead || c.windowFrame.isNull() || c.key.isNull() || c.label.isNull() || c.simpleKey.isNull() ||
        c.simpleLabel.isNull())
        return {false, "the skin written from " + folder + " does not pass the reader"};
    // Reached only after the checks above, so a refused skin leaves an existing `out` as it was.
    if (!writeFileAtomically(out, bytes))
        return {false, out + ": cannot be written"};
    return {true, {}};
}

} // namespace tb
