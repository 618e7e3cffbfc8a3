// The colour module in a copy of the built program directory: its texts from the resource
// library as built, its data folder and colour folder from the configuration as shipped. The
// copy keeps the module's writes (the gamut-alarm setting) away from the build's own files.
#include "tests/colour/colour_fixture.h"

#include "foundation/cfg.h"
#include "foundation/fndhooks.h"
#include "foundation/foundation_internal.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "colour/palette.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/system/registry.h"
#include "platform/system/resource.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"

#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace colourtest;

const char* const kEnvironment[] = {"VISTELLE_REGISTRY", "VISTELLE_CONFIG_HOME", "VISTELLE_TEMP"};

class ShippedSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MemInit();
        m_root = testing_support::FreshTempDir("shipped-program");
        const std::filesystem::path bin(VISTELLE_BIN_DIR);
        const auto recursive = std::filesystem::copy_options::recursive;
        std::filesystem::copy(bin / "config", m_root + "/config", recursive);
        std::filesystem::copy(bin / "data", m_root + "/data", recursive);

        // A registry of the test's own, so the configuration is looked up afresh through it.
        for (const char* name : kEnvironment) {
            const char* value = std::getenv(name);
            m_savedEnvironment.emplace_back(value != nullptr, value ? value : "");
        }
        setenv("VISTELLE_REGISTRY", (m_root + "/registry.txt").c_str(), 1);
        setenv("VISTELLE_CONFIG_HOME", (m_root + "/home").c_str(), 1);
        setenv("VISTELLE_TEMP", (m_root + "/private-tmp").c_str(), 1);
        platform::RegistryReload();
        cfgResetState();
        ASSERT_EQ(CfgSeedConfigDir(winPath(m_root + "/config").c_str()), 1);

        m_library = LoadLibrary(platform::PathFromHost((bin / "VistIntl").string()).c_str());
        ASSERT_NE(m_library, nullptr);
        ResSetResourceInstance(m_library);
        FndSetHooks(nullptr);
        ClrLoadColorMessages(); // the module keeps its file messages once loaded
        CmsSetEngine(nullptr);
        unloadInks();
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }

    void TearDown() override
    {
        unloadInks();
        // The other colour tests expect the file messages of their own strings.
        installHost();
        ClrLoadColorMessages();
        FndSetHooks(nullptr);
        ResSetResourceInstance(nullptr);
        if (m_library)
            FreeLibrary(m_library);
        for (size_t i = 0; i < m_savedEnvironment.size(); ++i) {
            if (m_savedEnvironment[i].first)
                setenv(kEnvironment[i], m_savedEnvironment[i].second.c_str(), 1);
            else
                unsetenv(kEnvironment[i]);
        }
        platform::RegistryReload();
        cfgResetState();
        platform::WinTestClearAnswers();
        MemTerm();
    }

    std::string text(UINT id)
    {
        char buffer[512];
        int length = LoadString(m_library, id, buffer, sizeof buffer);
        return std::string(buffer, static_cast<size_t>(length > 0 ? length : 0));
    }

    std::string inkName(int ink)
    {
        char buffer[128] = {};
        EXPECT_TRUE(ClrGetInkName(ink, buffer, sizeof buffer));
        return buffer;
    }

    std::string colourFolder()
    {
        char folder[MAX_PATH] = {};
        EXPECT_TRUE(ClrReadProfileDirSetting(folder, sizeof folder));
        return folder;
    }

    std::string m_root;
    HMODULE m_library = nullptr;
    std::vector<std::pair<bool, std::string>> m_savedEnvironment;
};

