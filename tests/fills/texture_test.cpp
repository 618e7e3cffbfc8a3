// Texture libraries and rendering: the list values of the library files, style definitions, the
// names of a record, the engine calls and their parameter block, the tile-size rules, and the
// pixels of every texture of the shipped styles file.
#include "fills/texture.h"

#include "fills/txrengine.h"
#include "fillstest.h"
#include "imaging/imgimage.h"
#include "platform/gdi/gdi.h"
#include "platform/system/globalmem.h"
#include "platform/system/modules.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/foundation/foundation_test_util.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// ---- List values and definitions ----

std::vector<std::string> tokens(const char* value)
{
    std::vector<std::string> items;
    size_t position = 0;
    std::string item;
    while (TxrNextToken(value, &position, &item))
        items.push_back(item);
    return items;
}

TEST(TextureValueTest, ListItems)
{
    struct Case {
        const char* value;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"'Granite' ; a comment, with commas", {"Granite"}},
        {" \"Sky blue\" , 12 ,\t7", {"Sky blue", "12", "7"}},
        {"a,,b", {"a", "", "b"}},
        {"a, b,", {"a", "b", ""}},
        {"'quoted, comma'", {"quoted, comma"}},
        {";nothing", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.value), c.items) << c.value;
}

TEST(TextureValueTest, ParameterDefinitions)
{
    struct Case {
        const char* line;
        BOOL usable;
        BOOL defined;
        int type;
        int count;
        SHORT minimum;
        SHORT maximum;
        std::vector<SHORT> defaults;
        BOOL vary;
    };
    const Case cases[] = {
        {"NUM, \"Size\", 1, 0, 1, 100, 40, 1", TRUE, TRUE, kTxrTypeNum, 1, 1, 100, {40, 0, 0, 0}, TRUE},
        {"rgb, 'Ink', 5, 1, 0, 100, 10, 200, -5, 0", TRUE, TRUE, kTxrTypeRgb, 3, 0, 100, {10, 100, 0, 0}, FALSE},
        {"CMYK, Paper, 0, 0, 100, 0, 1, 2, 3, 4, 7", TRUE, TRUE, kTxrTypeCmyk, 4, 0, 100, {1, 2, 3, 4}, TRUE},
        {"HSB, Tone, 2, 1, 0, 360, 180, 50, 50", TRUE, TRUE, kTxrTypeHsb, 3, 0, 360, {180, 50, 50, 0}, FALSE},
        {"SPLINE, Curve, 0, 0, 0, 10", TRUE, TRUE, kTxrTypeUnknown, 0, 0, 10, {0, 0, 0, 0}, FALSE},
        {"NUM, , 9, 9", TRUE, FALSE, kTxrTypeNum, 1, 0, 0, {0, 0, 0, 0}, FALSE},
        {"NUM, Size, 6, 0, 1, 100, 40", FALSE, TRUE, kTxrTypeNum, 1, 1, 100, {0, 0, 0, 0}, FALSE},
        {"NUM, Size, 0, 2, 1, 100, 40", FALSE, TRUE, kTxrTypeNum, 1, 1, 100, {0, 0, 0, 0}, FALSE},
        {"NUM, Size, 0, 0, 1", FALSE, TRUE, kTxrTypeNum, 1, 0, 0, {0, 0, 0, 0}, FALSE},
        {"RGB, Ink, 0, 0, 0, 100, 1, 2", FALSE, TRUE, kTxrTypeRgb, 3, 0, 100, {1, 2, 0, 0}, FALSE},
    };
    for (const Case& c : cases) {
        TxrParamDef def;
        SHORT defaults[4] = {9, 9, 9, 9};
        EXPECT_EQ(TxrParseParam(c.line, &def, defaults), c.usable) << c.line;
        EXPECT_EQ(def.defined, c.defined) << c.line;
        EXPECT_EQ(def.type, c.type) << c.line;
        EXPECT_EQ(def.valueCount, c.count) << c.line;
        if (!c.usable || !c.defined)
            continue;
        EXPECT_EQ(def.minimum, c.minimum) << c.line;
        EXPECT_EQ(def.maximum, c.maximum) << c.line;
        EXPECT_EQ(std::vector<SHORT>(defaults, defaults + 4), c.defaults) << c.line;
        EXPECT_EQ(def.vary, c.vary) << c.line;
    }
}

