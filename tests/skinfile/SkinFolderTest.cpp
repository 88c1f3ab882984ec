// Unpacked skin folders: the round trips of the built-in skin through unpack and
// build, and the message every kind of broken folder gives.
#include "skin/format/SkinFolder.h"
#include "tests/engine/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace tb;

namespace {

const char* const kSkinPath = TB_SOURCE_DIR "/resources/assets/builtin_skin.bin";

// Maps each file name to its bytes, so two folders compare equal only when names and contents all
// match, whatever order the directory lists them in. A file that cannot be read counts as empty.
std::map<std::string, std::vector<std::uint8_t>> folderFiles(const std::string& dir)
{
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files[e.path().filename().string()] = test::fileBytes(e.path().string()).value_or(std::vector<std::uint8_t>{});
    return files;
}

// A failed assertion here leaves only this helper. The calling test is marked as failed but runs
// on.
void writeText(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(writeFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end())));
}

class SkinFolderTest : public test::ScratchFolderTest {
protected:
    SkinFolderTest() : ScratchFolderTest("tb-skinfolder") {}
    // The base class goes first because src is built from its dir. A fatal failure in here keeps
    // the test body from running, so tests can rely on a complete unpacked folder.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        builtin = test::fileBytes(kSkinPath).value_or(std::vector<std::uint8_t>{});
        ASSERT_FALSE(builtin.empty());
        src = dir + "/src";
        ASSERT_TRUE(unpackSkin(builtin, src).ok);
    }
    // Reads the file anew on each call. If it is missing, value() throws and the test fails.
    std::string ini() const
    {
        const auto b = test::fileBytes(src + "/skin.ini").value();
        return {b.begin(), b.end()};
    }
    std::vector<std::uint8_t> builtin;
    std::string src;
};

TEST_F(SkinFolderTest, UnpackThenBuildOfTheBuiltinSkinGivesTheSameBytes)
{
    const SkinFolderResult r = buildSkin(src, dir + "/out.bin");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(test::fileBytes(dir + "/out.bin"), builtin);
    // The pictures are copied as they are, not decoded and encoded again.
    SkinHeader h;
    ASSERT_TRUE(SkinHeader::parse(builtin, h));
    const auto keys = test::fileBytes(src + "/keys.png").value();
    // keyImage is an offset from the start of the skin, so the whole of keys.png must be found
    // there byte for byte.
    EXPECT_TRUE(std::equal(keys.begin(), keys.end(), builtin.begin() + h.keyImage));
}

TEST_F(SkinFolderTest, BuildThenUnpackGivesTheSameFolder)
{
    // A changed folder too: one colour edited, one list dropped from a mode.
    std::string text = ini();
    // 26 is the length of the text searched for. If the built-in skin no longer has that colour,
    // find gives npos and replace throws, so the test cannot pass without the edit.
    text.replace(text.find("shadowColour=114, 113, 122"), 26, "shadowColour=10, 20, 30");
    writeText(src + "/skin.ini", text);
    ASSERT_TRUE(buildSkin(src, dir + "/out.bin").ok);
    ASSERT_TRUE(unpackSkin(test::fileBytes(dir + "/out.bin").value(), dir + "/again").ok);
    // This compares skin.ini as well, so unpacking must write the edited line in exactly the form
    // used above.
    EXPECT_EQ(folderFiles(src), folderFiles(dir + "/again"));
    const SkinContent c = SkinReader::read(test::fileBytes(dir + "/out.bin").value(), 0, true);
    EXPECT_EQ(c.shadowColour, skinRgb(10, 20, 30));
}

// One way to damage a fresh copy of the built-in folder. Each case below changes either the text
// or one picture, so the message can only come from that change.
struct Broken {
    const char* what;
    std::string from, to; // a text change of skin.ini ("" from: none)
    const char* file;     // a picture to damage: removed, or replaced by `with`
    const char* with;     // another picture's name, "garbage", or null to remove
    const char* message;  // what the refusal must say
};