bool sameFolder(std::string a, std::string b)
{
    for (std::string* path : {&a, &b})
        if (!path->empty() && path->back() == '\\')
            path->pop_back();
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

TEST_F(ShippedSetupTest, FindsTheInksAndTheEngineMarkerWithoutAMessage)
{
    EXPECT_TRUE(sameFolder(colourFolder(), winPath(m_root + "/data")));
    EXPECT_TRUE(sameFolder(dataDirSetting(), winPath(m_root + "/data")));

    // The ink library file, not the one-ink fallback.
    EXPECT_TRUE(ClrInkExists(100));
    EXPECT_EQ(inkName(100), "PANTONE 100 CV");
    EXPECT_EQ(inkName(1), "PANTONE Process Black CV");

    CmsTransform* transform = CmsCreateTransform();
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(CmsFreeTransform(transform));
    ASSERT_TRUE(CmsCreateGlobalTransforms());
    CmsFreeGlobalTransforms();

    EXPECT_TRUE(boxes().empty()) << boxes().front();
    // The layer's last stop keeps the gamut-alarm colour in the (copied) configuration file.
    char stored[64] = {};
    GetPrivateProfileString("ColorManagement", "GamutAlarmColor", "", stored, sizeof stored,
                            winPath(m_root + "/config/orvexapp.ini").c_str());
    EXPECT_STREQ(stored, "RGB,0,255,0,User");
}

TEST_F(ShippedSetupTest, AMissingMarkerNamesItAndTheColourFolder)
{
    std::filesystem::remove(m_root + "/data/" CMS_ENGINE_MARKER);
    EXPECT_EQ(CmsCreateTransform(), nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    const std::string message = boxes()[0];
    const size_t marker = message.find(CMS_ENGINE_MARKER " is missing");
    // The folder is named as the host system names it.
    const size_t folder = message.find(m_root + "/data");
    EXPECT_NE(marker, std::string::npos) << message;
    EXPECT_NE(folder, std::string::npos) << message;
    EXPECT_LT(marker, folder) << message;
}

TEST_F(ShippedSetupTest, AMissingInkFileIsNamedAndLeavesTheFallbackInk)
{
    std::filesystem::remove(m_root + "/data/spotinks.txt");
    EXPECT_EQ(inkName(1), "PANTONE Process Black CV");
    EXPECT_FALSE(ClrInkExists(100));
    EXPECT_EQ(inkName(100), "Unknown Ink 100");
    EXPECT_EQ(inkName(0), "No Ink");

    const auto& shown = platform::WinTestMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, text(14409));
    EXPECT_EQ(shown[0].text, text(14406) + "\n" + m_root + "/data/SPOTINKS.TXT");
}

// Every model and palette type has a distinct name of at most 9 characters, so the text form
// reads back what it wrote.
TEST_F(ShippedSetupTest, TextFormNamesRoundTripEveryModelAndPalette)
{
    std::set<std::string> names;
    for (UINT id = 14453; id <= 14474; ++id) {
        const std::string name = text(id);
        EXPECT_FALSE(name.empty()) << id;
        EXPECT_LE(name.size(), 9u) << id;
        EXPECT_EQ(name.find(','), std::string::npos) << id;
        EXPECT_TRUE(names.insert(id < 14464 ? "palette " + name : "model " + name).second) << id;
    }
    std::vector<ColorValue> colours = {spot(185, 50),   cmyk(10, 20, 30, 40), cmyk255(1, 2, 3, 4),
                                       model3(ClrModelCMY, 5, 6, 7), rgb(10, 20, 30), hsb(300, 40, 50),
                                       hls(120, 60, 70), bw(1), grey(128),
                                       model3(ClrModelYIQ, 8, 9, 10), model3(ClrModelLab, 200, 20, 30)};
    for (int type = 1; type <= 11; ++type) {
        ColorValue colour = cmyk(1, 2, 3, 4);
        colour.paletteType = static_cast<WORD>(type);
        colours.push_back(colour);
    }
    for (ColorValue colour : colours) {
        char buffer[128] = {};
        ASSERT_TRUE(ClrColorToText(&colour, buffer, sizeof buffer)) << colour;
        ColorValue back = {};
        ClrColorFromText(&back, buffer);
        EXPECT_EQ(back, colour) << buffer;
    }
}

// Chunk identifiers are four characters; extracted and work files are bare names.
TEST_F(ShippedSetupTest, ProfileLibraryNamesFitTheirUse)
{
    for (UINT id : {14800u, 14801u})
        EXPECT_EQ(text(id).size(), 4u) << id;
    for (UINT id = 14810; id <= 14835; ++id) {
        if (id != 14822) { // no channel uses it
            EXPECT_EQ(text(id).size(), 4u) << id;
        }
    }
    std::set<std::string> files;
    for (UINT id = 14848; id <= 14900; ++id) {
        const std::string name = text(id);
        if (name.empty())
            continue;
        EXPECT_EQ(name.find_first_of("\\/:"), std::string::npos) << id;
        EXPECT_TRUE(files.insert(name).second) << id;
    }
    EXPECT_EQ(files.size(), 29u);
    EXPECT_EQ(files.count(text(14343)), 0u);
    EXPECT_EQ(files.count(CMS_ENGINE_MARKER), 0u);
}

// Every colour library is shipped in the data folder and loads without a message: its colours
// are of the model its view shows, carry the library's palette type, and are named once with
// the library's prefix.
TEST_F(ShippedSetupTest, EveryColourLibraryLoadsFromTheDataFolder)
{
    ColorContext* context = ClrCreateContext(winPath(m_root + "/config/orvexapp.ini").c_str(), nullptr, PalTypeUser);
    ASSERT_NE(context, nullptr);
    const size_t before = boxes().size();
    const struct {
        int type;
        UINT prefix;
        WORD model;
    } libraries[] = {{1, 14476, ClrModelCMYK}, {2, 14475, ClrModelCMYK}, {7, 14478, ClrModelRGB},
                     {8, 14477, ClrModelCMYK}, {9, 14479, ClrModelLab}, {10, 14480, ClrModelLab},
                     {11, 14481, ClrModelCMYK}};
    for (const auto& library : libraries) {
        SCOPED_TRACE(library.type);
        ASSERT_TRUE(PalLoad(context, library.type, nullptr));
        const int count = PalGetCount(context, library.type);
        EXPECT_GT(count, 20);
        std::set<std::string> names;
        for (int i = 0; i < count; ++i) {
            ColorValue colour = {};
            char name[PAL_DISPLAY_NAME_SIZE] = {};
            ASSERT_TRUE(PalGetEntry(context, library.type, i, &colour, name, sizeof name));
            EXPECT_EQ(colour.model, library.model) << name;
            EXPECT_EQ(colour.paletteType, library.type) << name;
            const std::string prefix = text(library.prefix);
            ASSERT_EQ(std::string(name).rfind(prefix, 0), 0u) << name;
            EXPECT_EQ(std::string(name).find(prefix, 1), std::string::npos) << name;
            EXPECT_GT(std::string(name).size(), prefix.size()) << name;
            EXPECT_TRUE(names.insert(name).second) << name;
            if (library.model == ClrModelCMYK) {
                for (BYTE component : colour.comp)
                    EXPECT_LE(component, 100) << name;
            }
        }
    }
    EXPECT_EQ(boxes().size(), before);
    ClrFreeContext(context);
}

} // namespace