TEST(TextureValueTest, SavedValuesAreClampedAndWrittenBack)
{
    TxrParamDef def;
    SHORT defaults[4];
    ASSERT_TRUE(TxrParseParam("RGB, Ink, 0, 0, 0, 100, 1, 2, 3, 0", &def, defaults));
    SHORT values[4] = {};
    ASSERT_TRUE(TxrParseValues(" 120, -4, 50, 1", &def, values));
    EXPECT_EQ(std::vector<SHORT>(values, values + 3), (std::vector<SHORT>{100, 0, 50}));
    EXPECT_TRUE(def.vary);
    EXPECT_EQ(TxrWriteValues(def, values), " 100, 0, 50, 1");
    EXPECT_FALSE(TxrParseValues(" 1, 2", &def, values)) << "a value is missing";
}

// ---- Libraries, names and rendering ----

// An engine that records its call and paints the bitmap one grey.
struct RecordedCall {
    int calls = 0;
    TxrEngineParams params = {};
    LONG width = 0;
    LONG height = 0;
};
RecordedCall& recorded()
{
    static RecordedCall call;
    return call;
}

BOOL recordingEngine(HGLOBAL* dib, const TxrEngineParams* params)
{
    RecordedCall& call = recorded();
    ++call.calls;
    call.params = *params;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(*dib));
    call.width = header->biWidth;
    call.height = header->biHeight;
    std::memset(reinterpret_cast<BYTE*>(header) + header->biSize, 0x80, header->biSizeImage);
    GlobalUnlock(*dib);
    return params->procedure != 99;
}

const ModuleExport kRecordingExports[] = {
    {TXR_ENGINE_PROC_NAME, 1, reinterpret_cast<FARPROC>(&recordingEngine)},
    {nullptr, 0, nullptr},
};
const ModuleExport kNoEntryExports[] = {{nullptr, 0, nullptr}};

class TextureLibraryTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        MemInit();
        writeAppIni("[Config]\r\nCustomDir=..\\custom\r\n");
        std::filesystem::create_directories(host("app/custom"));
        static const bool registered = platform::ModuleRegisterBuiltin("TXRTEST.DLL", kRecordingExports) &&
                                       platform::ModuleRegisterBuiltin("NOENTRY.DLL", kNoEntryExports);
        ASSERT_TRUE(registered);
        hooks.strings = {{22536, "Texture"},      {22542, "bitmap failed"}, {22544, "no entry"},
                         {22545, "no library"},   {22548, "no styles"}};
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        recorded() = RecordedCall{};
    }
    void TearDown() override
    {
        TxrReset();
        MemTerm();
        ConfigTest::TearDown();
    }
    void writeCustom(const char* name, const std::string& text)
    {
        testing_support::WriteHostFile(host(std::string("app/custom/") + name), text);
    }
    // The shipped styles file.
    void useShippedStyles()
    {
        writeCustom("orvextsl.txr",
                    testing_support::ReadHostFile(std::string(VISTELLE_TEST_DATA) + "/../data/custom/orvextsl.txr"));
        ASSERT_EQ(TxrStartup(), 1);
    }
    // A styles file of test styles drawn by the recording engine, and a user library.
    void useTestStyles()
    {
        writeCustom("orvextsl.txr", "[Header]\r\nStylesLibraryName= \"Base\"\r\nL0= \"Base\"\r\nL1= \"Mine\"\r\n"
                                    "[Base]\r\nT0= \"Plain\"\r\nT1= \"Three\"\r\nS0=Plain\r\nS1=Three\r\n"
                                    "[.Plain]\r\nF0=TXRTEST.DLL, 5\r\n"
                                    "[.Three]\r\nP0=NUM, Size, 0, 0, 1, 100, 40, 1\r\n"
                                    "P1=RGB, Ink, 1, 0, 0, 100, 10, 20, 30, 0\r\n"
                                    "P2=CMYK, Paper, 2, 0, 0, 100, 1, 2, 3, 4, 0\r\n"
                                    "F0=TXRTEST.DLL, 7, P1, P0, P9\r\n");
        writeCustom("library.txr", "[Mine]\r\nT0= \"Saved\"\r\nLastUsedName= \"Saved\"\r\n"
                                   "[Mine.Saved]\r\nS='Three'\r\nP0= 77, 0\r\nP1= 5, 6, 7, 1\r\n");
        ASSERT_EQ(TxrStartup(), 1);
    }

    static TextureRecord record(const char* library, const char* texture, const char* style = "")
    {
        TextureRecord r = {};
        std::snprintf(r.library, sizeof r.library, "%s", library);
        std::snprintf(r.texture, sizeof r.texture, "%s", texture);
        std::snprintf(r.style, sizeof r.style, "%s", style);
        return r;
    }
};

