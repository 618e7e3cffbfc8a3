#include "tests/fonts/fonts_fixture.h"

#include "foundation/cfg.h"
#include "foundation/fndhooks.h"
#include "foundation/res.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fonttest {

namespace {

FakeSources g_fakes;
std::string g_root;

int fakeGdiFonts(ScaledDC*)
{
    ++g_fakes.gdiRuns;
    for (const FakeFace& face : g_fakes.faces) {
        if (!FMAddListEntry(face.name.c_str(), "", face.mask, face.symbol || face.both, face.dbcs,
                            face.source, kFMValid))
            return 0;
        if (face.both && !FMAddListEntry(face.name.c_str(), "", face.mask, 0, face.dbcs, face.source, kFMValid))
            return 0;
    }
    return g_fakes.gdiResult;
}

int fakeAtmFamilies()
{
    ++g_fakes.atmRuns;
    return 1;
}

std::string testFolder()
{
    const char* tmp = std::getenv("VISTELLE_TEST_TMP");
    if (tmp && *tmp)
        return tmp;
    static std::string made;
    if (made.empty()) {
        char pattern[] = "/tmp/test_fonts_XXXXXX";
        made = mkdtemp(pattern) ? pattern : "/tmp/test_fonts";
    }
    return made;
}

// Once per process: the configuration folder found through the registry store, its fonts folder,
// and the product's resource library as the resource instance.
void setUpEnvironment()
{
    if (!g_root.empty())
        return;
    g_root = testFolder() + "/environment";
    std::filesystem::remove_all(g_root);
    std::filesystem::create_directories(g_root + "/config");
    std::filesystem::create_directories(fontsFolder());
    setenv("VISTELLE_REGISTRY", (g_root + "/registry.txt").c_str(), 1);
    setenv("VISTELLE_CONFIG_HOME", (g_root + "/home").c_str(), 1);
    setenv("VISTELLE_TEMP", (g_root + "/private-tmp").c_str(), 1);
    platform::RegistryReload();
    std::ofstream(g_root + "/config/orvexapp.ini")
        << "[Config]\r\nFontsDir=" << platform::PathFromHost(fontsFolder()) << "\r\n";
    ASSERT_EQ(CfgSeedConfigDir(platform::PathFromHost(g_root + "/config").c_str()), 1);
    HINSTANCE library = LoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
    ASSERT_NE(library, nullptr);
    ResSetResourceInstance(library);
}

void stopFontManager()
{
    for (int i = 0; i < 100 && fmState().useCount > 0; ++i)
        FMTerm();
}

} // namespace

FakeSources& fakes()
{
    return g_fakes;
}

std::string fontsFolder()
{
    return g_root + "/fonts";
}

std::string resourceText(UINT id)
{
    return ResLoadString(id);
}

std::vector<Box> boxes()
{
    std::vector<Box> shown;
    for (const platform::WinTestMessageBoxRecord& box : platform::WinTestMessageBoxes())
        shown.push_back({box.caption, box.text, box.type});
    return shown;
}

void FontTest::SetUp()
{
    setUpEnvironment();
    stopFontManager();
    g_fakes = FakeSources();
    FMListSources sources = {fakeGdiFonts, fakeAtmFamilies};
    FMSetListSources(&sources);
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
}

void FontTest::TearDown()
{
    stopFontManager();
    FMSetListSources(nullptr);
    platform::WinTestClearAnswers();
}

int FontTest::start(const std::vector<FakeFace>& faces)
{
    g_fakes.faces = faces;
    return FMInitWithDC(nullptr);
}

FMFontInfo FontTest::info(FontNumber font)
{
    FMFontInfo record = {};
    FMGetFontInfo(font, &record);
    return record;
}

void InstalledFontTest::SetUp()
{
    FontTest::SetUp();
    FMSetListSources(nullptr);
}

void ListTest::SetUp()
{
    setUpEnvironment();
    MemInit();
    FMFreeFontList();
    fmState().defaultFont = -1;
    fmState().defaultStyle = 0;
}

void ListTest::TearDown()
{
    FMFreeFontList();
    MemTerm();
}

FMListEntry ListTest::entry(FontNumber font)
{
    FMListEntry copy = {};
    FMListEntry* entries = FMLockFontList();
    if (entries && FMIsValidFontNumber(font))
        copy = entries[font];
    if (entries)
        FMUnlockFontList();
    return copy;
}

} // namespace fonttest
