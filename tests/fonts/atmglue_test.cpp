// The type manager glue over test modules that lack entries or are not running, and over the
// program's own module on the host's Type 1 faces (fonts-urw-base35).
#include "fonts/atm.h"
#include "tests/fonts/fonts_fixture.h"

#include "platform/system/paths.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace fonttest {
namespace {

std::string testModule(const char* name)
{
    return platform::PathFromHost(std::string(VISTELLE_ATM_TEST_MODULES) + "/" + name);
}

std::string programModule()
{
    return platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/modules/ATM32T");
}

AtmFontSpec spec(const char* face, uint16_t style)
{
    AtmFontSpec out = {};
    std::strncpy(out.faceName, face, sizeof out.faceName - 1);
    out.style = style;
    return out;
}

class AtmGlueTest : public ::testing::Test {
protected:
    void TearDown() override { AtmUseLibrary(nullptr); }
};

TEST_F(AtmGlueTest, StartAndFallbacksFollowTheModule)
{
    const struct {
        const char* module;
        int started;
        int32_t name;    // ATMGetPostScriptName16
        int32_t paths;   // ATMGetFontPaths16
        int32_t client;  // ATMClient16 (3)
    } cases[] = {
        {"atmabsent", 0, kAtmNotStarted, kAtmNotStarted, kAtmNotStarted},
        // Present but not running: the table stays empty; the client entry is looked up alone.
        {"atmdown", 0, kAtmNotStarted, kAtmNotStarted, 4},
        {"atmnopaths", 1, kAtmOk, kAtmEntryMissing, kAtmEntryMissing},
        // No ATMIsUp16: taken as running.
        {"atmnoisup", 1, kAtmOk, kAtmOk, 4},
        {"atmup", 1, kAtmOk, kAtmOk, 4},
    };
    for (const auto& c : cases) {
        AtmUseLibrary(testModule(c.module).c_str());
        EXPECT_EQ(AtmLoadLibrary() != nullptr, std::strcmp(c.module, "atmabsent") != 0) << c.module;
        EXPECT_EQ(AtmStart(), c.started) << c.module;
        const AtmFontSpec font = spec("Any", kAtmStylePlain);
        char name[64] = {};
        AtmFontPaths paths = {};
        int32_t available = 7;
        EXPECT_EQ(ATMGetPostScriptName16(3, &font, name), c.name) << c.module;
        EXPECT_EQ(ATMGetFontPaths16(3, &font, &paths), c.paths) << c.module;
        // No module here has the availability entry: its fallback is 0, the out value untouched.
        EXPECT_EQ(ATMFontAvailable16("Any", 400, 0, 0, 0, &available), 0) << c.module;
        EXPECT_EQ(available, 7) << c.module;
        EXPECT_EQ(ATMClient16(3), c.client) << c.module;
    }
}

TEST_F(AtmGlueTest, ProgramModuleNamesAndLocatesType1Faces)
{
    AtmUseLibrary(programModule().c_str());
    ASSERT_EQ(AtmStart(), 1);
    const struct {
        const char* face;
        uint16_t style;
        int32_t result;
        const char* psName;
    } cases[] = {
        {"Nimbus Sans", kAtmStylePlain, kAtmOk, "NimbusSans-Regular"},
        {"Nimbus Sans", kAtmStyleBoldItalic, kAtmOk, "NimbusSans-BoldItalic"},
        {"Nimbus Roman", kAtmStyleItalic, kAtmOk, "NimbusRoman-Italic"},
        {"nimbus mono ps", kAtmStyleBold, kAtmOk, "NimbusMonoPS-Bold"},
        // A TrueType face and an unknown one are not the type manager's.
        {"Liberation Sans", kAtmStylePlain, kAtmUnknownFont, ""},
        {"No Such Face", kAtmStylePlain, kAtmUnknownFont, ""},
    };
    for (const auto& c : cases) {
        const AtmFontSpec font = spec(c.face, c.style);
        char name[64] = {};
        AtmFontPaths paths = {};
        EXPECT_EQ(ATMGetPostScriptName16(3, &font, name), c.result) << c.face;
        EXPECT_STREQ(name, c.psName) << c.face;
        EXPECT_EQ(ATMGetFontPaths16(3, &font, &paths), c.result) << c.face;
        if (c.result != kAtmOk)
            continue;
        // The outline file is a Type 1 font, binary (PFB) or text (PFA).
        FILE* file = std::fopen(paths.outline, "rb");
        ASSERT_NE(file, nullptr) << paths.outline;
        char head[2] = {};
        EXPECT_EQ(std::fread(head, 1, 2, file), 2u);
        std::fclose(file);
        EXPECT_TRUE(head[0] == '\x80' || (head[0] == '%' && head[1] == '!')) << paths.outline;
    }
    const AtmFontSpec font = spec("Nimbus Sans", kAtmStylePlain);
    AtmFontPaths paths = {};
    EXPECT_EQ(ATMGetFontPaths16(1, &font, &paths), -1) << "only fonts given by face and style";

    const struct {
        const char* face;
        uint16_t weight;
        uint8_t italic;
        int32_t available;
    } members[] = {
        {"Nimbus Sans", 400, 0, 1}, {"Nimbus Sans", 700, 1, 1}, {"Nimbus Sans", 350, 0, 0},
        {"Liberation Sans", 400, 0, 0}, {"No Such Face", 400, 0, 0},
    };
    for (const auto& m : members) {
        int32_t available = -1;
        EXPECT_EQ(ATMFontAvailable16(m.face, m.weight, m.italic, 0, 0, &available), 1) << m.face;
        EXPECT_EQ(available, m.available) << m.face << " " << m.weight;
    }
}

TEST_F(InstalledFontTest, Type1FacesComeFromTheTypeManagerWhenItRuns)
{
    const struct {
        const char* module;
        int32_t type1Source;
    } cases[] = {
        {"atmabsent", kFMSourceGdi},
        {"atmdown", kFMSourceGdi},
        {nullptr, kFMSourceTypeManager}, // the program's module
    };
    for (const auto& c : cases) {
        const std::string module = c.module ? testModule(c.module) : programModule();
        AtmUseLibrary(module.c_str());
        ASSERT_EQ(FMInit(), 1) << module;
        FontNumber font = -1;
        ASSERT_TRUE(FMFindFontNumber("Nimbus Sans", &font, nullptr)) << module;
        const FMFontInfo type1 = info(font);
        EXPECT_EQ(type1.source, c.type1Source) << module;
        EXPECT_EQ(type1.style & 0x30C0u, 0x30C0u) << module;
        EXPECT_EQ(type1.flags, kFMInfoText | kFMInfoVerified) << module;
        ASSERT_TRUE(FMFindFontNumber("Liberation Sans", &font, nullptr));
        EXPECT_EQ(info(font).source, kFMSourceGdi) << module;
        FMTerm();
    }
    AtmUseLibrary(nullptr);
}

TEST_F(InstalledFontTest, Type1SourceTakesOnlyExactWeights)
{
    static const FMListSources type1Only = {[](ScaledDC*) { return 1; }, FMEnumAtmFamilies};
    FMSetListSources(&type1Only);
    AtmUseLibrary(programModule().c_str());
    ASSERT_EQ(FMInit(), 1);
    // URW Gothic has Book (weight 380) and Demi (600) faces, upright and oblique: only Demi
    // adds its styles. URW Bookman has Light (300) and Demi (600).
    const struct {
        const char* face;
        uint32_t styles;
    } cases[] = {
        {"URW Gothic", 0x400 | 0x800},
        {"URW Bookman", 0x10 | 0x20 | 0x400 | 0x800},
        {"Nimbus Sans", 0x40 | 0x80 | 0x1000 | 0x2000},
    };
    for (const auto& c : cases) {
        FontNumber font = -1;
        ASSERT_TRUE(FMFindFontNumber(c.face, &font, nullptr)) << c.face;
        EXPECT_EQ(info(font).style & kFMStyleMask, c.styles) << c.face;
        EXPECT_EQ(info(font).source, kFMSourceTypeManager) << c.face;
    }
    FontNumber font = -1;
    EXPECT_FALSE(FMFindFontNumber("Liberation Sans", &font, nullptr)) << "TrueType faces are not the type manager's";
    FMTerm();
    AtmUseLibrary(nullptr);
}

} // namespace
} // namespace fonttest
