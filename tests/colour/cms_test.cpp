// The colour-management layer and engine: transform records, channel modes, the switch and its
// override, engine start, channel loading from a profile library, look-up tables, profile
// header flags and the gamut-alarm setting.
#include "tests/colour/colour_fixture.h"

#include "platform/system/clock.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>

using namespace colourtest;

namespace {

class CmsTest : public ColourTest {};

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

TEST_F(CmsTest, NewRecordModes)
{
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    for (int channel = 0; channel < CMS_CHANNEL_COUNT; ++channel)
        EXPECT_EQ(t->mode[channel], channel == 23 ? 1 : 0) << channel;
    EXPECT_EQ(t->kind, 0);
    EXPECT_EQ(t->switchWord, 0);
    EXPECT_EQ(t->reserved, 0);

    struct Case {
        int channel, mode, result, stored;
    } cases[] = {{23, 0, TRUE, 1}, {3, 2, TRUE, 1}, {24, 2, TRUE, 1}, {5, 1, TRUE, 1},
                 {5, 0, TRUE, 0}, {5, 7, TRUE, 0}, {21, 2, TRUE, 2}, {26, 1, FALSE, -1}, {-1, 1, FALSE, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CmsSetChannelMode(t, c.channel, c.mode), c.result) << c.channel;
        if (c.stored >= 0) {
            EXPECT_EQ(t->mode[c.channel], c.stored) << c.channel << " mode " << c.mode;
        }
    }
    EXPECT_TRUE(CmsFreeTransform(t));
    EXPECT_FALSE(CmsFreeTransform(nullptr));
}

TEST_F(CmsTest, SwitchAndOverride)
{
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(CmsGetSwitch(nullptr), 1);
    EXPECT_EQ(CmsGetSwitch(t), 0);
    EXPECT_EQ(CmsSetSwitch(t, 1), 0);
    EXPECT_EQ(CmsGetSwitch(t), 1);
    EXPECT_EQ(CmsSetOverride(2), 0);
    EXPECT_EQ(CmsSetSwitch(t, 0), 1);
    EXPECT_EQ(t->switchWord, 1); // the override chose for the record
    EXPECT_EQ(CmsGetSwitch(t), 1);
    EXPECT_EQ(CmsSetOverride(1), 2);
    EXPECT_EQ(CmsGetSwitch(nullptr), 0);
    CmsRestoreOverride();
    EXPECT_EQ(CmsGetSwitch(nullptr), 1);
    CmsOverrideIfUnset(2);
    EXPECT_EQ(CmsGetSwitch(t), 1);
    EXPECT_TRUE(CmsFreeTransform(t));
}

TEST_F(CmsTest, SavedOverrideIsReadAtEachCreation)
{
    setSetting("ColorManagement", "Override", "2");
    EXPECT_EQ(CmsReadOverrideSetting(), 2);
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(CmsGetSwitch(t), 1);
    CmsSetOverride(0);
    CmsOverrideIfUnset(1); // the saved setting is not 0: nothing changes
    EXPECT_EQ(CmsGetSwitch(t), 0);
    EXPECT_TRUE(CmsFreeTransform(t));
}

TEST_F(CmsTest, EngineStartNeedsTheMarkerFile)
{
    std::remove((m_folder + "/" + CMS_ENGINE_MARKER).c_str());
    EXPECT_EQ(CmsCreateTransform(), nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    // The folder is named as the host system names it.
    EXPECT_EQ(boxes()[0], "missing CMSLibSF in " + m_folder);
    EXPECT_FALSE(CmsCreateGlobalTransforms());
    EXPECT_EQ(CmsGetDefaultTransform(), nullptr);
    EXPECT_EQ(boxes().size(), 2u); // one box per start attempt
}

TEST_F(CmsTest, BusyEngineRefusesToStart)
{
    FakeEngine::get().reset();
    FakeEngine::get().busy = 1;
    CmsSetEngine(FakeEngine::entries());
    EXPECT_EQ(CmsCreateTransform(), nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "engine busy");
}

TEST_F(CmsTest, NullEngineLoadsNoChannelAndRowsFallBack)
{
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    for (int channel = 0; channel < CMS_CHANNEL_COUNT; ++channel)
        EXPECT_FALSE(CmsLoadChannel(channel)) << channel;
    CmsSetChannelMode(t, 2, 1);
    const BYTE row[8] = {1, 2, 3, 4, 5, 6, 0, 0};
    BYTE out[8] = {};
    EXPECT_FALSE(CmsPrinterRgbRows(t, out, row, 2, 1));
    EXPECT_EQ(0, std::memcmp(out, row, 8));
    EXPECT_FALSE(CmsPrinterRgbRows(nullptr, out, row, 2, 1));
    EXPECT_EQ(0, std::memcmp(out, row, 8));

    BYTE lab[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(CmsLabToRgbRows(t, lab, row, 2, 1));
    EXPECT_FALSE(CmsRgbToLabRows(t, lab, row, 2, 1));
    EXPECT_EQ(lab[0], 9);
    EXPECT_FALSE(CmsNoRows(t, lab, row, 2, 1));

    BYTE first[3] = {10, 20, 30}, second[3] = {0, 0, 0};
    EXPECT_TRUE(CmsCheckGamut(first, second)); // no gamut transform: counted as in gamut
    EXPECT_EQ(0, std::memcmp(first, second, 3));
    EXPECT_TRUE(CmsFreeTransform(t));
}

TEST_F(CmsTest, GamutColourIsKeptInTheConfiguration)
{
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(CmsFreeTransform(t));
    EXPECT_EQ(getSetting("ColorManagement", "GamutColor"), "RGB,0,255,0,User");

    setSetting("ColorManagement", "GamutColor", "RGB,1,2,3,User");
    t = CmsCreateTransform();
    ColorValue black = cmyk(0, 0, 0, 100);
    CmsSetGamutColor(&black);
    EXPECT_TRUE(CmsFreeTransform(t));
    EXPECT_EQ(getSetting("ColorManagement", "GamutColor"), "RGB,0,0,0,User");
    EXPECT_FALSE(CmsGetGamutMarking());
}

TEST_F(CmsTest, EngineThatWillNotCloseKeepsTheRecord)
{
    FakeEngine::get().reset();
    CmsSetEngine(FakeEngine::entries());
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    FakeEngine::get().closeResult = 1;
    EXPECT_FALSE(CmsFreeTransform(t));
    FakeEngine::get().closeResult = 0;
    EXPECT_TRUE(CmsFreeTransform(t));
}

TEST_F(CmsTest, GlobalTransforms)
{
    ASSERT_TRUE(CmsCreateGlobalTransforms());
    CmsTransform* output = CmsGetOutputTransform();
    ASSERT_NE(output, nullptr);
    for (int channel = 0; channel < CMS_CHANNEL_COUNT; ++channel) {
        bool engine = channel == 2 || channel == 3 || (channel >= 6 && channel <= 10) ||
                      (channel >= 13 && channel <= 15) || channel == 21 || channel == 22 || channel == 23;
        EXPECT_EQ(output->mode[channel], engine ? 1 : 0) << channel;
        EXPECT_EQ(CmsGetDefaultTransform()->mode[channel], channel == 23 ? 1 : 0) << channel;
    }
    CmsFreeGlobalTransforms();
    EXPECT_EQ(CmsGetDefaultTransform(), nullptr);
    EXPECT_EQ(CmsGetOutputTransform(), nullptr);
}

TEST_F(CmsTest, DefaultColourSpaceRecord)
{
    BYTE record[CLR_COLOR_SPACE_SIZE];
    std::memset(record, 0xAB, sizeof record);
    EXPECT_TRUE(ClrGetDefaultColorSpace(record));
    const uint32_t expected[] = {0x5050,     0x400,      328,        0,          4,          0x34BC6A80,
                                 0x1B439580, 0x026E978C, 0x2DD2F1C0, 0x5B851E80, 0x0F3B6460, 0x170A3D80,
                                 0x09374BC0, 0x798FC500, 0x23333,    0x23333,    0x23333};
    for (size_t i = 0; i < sizeof expected / 4; ++i)
        EXPECT_EQ(0, std::memcmp(record + 4 * i, le32(expected[i]).data(), 4)) << i;
    for (int i = 68; i < 328; ++i)
        ASSERT_EQ(record[i], 0xAB) << i;
    EXPECT_EQ(0, std::memcmp(record + 328, le32(1).data(), 4));
}

TEST_F(CmsTest, NoProfileKeepsEverythingEnabledUntilOneAppears)
{
    char title[100] = "x";
    EXPECT_FALSE(CmsGetProfileTitle(title, sizeof title));
    EXPECT_STREQ(title, "");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(CmsDisplayEnabled());
        EXPECT_TRUE(CmsConversionEnabled());
        EXPECT_FALSE(CmsProfileIsDirect());
    }
}

// A missing profile is not remembered for good: however the profile comes to be there, the flags
// of its header are read. A setting this program writes is seen at once; files changed by anyone
// else are seen within a second.
TEST_F(CmsTest, ProfileThatAppearsLaterIsRead)
{
    struct VirtualClock {
        VirtualClock() { platform::ClockUseVirtual({2026, 3, 1, 2, 10, 0, 0, 0}, 5000); }
        ~VirtualClock() { platform::ClockUseReal(); }
    } clock;
    const std::string library = riffFile("PLIB", riffChunk("head", profileHeader("A", "B", 3, 3, 0)));
    struct Case {
        const char* how;
        std::function<void(const std::string& folder)> before, change;
        DWORD wait;
    } cases[] = {
        {"the program writes the profile setting",
         [&](const std::string& folder) { testing_support::WriteHostFile(folder + "/lib.plb", library); },
         [](const std::string&) { setSetting("ColorManagement", "Profile", "lib.plb"); }, 0},
        {"the library is copied into the colour folder",
         [](const std::string&) { setSetting("ColorManagement", "Profile", "lib.plb"); },
         [&](const std::string& folder) { testing_support::WriteHostFile(folder + "/lib.plb", library); }, 1000},
        {"another program edits the configuration file",
         [&](const std::string& folder) { testing_support::WriteHostFile(folder + "/lib.plb", library); },
         [](const std::string&) { appendToSettingsFile("[ColorManagement]\r\nProfile=lib.plb\r\n"); }, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        setSetting("ColorManagement", nullptr, nullptr);
        std::remove((m_folder + "/lib.plb").c_str());
        CmsTransform* t = CmsCreateTransform(); // a new start forgets what was read
        ASSERT_NE(t, nullptr);
        c.before(m_folder);
        EXPECT_TRUE(CmsDisplayEnabled());
        EXPECT_TRUE(CmsConversionEnabled());
        EXPECT_FALSE(CmsProfileIsDirect());
        c.change(m_folder);
        platform::ClockAdvance(c.wait);
        EXPECT_FALSE(CmsDisplayEnabled());
        EXPECT_FALSE(CmsConversionEnabled());
        EXPECT_TRUE(CmsProfileIsDirect());
        EXPECT_TRUE(CmsFreeTransform(t));
    }
}

TEST_F(CmsEngineTest, ProfileTitleAndPath)
{
    writeLibrary(plainHeader(), "");
    char path[MAX_PATH];
    EXPECT_TRUE(CmsGetProfilePath(path));
    EXPECT_EQ(std::string(path), winPath(m_folder) + "\\lib.plb");
    char title[100];
    EXPECT_TRUE(CmsGetProfileTitle(title, sizeof title));
    EXPECT_STREQ(title, "Monitor A Printer B");
    // Descriptions that fill their fields without a terminator stay inside them.
    std::string header = plainHeader();
    header.replace(4, 40, std::string(40, 'D'));
    header.replace(44, 44, std::string(44, 'E'));
    writeLibrary(header, "");
    EXPECT_TRUE(CmsGetProfileTitle(title, sizeof title));
    EXPECT_EQ(std::string(title), std::string(40, 'D') + " " + std::string(44, 'E'));
}

TEST_F(CmsEngineTest, ChannelFromTheProfileLibrary)
{
    // Channel 2 has the table name of string 14815 ("ch05") and the file of string 14851.
    writeLibrary(plainHeader(), riffChunk("ch05", "INVERT"));
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    CmsSetChannelMode(t, 2, CmsModeEngine);
    const BYTE row[8] = {1, 2, 3, 4, 5, 6, 0, 0};
    BYTE out[8] = {};
    EXPECT_TRUE(CmsPrinterRgbRows(t, out, row, 2, 1));
    const BYTE inverted[6] = {254, 253, 252, 251, 250, 249};
    EXPECT_EQ(0, std::memcmp(out, inverted, 6));
    EXPECT_EQ(testing_support::ReadHostFile(m_folder + "/p14851.prf"), "INVERT");

    // The switch picks channel 9, whose chunk is missing: fallback copy.
    CmsSetSwitch(t, 1);
    CmsSetChannelMode(t, 9, CmsModeEngine);
    EXPECT_FALSE(CmsPrinterRgbRows(t, out, row, 2, 1));
    EXPECT_EQ(0, std::memcmp(out, row, 6));

    EXPECT_TRUE(CmsFreeTransform(t));
    EXPECT_EQ(FakeEngine::get().freed, std::vector<DWORD>{11});
    EXPECT_FALSE(exists(m_folder + "/p14851.prf")); // extracted files go with the last record
}

TEST_F(CmsEngineTest, FailedChannelIsNotTriedAgain)
{
    testing_support::WriteHostFile(m_folder + "/p14858.prf", "NOT A PROFILE"); // the fixed Lab-to-RGB file
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    const BYTE row[4] = {1, 2, 3, 0};
    BYTE out[4] = {7, 7, 7, 7};
    EXPECT_FALSE(CmsLabToRgbRows(t, out, row, 1, 1));
    EXPECT_FALSE(CmsLabToRgbRows(t, out, row, 1, 1));
    EXPECT_EQ(FakeEngine::get().loads, 1);
    EXPECT_EQ(out[0], 7);
    EXPECT_TRUE(CmsFreeTransform(t));
}

TEST_F(CmsEngineTest, LabConversionsThroughTheEngine)
{
    testing_support::WriteHostFile(m_folder + "/p14859.prf", "LAB"); // RGB to Lab
    testing_support::WriteHostFile(m_folder + "/p14858.prf", "LAB"); // Lab to RGB
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    FakeEngine::get().labOutput[0] = 255;
    FakeEngine::get().labOutput[1] = static_cast<BYTE>(-20);
    FakeEngine::get().labOutput[2] = 30;
    ColorValue source = rgb(1, 2, 3), result = {};
    ClrConvertColor(&result, ClrModelLab, &source);
    // L = 255 x 100/255 in single precision, then x 2.55 truncated.
    EXPECT_EQ(result, model3(ClrModelLab, 254, static_cast<BYTE>(-20), 30));

    FakeEngine::get().labOutput[0] = 0;   // L*: the engine's first output
    FakeEngine::get().labOutput[1] = 51;  // a*
    FakeEngine::get().labOutput[2] = 255; // b*
    ColorValue lab = model3(ClrModelLab, 128, 10, 20);
    ClrConvertColor(&result, ClrModelRGB, &lab);
    // red = byte / 255 x 255 through the call-back: (0, 51, 255) as red, green, blue.
    EXPECT_EQ(result, rgb(0, 51, 255));
    EXPECT_TRUE(CmsFreeTransform(t));
}

TEST_F(CmsEngineTest, LookUpTableInterpolatesAlongEachAxis)
{
    // Channel 1 ("ch01", file 14849) corrects the display.
    writeLibrary(plainHeader(), riffChunk("ch01", "INVERT"));
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    CmsSetChannelMode(t, 1, CmsModeTable);
    EXPECT_EQ(t->mode[1], 2);
    int appliesAfterBuild = FakeEngine::get().applies;
    const BYTE row[8] = {16, 8, 0, 20, 250, 4, 0, 0};
    BYTE out[8] = {};
    EXPECT_TRUE(CmsCorrectDisplayRows(t, out, row, 2, 1));
    const BYTE expected[6] = {239, 247, 255, 235, 7, 251};
    EXPECT_EQ(0, std::memcmp(out, expected, 6));
    EXPECT_EQ(FakeEngine::get().applies, appliesAfterBuild); // no engine call per pixel
    EXPECT_TRUE(CmsFreeTransform(t));
}

TEST_F(CmsEngineTest, TableModeWithoutTableFallsBack)
{
    writeLibrary(plainHeader(), "");
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    CmsSetChannelMode(t, 21, CmsModeTable); // channel 21 never gets a table
    const BYTE row[4] = {1, 2, 3, 0};
    BYTE out[4] = {};
    EXPECT_FALSE(CmsCmykDisplayRgbRows(t, out, row, 1, 1));
    EXPECT_EQ(0, std::memcmp(out, row, 3));
    EXPECT_TRUE(CmsFreeTransform(t));
}

TEST_F(CmsEngineTest, HeaderFlagsSwitchConversionsOff)
{
    writeLibrary(profileHeader("A", "B", 0, 3, 1), riffChunk("ch05", "INVERT"));
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    CmsSetChannelMode(t, 2, CmsModeEngine);
    EXPECT_TRUE(CmsDisplayEnabled());
    EXPECT_FALSE(CmsConversionEnabled());
    const BYTE row[4] = {1, 2, 3, 0};
    BYTE out[4] = {};
    EXPECT_FALSE(CmsPrinterRgbRows(t, out, row, 1, 1));
    EXPECT_EQ(0, std::memcmp(out, row, 3));
    const BYTE black[4] = {0, 0, 0, 255};
    EXPECT_TRUE(ClrTransformPixelRows(t, out, black, 1, 1));
    EXPECT_EQ(0, std::memcmp(out, "\0\0\0", 3));
    EXPECT_TRUE(CmsFreeTransform(t));

    writeLibrary(profileHeader("A", "B", 3, 0, 0), "");
    t = CmsCreateTransform(); // a new start reads the flags again
    EXPECT_FALSE(CmsDisplayEnabled());
    EXPECT_TRUE(CmsConversionEnabled());
    EXPECT_TRUE(CmsProfileIsDirect());
    EXPECT_TRUE(CmsFreeTransform(t));
}

TEST_F(CmsEngineTest, UnreadableHeaderLeavesEverythingEnabled)
{
    testing_support::WriteHostFile(m_folder + "/lib.plb", riffFile("PLIB", riffChunk("head", "short")));
    CmsTransform* t = CmsCreateTransform();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(CmsDisplayEnabled());
    EXPECT_TRUE(CmsConversionEnabled());
    EXPECT_FALSE(CmsProfileIsDirect());
    EXPECT_TRUE(CmsFreeTransform(t));
}

TEST_F(CmsEngineTest, OutputTransformServesPrinterRgbOfAChoosingContext)
{
    writeLibrary(plainHeader(), riffChunk("ch05", "INVERT"));
    ASSERT_TRUE(CmsCreateGlobalTransforms());
    ColorContext context;
    ColorValue source = rgb(1, 2, 3), result = {};
    EXPECT_TRUE(ClrConvertForOutput(&context, &result, ClrPurposePrinter, &source));
    EXPECT_EQ(0, std::memcmp(result.comp, source.comp, 3)); // default transform: a copy
    ClrSelectOutputTransform(&context, 1);
    EXPECT_TRUE(ClrConvertForOutput(&context, &result, ClrPurposePrinter, &source));
    const BYTE inverted[3] = {252, 253, 254};
    EXPECT_EQ(0, std::memcmp(result.comp, inverted, 3));
    EXPECT_EQ(result.model, 0);
}

} // namespace
