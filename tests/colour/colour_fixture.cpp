#include "tests/colour/colour_fixture.h"

#include "foundation/fndhooks.h"
#include "foundation/mem.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/system/registry.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "foundation/cfg.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace colourtest {

namespace {

HostRecord g_record;

int loadString(UINT id, char* buffer, int size)
{
    auto it = g_record.strings.find(id);
    if (size <= 0)
        return 0;
    std::snprintf(buffer, static_cast<size_t>(size), "%s", it == g_record.strings.end() ? "" : it->second.c_str());
    return static_cast<int>(std::strlen(buffer));
}

int errorBox(const char* text, const char*, UINT)
{
    g_record.errors.push_back(text);
    return 1;
}

std::string g_root; // the folder of the test process's configuration, data and registry

// Once per process: the configuration folder with its application file naming the data folder,
// found through the registry store. The configuration keeps what it read for the process.
void setUpConfiguration()
{
    if (!g_root.empty())
        return;
    g_root = testing_support::FreshTempDir("environment");
    std::filesystem::create_directories(g_root + "/config");
    std::filesystem::create_directories(g_root + "/data");
    setenv("VISTELLE_REGISTRY", (g_root + "/registry.txt").c_str(), 1);
    setenv("VISTELLE_CONFIG_HOME", (g_root + "/home").c_str(), 1);
    setenv("VISTELLE_TEMP", (g_root + "/private-tmp").c_str(), 1);
    platform::RegistryReload();
    testing_support::WriteHostFile(g_root + "/config/orvexapp.ini",
              "[Config]\r\nDataDir=" + winPath(g_root + "/data") + "\r\n");
    ASSERT_EQ(CfgSeedConfigDir(winPath(g_root + "/config").c_str()), 1);
}

std::string appIni()
{
    return winPath(g_root + "/config/orvexapp.ini");
}

} // namespace

std::string winPath(const std::string& hostPath)
{
    return platform::PathFromHost(hostPath);
}

std::string dataFolder()
{
    return g_root + "/data";
}

std::string dataDirSetting()
{
    char buffer[MAX_PATH] = {};
    CfgGetDataDir(buffer, sizeof buffer);
    return buffer;
}

std::vector<std::string> boxes()
{
    std::vector<std::string> texts;
    for (const platform::WinTestMessageBoxRecord& box : platform::WinTestMessageBoxes())
        texts.push_back(box.text);
    return texts;
}

HostRecord& host()
{
    return g_record;
}

HostRecord& installHost()
{
    g_record = HostRecord();
    const char* models[] = {"Spot", "CMYK", "CMYK255", "CMY", "RGB", "HSB", "HLS", "BW", "Grey", "YIQ", "Lab"};
    for (int i = 0; i < 11; ++i)
        g_record.strings[14464 + i] = models[i];
    const char* palettes[] = {"Lib1", "Lib2", "Inks", "Extra", "User", "Temp", "Lib7", "Lib8", "Lib9", "Lib10", "Lib11"};
    for (int i = 0; i < 11; ++i)
        g_record.strings[14453 + i] = palettes[i];
    g_record.strings[14339] = "Ink %d?";
    g_record.strings[14341] = "No ink";
    g_record.strings[14343] = "inks.txt";
    g_record.strings[14406] = "Cannot open ";
    g_record.strings[14409] = "Colour";
    g_record.strings[14410] = "%s%s";
    g_record.strings[14435] = "ColorManagement";
    g_record.strings[14437] = "engine busy";
    g_record.strings[14438] = "missing %s in %s";
    g_record.strings[14490] = "1 0 0 0 \"Process Black\"";
    g_record.strings[14622] = "Paths";
    g_record.strings[14625] = "Profile";
    g_record.strings[14629] = "ColorDir";
    g_record.strings[14630] = "Override";
    g_record.strings[14631] = "GamutColor";
    g_record.strings[14800] = "head";
    g_record.strings[14801] = "PLIB";
    FndHooks hooks = {};
    hooks.loadString = loadString;
    hooks.messageBox = errorBox;
    FndSetHooks(&hooks);
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    return g_record;
}

void setSetting(const char* section, const char* key, const char* value)
{
    EXPECT_TRUE(WritePrivateProfileString(section, key, value, appIni().c_str()));
}

void appendToSettingsFile(const std::string& lines)
{
    std::ofstream out(g_root + "/config/orvexapp.ini", std::ios::binary | std::ios::app);
    out << lines;
    EXPECT_TRUE(out.good());
}

std::string getSetting(const char* section, const char* key)
{
    char buffer[512];
    GetPrivateProfileString(section, key, "", buffer, sizeof buffer, appIni().c_str());
    return buffer;
}

void unloadInks()
{
    for (int i = 0; i < 64; ++i)
        ClrInkLibraryRelease();
}

namespace {

ColorValue make(WORD model, WORD palette)
{
    ColorValue colour = {};
    colour.model = model;
    colour.paletteType = palette;
    return colour;
}

} // namespace

ColorValue rgb(int red, int green, int blue)
{
    return model3(ClrModelRGB, blue, green, red);
}

ColorValue cmyk(int cy, int m, int y, int k)
{
    ColorValue c = model3(ClrModelCMYK, cy, m, y);
    c.comp[3] = static_cast<BYTE>(k);
    return c;
}

ColorValue cmyk255(int cy, int m, int y, int k)
{
    ColorValue c = cmyk(cy, m, y, k);
    c.model = ClrModelCMYK255;
    return c;
}