// The conversions read the colour settings of the configuration.
TEST_F(TextureLibraryTest, ColourParametersComeBackAsTheyWent)
{
    struct Case {
        int type;
        std::vector<SHORT> values;
    };
    const Case cases[] = {
        {kTxrTypeRgb, {0, 100, 40}},
        {kTxrTypeRgb, {70, 30, 1}},
        {kTxrTypeCmyk, {10, 20, 30, 40}},
        {kTxrTypeHsb, {120, 100, 100}},
    };
    for (const Case& c : cases) {
        ColorValue colour;
        ASSERT_TRUE(TxrColorFromParam(c.type, c.values.data(), &colour));
        SHORT back[4] = {};
        ASSERT_TRUE(TxrParamFromColor(c.type, &colour, back));
        std::vector<SHORT> got(back, back + c.values.size());
        // RGB percentages go through bytes and come back exactly; HSB through the colour model's
        // conversions within one.
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(got[i], c.values[i], c.type == kTxrTypeHsb ? 1 : 0) << c.type << " value " << i;
    }
    ColorValue rgb;
    const SHORT red[3] = {100, 0, 0};
    ASSERT_TRUE(TxrColorFromParam(kTxrTypeRgb, red, &rgb));
    EXPECT_EQ(rgb.model, ClrModelRGB);
    EXPECT_EQ(rgb.comp[2], 255) << "red is the third byte of an RGB colour";
}

TEST_F(TextureLibraryTest, WithoutTheStylesFileStartingWarns)
{
    EXPECT_EQ(TxrStartup(), 0);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, "no styles");
}

TEST_F(TextureLibraryTest, NamesAreResolved)
{
    useTestStyles();
    EXPECT_EQ(TxrStylesLibraryName(), "Base");
    EXPECT_EQ(TxrLibraryNames(), (std::vector<std::string>{"Base", "Mine"}));
    EXPECT_EQ(TxrTextureNames(""), (std::vector<std::string>{"Plain", "Three"}));
    EXPECT_EQ(TxrTextureNames("Mine"), (std::vector<std::string>{"Saved"}));
    struct Case {
        const char* what;
        TextureRecord in;
        const char* library;
        const char* texture;
        const char* style;
    };
    const Case cases[] = {
        {"a styles texture takes its style", record("", "Three", "Plain"), "", "Three", "Three"},
        {"a user texture stays", record("Mine", "Saved", "Three"), "Mine", "Saved", "Three"},
        {"a lost user texture falls back to the styles library", record("Mine", "Gone", "Three"), "", "Three", "Three"},
        {"an unknown style becomes the library's first", record("", "Nothing", "Nowhere"), "", "Plain", "Plain"},
    };
    for (const Case& c : cases) {
        TextureRecord r = c.in;
        TxrResolveNames(&r);
        EXPECT_STREQ(r.library, c.library) << c.what;
        EXPECT_STREQ(r.texture, c.texture) << c.what;
        EXPECT_STREQ(r.style, c.style) << c.what;
    }
}

