#include "tests/udx/udxtestenv.h"

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "foundation/cfg.h"
#include "foundation/foundation_internal.h"
#include "foundation/res.h"
#include "imaging/imgimage.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "psengine/psengine.h"
#include "udx/udx.h"
#include "udx/udximage.h"
#include "udx/udxmemorysink.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

UdxTestConfiguration::UdxTestConfiguration(bool bCustomFolder)
{
    if (!ResGetResourceInstance()) {
        m_library = LoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
        if (!m_library)
            return;
        ResSetResourceInstance(m_library);
    }
    m_bReady = makeConfiguration(bCustomFolder);
}

UdxTestConfiguration::~UdxTestConfiguration()
{
    if (m_bOwnConfiguration)
        restoreConfiguration();
    if (m_library) {
        ResSetResourceInstance(nullptr);
        FreeLibrary(m_library);
    }
}

bool UdxTestConfiguration::makeConfiguration(bool bCustomFolder)
{
    const char* tmp = std::getenv("VISTELLE_TEST_TMP");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/udxenvXXXXXX";
    std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
    if (!::mkdtemp(pattern.data()))
        return false;
    m_root = pattern;
    m_bOwnConfiguration = true;
    m_saved[0].name = "VISTELLE_REGISTRY";
    m_saved[1].name = "VISTELLE_CONFIG_HOME";
    m_saved[2].name = "VISTELLE_TEMP";
    for (SavedVariable& saved : m_saved) {
        const char* value = std::getenv(saved.name);
        saved.bSet = value != nullptr;
        saved.value = value ? value : "";
    }
    std::filesystem::create_directories(m_root + "/config");
    setenv("VISTELLE_REGISTRY", (m_root + "/registry.txt").c_str(), 1);
    setenv("VISTELLE_CONFIG_HOME", (m_root + "/home").c_str(), 1);
    setenv("VISTELLE_TEMP", (m_root + "/private-tmp").c_str(), 1);
    platform::RegistryReload();
    cfgResetState();
    std::ofstream ini(m_root + "/config/orvexapp.ini");
    ini << "[Config]\r\nDataDir=" << platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/data") << "\r\n";
    if (bCustomFolder) {
        std::filesystem::create_directories(m_root + "/custom");
        ini << "CustomDir=" << platform::PathFromHost(m_root + "/custom") << "\r\n";
    }
    ini.close();
    return CfgSeedConfigDir(platform::PathFromHost(m_root + "/config").c_str()) == 1;
}

void UdxTestConfiguration::restoreConfiguration()
{
    for (const SavedVariable& saved : m_saved) {
        if (saved.bSet)
            setenv(saved.name, saved.value.c_str(), 1);
        else
            unsetenv(saved.name);
    }
    // The private store and folder are forgotten, so the next user reads its own again.
    platform::RegistryReload();
    cfgResetState();
    std::error_code error;
    std::filesystem::remove_all(m_root, error);
}

UdxTestLibrary::UdxTestLibrary()
{
    m_bStarted = m_configuration.IsReady() && UdxStartup() == 1;
}

UdxTestLibrary::~UdxTestLibrary()
{
    if (m_bStarted)
        UdxShutdown();
}

std::string UdxTestBitRows(const ImgImage* image)
{
    std::string text;
    for (LONG y = image->height - 1; y >= 0; --y) {
        const BYTE* row = ImgPixelAddress(image, 0, y);
        for (LONG x = 0; x < image->width; ++x)
            text += (row[x / 8] >> (7 - x % 8)) & 1 ? '#' : '.';
        text += '\n';
    }
    return text;
}

FillUniform UdxTestUniform(const ColorValue& colour)
{
    FillUniform fill = {};
    fill.header.type = FillTypeUniform;
    fill.color = colour;
    PSOptionsInit(&fill.psOptions);
    return fill;
}

OutlineRecord UdxTestOutline(LONG width, const ColorValue& colour)
{
    OutlineRecord outline;
    OutlineRecordInitDefault(&outline, TRUE);
    outline.width = width;
    outline.color = colour;
    return outline;
}

void UdxTestWriteStripesLibrary()
{
    char dir[MAX_PATH] = {};
    if (CfgGetCustomDir(dir, sizeof dir) <= 0)
        return;
    std::ofstream(platform::PathToHost((std::string(dir) + "PSPROCS.LIB").c_str()), std::ios::binary)
        << "%@F\n/Stripes {/w exch def clip newpath Bbllx w 2 mul Bburx {Bblly moveto "
           "w 0 rlineto 0 Bbury Bblly sub rlineto w neg 0 rlineto closepath fill} for} "
           "bind def %Stripes,1,Width=250\n";
}

FillPostScript UdxTestStripesFill(SHORT width)
{
    FillPostScript fill{};
    fill.header.type = FillTypePostScript;
    fill.texture = PSFindLibraryEntry("F/Stripes");
    fill.paramCount = 1;
    fill.params[0] = width;
    return fill;
}

ColorValue UdxTestRgb(unsigned char red, unsigned char green, unsigned char blue)
{
    ColorValue colour = {};
    colour.model = ClrModelRGB;
    colour.paletteType = 5;
    colour.comp[0] = blue;
    colour.comp[1] = green;
    colour.comp[2] = red;
    return colour;
}

std::string UdxTestPixel(const ImgImage* image, long x, long y)
{
    const BYTE* p = ImgPixelAddress(image, LONG(x), LONG(y));
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", p[2], p[1], p[0]);
    return text;
}

void UdxTestMemoryBlock(MemorySinkBlock* block)
{
    *block = {};
    block->createMode = 1;
    block->kind = MemorySinkRgb;
    block->width = block->height = 40;
    block->xResolution = block->yResolution = 96;
    block->worldRect = {0, 4000, 4000, 0};
    block->fountainSteps = 10;
    block->miterLimit = 45000000;
    block->ditherMode = 3;
}

int UdxTestScaledStage::WorldToDevice(int count, const POINT* in, POINT* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = {in[i].x / 100, in[i].y / 100};
    return 1;
}

int UdxTestScaledStage::DeviceToWorld(int count, const POINT* in, POINT* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = {in[i].x * 100, in[i].y * 100};
    return 1;
}

UdxImage* UdxTestSolidImage(LONG width, LONG height, unsigned char red, unsigned char green, unsigned char blue)
{
    UdxImage* image = UdxCreateImage(IMG_TYPE_RGB, nullptr, width, height, 0, 0);
    if (!image)
        return nullptr;
    ImgImage* pixels = UdxGetImage(image)->image;
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            BYTE* p = ImgPixelAddress(pixels, x, y);
            p[0] = blue, p[1] = green, p[2] = red;
        }
    return image;
}

int CALLBACK UdxTestCountProgress(void* progress)
{
    auto* counter = static_cast<UdxTestProgress*>(progress);
    ++counter->calls;
    return counter->answer;
}