ColorValue hsb(int hue, int saturation, int brightness)
{
    ColorValue c = make(ClrModelHSB, ClrPaletteUser);
    c.comp[0] = static_cast<BYTE>(hue);
    c.comp[1] = static_cast<BYTE>(hue >> 8);
    c.comp[2] = static_cast<BYTE>(saturation);
    c.comp[3] = static_cast<BYTE>(brightness);
    return c;
}

ColorValue hls(int hue, int lightness, int saturation)
{
    ColorValue c = hsb(hue, lightness, saturation);
    c.model = ClrModelHLS;
    return c;
}

ColorValue spot(int ink, int tint)
{
    ColorValue c = make(ClrModelSpot, ClrPaletteSpot);
    c.comp[0] = static_cast<BYTE>(ink);
    c.comp[1] = static_cast<BYTE>(ink >> 8);
    c.comp[2] = static_cast<BYTE>(tint);
    c.comp[3] = static_cast<BYTE>(tint >> 8);
    return c;
}

ColorValue grey(int level)
{
    ColorValue c = make(ClrModelGrey, ClrPaletteUser);
    c.comp[0] = static_cast<BYTE>(level);
    return c;
}

ColorValue bw(DWORD value)
{
    ColorValue c = make(ClrModelBW, ClrPaletteUser);
    for (int i = 0; i < 4; ++i)
        c.comp[i] = static_cast<BYTE>(value >> (8 * i));
    return c;
}

ColorValue model3(WORD model, int a, int b, int cc)
{
    ColorValue c = make(model, ClrPaletteUser);
    c.comp[0] = static_cast<BYTE>(a);
    c.comp[1] = static_cast<BYTE>(b);
    c.comp[2] = static_cast<BYTE>(cc);
    return c;
}

namespace {

enum : DWORD { kInvertHandle = 11, kLabHandle = 12 };

int fakeClose() { return FakeEngine::get().closeResult; }
int fakeBusy() { return FakeEngine::get().busy; }
int fakeOpen(const char*) { return 0; }
int fakeSetDisplay(const float*, int, int, const float*) { return 0; }

DWORD fakeLoad(const char* path)
{
    ++FakeEngine::get().loads;
    std::string contents = testing_support::ReadHostFile(platform::PathToHost(path));
    if (contents == "INVERT")
        return kInvertHandle;
    if (contents == "LAB")
        return kLabHandle;
    return 0;
}

void fakeFree(DWORD handle) { FakeEngine::get().freed.push_back(handle); }

int fakeApply(DWORD handle, int count, const BYTE* const* in, int inStride, BYTE* const* out, int outStride)
{
    FakeEngine& engine = FakeEngine::get();
    ++engine.applies;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k)
            out[k][i * outStride] = handle == kLabHandle ? engine.labOutput[k]
                                                         : static_cast<BYTE>(255 - in[k][i * inStride]);
    return 0;
}

const CmsEngineEntries kFake = {fakeClose, fakeBusy, fakeOpen, fakeSetDisplay, fakeLoad, fakeFree, fakeApply};

} // namespace

FakeEngine& FakeEngine::get()
{
    static FakeEngine engine;
    return engine;
}

const CmsEngineEntries* FakeEngine::entries()
{
    return &kFake;
}

void FakeEngine::reset()
{
    *this = FakeEngine();
}

void ColourTest::SetUp()
{
    MemInit(); // one level of the shared memory manager, as the program's start-up opens
    installHost();
    setUpConfiguration();
    unloadInks();
    m_folder = testing_support::FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    setSetting("ColorManagement", nullptr, nullptr);
    setSetting("Paths", nullptr, nullptr);
    setSetting("Paths", "ColorDir", winPath(m_folder).c_str());
    testing_support::WriteHostFile(m_folder + "/" + CMS_ENGINE_MARKER, "");
    writeInks("1 0 0 0 \"Process Black\"\n"
              "185 255 0 0 \"185\"\n"
              "P 186 0 100 80 5 \"Warm Red\"\n"
              "300 0 0 255\n");
    // Starting the layer once sets the cached profile flags back to "not yet read".
    CmsSetEngine(nullptr);
    CmsTransform* transform = CmsCreateTransform();
    ASSERT_NE(transform, nullptr);
    ASSERT_TRUE(CmsFreeTransform(transform));
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
}

void CmsEngineTest::SetUp()
{
    ColourTest::SetUp();
    for (UINT id = 14810; id <= 14835; ++id) {
        char name[8];
        std::snprintf(name, sizeof name, "ch%02u", id - 14810);
        host().strings[id] = name;
    }
    for (UINT id = 14848; id <= 14900; ++id)
        host().strings[id] = "p" + std::to_string(id) + ".prf";
    setSetting("ColorManagement", "Profile", "lib.plb");
    FakeEngine::get().reset();
    CmsSetEngine(FakeEngine::entries());
}

void ColourTest::TearDown()
{
    CmsFreeGlobalTransforms();
    CmsSetEngine(nullptr);
    CmsSetOverride(0);
    unloadInks();
    platform::WinTestClearAnswers();
    FndSetHooks(nullptr);
    MemTerm();
}

void ColourTest::writeInks(const std::string& text)
{
    unloadInks();
    testing_support::WriteHostFile(dataFolder() + "/inks.txt", text);
}

} // namespace colourtest

std::ostream& operator<<(std::ostream& out, const ColorValue& c)
{
    return out << "{model " << c.model << ", palette " << c.paletteType << ", entry " << c.entry << ", "
               << int(c.comp[0]) << ", " << int(c.comp[1]) << ", " << int(c.comp[2]) << ", " << int(c.comp[3])
               << "}";
}

bool operator==(const ColorValue& a, const ColorValue& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