TEST_F(TextureLibraryTest, ParametersWithDefaultsOrSavedValues)
{
    useTestStyles();
    TextureRecord styles = record("", "Three", "Three");
    ASSERT_TRUE(TxrLoadParams(&styles, TRUE));
    EXPECT_EQ(styles.paramCount, 3);
    EXPECT_EQ(styles.params[0][0], 40);
    EXPECT_EQ(std::vector<SHORT>(styles.params[2], styles.params[2] + 4), (std::vector<SHORT>{1, 2, 3, 4}));

    TextureRecord user = record("Mine", "Saved");
    ASSERT_TRUE(TxrLoadParams(&user, TRUE));
    EXPECT_STREQ(user.style, "Three");
    EXPECT_EQ(user.params[0][0], 77);
    EXPECT_EQ(std::vector<SHORT>(user.params[1], user.params[1] + 3), (std::vector<SHORT>{5, 6, 7}));
    EXPECT_TRUE(TxrParamDefs()[1].vary) << "the saved vary flag";
    EXPECT_EQ(user.params[2][3], 4) << "a value the texture does not save is the style's";

    TextureRecord broken = record("", "x", "Missing");
    broken.paramCount = 5;
    EXPECT_FALSE(TxrLoadParams(&broken, TRUE));
    EXPECT_EQ(broken.paramCount, 0);
}

TEST_F(TextureLibraryTest, TheEngineGetsTheReferencedValues)
{
    useTestStyles();
    TextureRecord r = record("", "Three");
    ASSERT_TRUE(TxrChooseTexture(&r, 1));
    ImgImage* image = TxrRender(&r, 20, 10);
    ASSERT_NE(image, nullptr);
    ImgDestroy(image);
    ASSERT_EQ(recorded().calls, 1);
    EXPECT_EQ(recorded().params.procedure, 7);
    // P1 (three values), P0 (one), then P9, past the last parameter: P2's four.
    const LONG expected[] = {10, 20, 30, 40, 1, 2, 3, 4, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(recorded().params.values[i], expected[i]) << i;
    EXPECT_EQ(recorded().width, 20);
    EXPECT_EQ(recorded().height, 10);
}

TEST_F(TextureLibraryTest, TileSizeRules)
{
    useTestStyles();
    struct Case {
        const char* what;
        WORD resolution;
        WORD maxWidth;
        LONG width;
        LONG height;
        WORD wantResolution;
        WORD wantMaxWidth;
        LONG wantWidth;
        LONG wantHeight;
    };
    const Case cases[] = {
        {"zero resolution and width become 120 and 257", 0, 0, 100, 50, 120, 257, 100, 50},
        {"a wide tile is cut to the maximum width", 300, 257, 1000, 500, 300, 257, 257, 128},
        {"a tall one likewise", 300, 100, 40, 400, 300, 100, 10, 100},
        {"sides below 2 become 1", 20000, 32, 0, -3, 120, 257, 1, 1},
    };
    for (const Case& c : cases) {
        TextureRecord r = record("", "Plain", "Plain");
        r.resolution = c.resolution;
        r.maxTileWidth = c.maxWidth;
        ImgImage* image = TxrRenderTile(&r, c.width, c.height);
        ASSERT_NE(image, nullptr) << c.what;
        ImgDestroy(image);
        EXPECT_EQ(r.resolution, c.wantResolution) << c.what;
        EXPECT_EQ(r.maxTileWidth, c.wantMaxWidth) << c.what;
        EXPECT_EQ(recorded().width, c.wantWidth) << c.what;
        EXPECT_EQ(recorded().height, c.wantHeight) << c.what;
    }
}

TEST_F(TextureLibraryTest, EngineFailuresGiveNoImageAndTheirMessage)
{
    struct Case {
        const char* what;
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"no such library", "F0=NOWHERE.DLL, 1", "no library"},
        {"no entry point", "F0=NOENTRY.DLL, 1", "no entry"},
        {"the engine fails", "F0=TXRTEST.DLL, 99", "bitmap failed"},
        {"no procedure number: no call, no message", "F0=TXRTEST.DLL, ", nullptr},
        {"a failed line fails the texture even when the next succeeds", "F0=NOWHERE.DLL, 1\r\nF1=TXRTEST.DLL, 3",
         "no library"},
    };
    for (const Case& c : cases) {
        writeCustom("orvextsl.txr", std::string("[Header]\r\nStylesLibraryName=Base\r\n[Base]\r\nT0=Only\r\nS0=Only\r\n"
                                                "[.Only]\r\n") +
                                        c.line + "\r\n");
        ASSERT_EQ(TxrStartup(), 1) << c.what;
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        TextureRecord r = record("", "Only", "Only");
        EXPECT_EQ(TxrRender(&r, 8, 8), nullptr) << c.what;
        const auto& boxes = platform::WinTestMessageBoxes();
        if (c.message) {
            ASSERT_FALSE(boxes.empty()) << c.what;
            EXPECT_EQ(boxes[0].text, c.message) << c.what;
            EXPECT_EQ(boxes[0].caption, "Texture") << c.what;
        } else {
            EXPECT_TRUE(boxes.empty()) << c.what;
        }
    }
    EXPECT_EQ(recorded().calls, 2) << "every line runs, even after a failure";
}