TEST_F(SkinFolderTest, BrokenFoldersAreRefusedWithTheFileFieldAndRule)
{
    std::string manyFaces;
    // The lines go in just before [faces.1] and so join the section above it. The expected count
    // of 262 is these 230 and the 32 that the mode has already, which is over 255.
    for (int i = 0; i < 230; ++i)
        manyFaces += "face=5, 0, 0, 0, 0, 1, 1\n";
    // The messages hold figures of the built-in skin, so a change to that skin can change them
    // too. In the sprite case, for example, the edited rectangle ends at 176 + 37 = 213, beyond
    // the picture's width of 150, where the original one ended at 113.
    const Broken cases[] = {
        {"missing picture", "", "", "keys.png", nullptr, "keys.png: missing"},
        {"not a PNG", "", "", "labels.png", "garbage",
         "labels.png: not a PNG picture of 8 bits per channel truecolour without alpha"},
        {"wrong size", "", "", "window_frame.png", "display_frame_0.png",
         "window_frame.png: is 18, 18 pixels, must be 12, 6"},
        {"sprite outside", "sprite=0, 0, 76, 0, 37, 33", "sprite=0, 0, 176, 0, 37, 33", nullptr, nullptr,
         "skin.ini [simpleSprites] sprite 1: the rectangle (176, 0, 37, 33) with its pressed copy below lies "
         "outside simple_keys.png (150, 132)"},
        {"too many faces", "[faces.1]", manyFaces + "[faces.1]", nullptr, nullptr,
         "skin.ini [modes] simple: 262 key faces, more than a list holds (255)"},
        {"caption set missing", "[panelLabels]", "[unused]", nullptr, nullptr, "skin.ini [panelLabels]: missing"},
        {"picture entry missing", "tipCaptions=tip_captions.png", "", nullptr, nullptr,
         "skin.ini [pictures] tipCaptions: missing (every skin has this picture)"},
        {"colour", "shadowColour=114, 113, 122", "shadowColour=114, 113", nullptr, nullptr,
         "skin.ini [skin] shadowColour: '114, 113' is not a colour: red, green, blue from 0 to 255"},
        {"id", "id=0", "id=70000", nullptr, nullptr,
         "skin.ini [skin] id: '70000' is not a whole number from 0 to 65535"},
        {"key code", "face=12,", "face=130,", nullptr, nullptr, "skin.ini [faces.0] face 1: key code 130 is not below 130"},
        {"record fields", "label=4, 50, 0, 0, 45, 13", "label=4, 50, 0, 0, 45", nullptr, nullptr,
         "skin.ini [panelLabels] label 1: needs 6 whole numbers from 0 to 65535"},
        {"list missing", "statistics=3, 4", "statistics=3, 40", nullptr, nullptr,
         "skin.ini [modes] statistics: there is no section [faces.40]"},
        {"version", "format=1", "format=2", nullptr, nullptr,
         "skin.ini [skin] format: version 2 is not known (this tool reads 1)"},
    };
    const std::string good = ini();
    const std::string out = dir + "/out.bin";
    // The output exists beforehand, so the last check of the loop can show that a refused build
    // leaves an earlier result as it was.
    writeText(out, "old");
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case unpacks into its own folder, named after the case, so no damage carries over
        // to the next one.
        const std::string folder = dir + "/" + c.what;
        ASSERT_TRUE(unpackSkin(builtin, folder).ok);
        if (!c.from.empty()) {
            std::string text = good;
            const auto at = text.find(c.from);
            // Without this check, a text that the built-in skin no longer contains would leave the
            // folder undamaged.
            ASSERT_NE(at, std::string::npos);
            text.replace(at, c.from.size(), c.to);
            writeText(folder + "/skin.ini", text);
        }
        if (c.file) {
            const std::string target = folder + "/" + c.file;
            // The null test must come first, since a std::string cannot be made from a null
            // pointer.
            if (!c.with)
                std::filesystem::remove(target);
            else if (std::string(c.with) == "garbage")
                writeText(target, "not a picture");
            else
                std::filesystem::copy_file(folder + "/" + c.with, target,
                                           std::filesystem::copy_options::overwrite_existing);
        }
        const SkinFolderResult r = buildSkin(folder, out);
        EXPECT_FALSE(r.ok);
        // The whole message is compared, so the file, the field and the rule named in it are all
        // fixed by the table.
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(test::fileBytes(out), std::vector<std::uint8_t>({'o', 'l', 'd'})) << "a refused build wrote";
    }
}

} // namespace