// FNV-1a over the image's rows without their padding.
uint32_t checksum(const ImgImage* image, LONG width, LONG height)
{
    uint32_t hash = 2166136261u;
    for (LONG y = 0; y < height; ++y) {
        const BYTE* row = ImgPixelAddress(image, 0, y);
        for (LONG i = 0; i < width * 3; ++i)
            hash = (hash ^ row[i]) * 16777619u;
    }
    return hash;
}

// The pixels are a checksum per texture and size: any change to the engine or to the shipped
// styles shows here.
TEST_F(TextureLibraryTest, EveryShippedTextureRendersTheSamePixels)
{
    useShippedStyles();
    struct Case {
        const char* texture;
        LONG size;
        uint32_t checksum;
    };
    const Case cases[] = {
        {"Clouds", 65, 997838591u},   {"Clouds", 129, 1094953211u},  {"Clouds", 256, 293195063u},
        {"Bricks", 65, 2471913999u},  {"Bricks", 129, 1342226758u},  {"Bricks", 256, 882850337u},
        {"Wood", 65, 3449787196u},    {"Wood", 129, 3004386815u},    {"Wood", 256, 1031254301u},
        {"Granite", 65, 1878548938u}, {"Granite", 129, 51652467u},   {"Granite", 256, 64084018u},
    };
    std::vector<std::string> textures = TxrTextureNames("");
    ASSERT_EQ(textures, (std::vector<std::string>{"Clouds", "Bricks", "Wood", "Granite"}));
    for (const Case& c : cases) {
        TextureRecord r = record("", "");
        auto at = std::find(textures.begin(), textures.end(), c.texture) - textures.begin();
        ASSERT_TRUE(TxrChooseTexture(&r, static_cast<int>(at))) << c.texture;
        ImgImage* image = TxrRenderTile(&r, c.size, c.size);
        ASSERT_NE(image, nullptr) << c.texture;
        EXPECT_EQ(checksum(image, c.size, c.size), c.checksum) << c.texture << " at " << c.size;
        ImgDestroy(image);
    }
}

} // namespace
