// The shared configuration: locating the files through the registry store, warnings, values,
// resolved directories, profile paths and the companion program.
#include "foundation/cfg.h"

#include "foundation/foundation_internal.h"
#include "foundation_test_util.h"
#include "platform/system/paths.h"
#include "platform/system/codepage.h"
#include "platform/system/modules.h"
#include "platform/system/profile.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "foundation/res.h"
#include "platform/system/registry.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using CfgTest = ConfigTest;

std::string cfgText(int (*getter)(LPSTR, int))
{
    char buffer[MAX_PATH];
    int length = getter(buffer, MAX_PATH);
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
    return buffer;
}

TEST_F(CfgTest, PathsOfTheLocatedFilesAreUpperCaseWithABackslash)
{
    EXPECT_EQ(cfgText(CfgGetConfigDir), "C:\\APP\\CONFIG\\");
    EXPECT_EQ(cfgText(CfgGetAppIniPath), "C:\\APP\\CONFIG\\ORVEXAPP.INI");
    EXPECT_EQ(cfgText(CfgGetPrnIniPath), "C:\\APP\\CONFIG\\ZURIRERI.INI");
    EXPECT_EQ(cfgText(CfgGetFntIniPath), "C:\\APP\\CONFIG\\ORVEXFNT.INI");
    EXPECT_TRUE(hooks.boxes.empty());
    char shortBuffer[8];
    EXPECT_EQ(CfgGetAppIniPath(shortBuffer, sizeof shortBuffer), 7);
    EXPECT_STREQ(shortBuffer, "C:\\APP\\");
}

// Every operation tries again while the value is missing, but the user is told once.
TEST_F(CfgTest, AMissingValueWarnsOnceAndIsFoundWhenSet)
{
    setConfigDir(nullptr);
    EXPECT_EQ(cfgText(CfgGetConfigDir), "");
    EXPECT_EQ(CfgGetBigPalette(0), 0);
    EXPECT_EQ(cfgText(CfgGetCustomDir), "");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].caption, "Configuration");
    EXPECT_EQ(hooks.boxes[0].text, "No key SOFTWARE\\Orvex\\Tessaline\\6.0 value ConfigDir");
    EXPECT_EQ(hooks.boxes[0].style, kFndBoxTaskModal | kFndBoxIconExclamation);

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvex\\Tessaline\\6.0", &key), ERROR_SUCCESS);
    const char folder[] = "C:\\APP\\CONFIG";
    RegSetValueEx(key, "ConfigDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder);
    RegCloseKey(key);
    EXPECT_EQ(cfgText(CfgGetConfigDir), "C:\\APP\\CONFIG\\");
    EXPECT_EQ(hooks.boxes.size(), 1u);
}

// The warning goes through the window system's message box, with the texts of the library.
TEST_F(CfgTest, TheWarningIsAWindowSystemBoxWithTheLibrarysTexts)
{
    platform::PathSetDriveRoot('C', "/");
    std::string name = platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl");
    HINSTANCE library = ResLoadLibrary(name.c_str());
    ASSERT_NE(library, nullptr);
    ResSetResourceInstance(library);
    FndSetHooks(nullptr);
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox("Vistelle Configuration", IDOK);
    setConfigDir(nullptr);
    EXPECT_EQ(CfgLocateConfigFiles(1), 0);
    ResSetResourceInstance(nullptr);
    FreeLibrary(library);
    const auto& asked = platform::WinTestMessageBoxes();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].type, static_cast<UINT>(MB_TASKMODAL | MB_ICONEXCLAMATION));
    EXPECT_EQ(asked[0].answer, IDOK);
    EXPECT_NE(asked[0].text.find("HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvex\\Tessaline\\6.0 has no value \"ConfigDir\""),
              std::string::npos)
        << asked[0].text;
    platform::WinTestClearAnswers();
}

// The configuration folder shipped in the program directory, found through the seeded value.
TEST_F(CfgTest, TheShippedConfigurationNamesTheProgramDirectory)
{
    platform::PathSetDriveRoot('C', "/");
    std::string bin = platform::PathFromHost(VISTELLE_BIN_DIR);
    setConfigDir(nullptr);
    ASSERT_EQ(CfgSeedConfigDir((bin + "\\config").c_str()), 1);
    EXPECT_EQ(CfgLocateConfigFiles(1), 1);
    EXPECT_TRUE(hooks.boxes.empty());
    char buffer[MAX_PATH];
    ASSERT_GT(CfgGetNamedDir(buffer, MAX_PATH, "Vistelle"), 0);
    std::string expected = bin + "\\";
    CharLower(expected.data());
    EXPECT_EQ(std::string(buffer), expected);
    CharUpper(expected.data());
    EXPECT_EQ(cfgText(CfgGetProgramsDir), expected);
    EXPECT_EQ(cfgText(CfgGetCustomDir), expected + "CUSTOM\\");
    EXPECT_EQ(cfgText(CfgGetFiltersDir), expected + "MODULES\\");
    EXPECT_EQ(CfgGetUseClippingForFills(0), 3);
    EXPECT_EQ(CfgGetBigPalette(0), 0);
    EXPECT_EQ(CfgGet3DLook(0), 1);
    EXPECT_EQ(CfgGetPSResidentFont("Times New Roman Bold", buffer, MAX_PATH), 12);
}

TEST_F(CfgTest, AFolderWithoutTheApplicationFileWarnsAndStaysUnlocated)
{
    std::filesystem::create_directories(host("other"));
    setConfigDir("C:\\OTHER");
    EXPECT_EQ(CfgLocateConfigFiles(0), 0);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(CfgLocateConfigFiles(1), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "No file C:\\OTHER\\ORVEXAPP.INI for key SOFTWARE\\Orvex\\Tessaline\\6.0 value ConfigDir");
    EXPECT_EQ(cfgText(CfgGetConfigDir), "");
    EXPECT_EQ(CfgGetUseClippingForFills(0), 3);
}

TEST_F(CfgTest, ValuesAreReadOnceAndBooleansReduced)
{
    writeAppIni("[config]\r\nUseClippingForFills=6\r\nBigPalette=7\r\nFontRasterizer=0\r\n"
                "CPUForBitmapDisplayShrink=0\r\n[Debug]\r\n3DLook=0\r\n");
    EXPECT_EQ(CfgGetUseClippingForFills(0), 6);
    EXPECT_EQ(CfgGetBigPalette(0), 1);
    EXPECT_EQ(CfgGetFontRasterizer(0), 0);
    EXPECT_EQ(CfgGetTTFOptimization(0), 1);
    EXPECT_EQ(CfgGetCPUForBitmapDisplayStretch(), 1);
    EXPECT_EQ(CfgGetCPUForBitmapDisplayShrink(), 0);
    EXPECT_EQ(CfgGet3DLook(0), 0);

    // The setter writes the file; this process keeps its cached value, the read-always keys
    // see changes at once.
    EXPECT_TRUE(CfgSetUseClippingForFills(1));
    ASSERT_TRUE(WritePrivateProfileString("Config", "CPUForBitmapDisplayStretch", "0",
                                          "C:\\APP\\CONFIG\\ORVEXAPP.INI"));
    EXPECT_EQ(CfgGetUseClippingForFills(0), 6);
    EXPECT_EQ(CfgGetCPUForBitmapDisplayStretch(), 0);
    char value[16];
    GetPrivateProfileString("Config", "UseClippingForFills", "", value, sizeof value, "C:\\APP\\CONFIG\\ORVEXAPP.INI");
    EXPECT_STREQ(value, "1");
}

TEST_F(CfgTest, DirectoriesResolveAgainstTheConfigurationFolder)
{
    writeAppIni("[Config]\r\nCustomDir=..\\custom\r\nFontsDir=fonts\r\nFiltersDir=D:\\Filters\r\n"
                "VistelleDir=..\\\r\nProgramsDir=..\\..\\..\\x\r\n");
    EXPECT_EQ(cfgText(CfgGetCustomDir), "C:\\APP\\CUSTOM\\");
    EXPECT_EQ(cfgText(CfgGetDataDir), "C:\\APP\\CONFIG\\");
    EXPECT_EQ(cfgText(CfgGetFontsDir), "FONTS\\");
    EXPECT_EQ(cfgText(CfgGetFiltersDir), "D:\\FILTERS\\");
    EXPECT_EQ(cfgText(CfgGetProgramsDir), "..\\..\\..\\X\\");
    char buffer[MAX_PATH];
    EXPECT_EQ(CfgGetNamedDir(buffer, MAX_PATH, "Vistelle"), 7);
    EXPECT_STREQ(buffer, "c:\\app\\");
    EXPECT_EQ(CfgGetNamedDir(buffer, MAX_PATH, "Nothing"), 14);
    EXPECT_STREQ(buffer, "C:\\APP\\CONFIG\\");

    // A short buffer gets the leading characters of the cached directory.
    char small[4];
    EXPECT_EQ(CfgGetCustomDir(small, sizeof small), 3);
    EXPECT_STREQ(small, "C:\\");
    // Cached: a changed file is not read again.
    writeAppIni("[Config]\r\nCustomDir=..\\elsewhere\r\n");
    EXPECT_EQ(cfgText(CfgGetCustomDir), "C:\\APP\\CUSTOM\\");
}

TEST_F(CfgTest, FilesOpenThoughTheirNamesOnDiskAreLowerCase)
{
    testing_support::WriteHostFile(host("app/config/orvexfnt.ini"), "[PSResidentFonts]\r\nArial Bold=Helvetica-Bold,1\r\n");
    char buffer[80];
    EXPECT_EQ(CfgGetPSResidentFont("arial bold", buffer, sizeof buffer), 16);
    EXPECT_STREQ(buffer, "Helvetica-Bold,1");
    EXPECT_EQ(CfgGetPSResidentFont("Courier", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(CfgTest, UserPaletteIsStoredRelativeToTheProfileAndResolvedBack)
{
    const char profile[] = "C:\\APP\\CONFIG\\A.INI";
    struct Case {
        const char* written;
        const char* stored;
        const char* readBack;
    };
    const Case cases[] = {
        {"c:\\app\\custom\\x.cpl", "..\\custom\\x.cpl", "C:\\APP\\CUSTOM\\X.CPL"},
        {"C:\\APP\\CONFIG\\X.CPL", ".\\x.cpl", "C:\\APP\\CONFIG\\X.CPL"},
        {"d:\\x.cpl", "d:\\x.cpl", "D:\\X.CPL"},
        {"c:\\app\\long folder\\x.cpl", "c:\\app\\long folder\\x.cpl", "C:\\APP\\LONG FOLDER\\X.CPL"},
        {"c:\\other\\x.cpl", "c:\\other\\x.cpl", "C:\\OTHER\\X.CPL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        ASSERT_TRUE(CfgSetUserPalette(c.written, profile));
        char stored[MAX_PATH];
        GetPrivateProfileString("Config", "UserPalette", "", stored, MAX_PATH, profile);
        EXPECT_STREQ(stored, c.stored);
        char path[MAX_PATH];
        EXPECT_EQ(CfgGetUserPalette(path, MAX_PATH, profile), static_cast<int>(std::strlen(c.readBack)));
        EXPECT_STREQ(path, c.readBack);
    }
    char tooSmall[10];
    EXPECT_EQ(CfgGetUserPalette(tooSmall, sizeof tooSmall, profile), 0);
}

TEST_F(CfgTest, ProfileDefaultsOfPaletteAndPaintAreas)
{
    writeAppIni("[Config]\r\nCustomDir=..\\custom\r\n");
    const char profile[] = "C:\\APP\\CONFIG\\B.INI";
    char buffer[MAX_PATH];
    CfgGetUserPalette(buffer, MAX_PATH, profile);
    EXPECT_STREQ(buffer, "C:\\APP\\CUSTOM\\ORVEXTSL.CPL");
    EXPECT_EQ(CfgGetPaintArea(buffer, MAX_PATH, profile), 11);
    EXPECT_STREQ(buffer, "PNTAREA.BMP");
    CfgGetRollupPaintArea(buffer, MAX_PATH, profile);
    EXPECT_STREQ(buffer, "PNT_ROLL.BMP");
    ASSERT_TRUE(CfgSetPaintArea("Mine.bmp", profile));
    CfgGetPaintArea(buffer, MAX_PATH, profile);
    EXPECT_STREQ(buffer, "MINE.BMP");
}

TEST_F(CfgTest, TemporaryPathsAndTheCleanupFlag)
{
    EXPECT_EQ(CfgGetTempCleanup(), 0);
    ASSERT_TRUE(CfgSetTempCleanup(1));
    EXPECT_EQ(CfgGetTempCleanup(), 1);
    ASSERT_TRUE(CfgSetTempPath(0, "C:\\SCRATCH"));
    ASSERT_TRUE(CfgSetTempPath(1, "D:\\"));
    char buffer[MAX_PATH];
    EXPECT_EQ(CfgGetTempPath(1, buffer, MAX_PATH), 3);
    EXPECT_STREQ(buffer, "D:\\");
    ASSERT_TRUE(CfgSetTempPath(0, nullptr));
    EXPECT_EQ(CfgGetTempPath(0, buffer, MAX_PATH), 0);
    std::string file = testing_support::ReadHostFile(host("app/config/orvexapp.ini"));
    EXPECT_EQ(file.find("0="), std::string::npos) << file;
}

TEST_F(CfgTest, SeedingFillsOnlyAMissingValue)
{
    setConfigDir(nullptr);
    ASSERT_EQ(CfgSeedConfigDir("C:\\APP\\CONFIG"), 1);
    EXPECT_EQ(cfgText(CfgGetConfigDir), "C:\\APP\\CONFIG\\");
    ASSERT_EQ(CfgSeedConfigDir("C:\\ELSEWHERE"), 1);
    cfgResetState();
    EXPECT_EQ(cfgText(CfgGetConfigDir), "C:\\APP\\CONFIG\\");

    // Without a folder the value names the "config" folder beside the program, whose drive is
    // the real root again.
    setConfigDir(nullptr);
    platform::PathSetDriveRoot('C', "/");
    ASSERT_EQ(CfgSeedConfigDir(nullptr), 1);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvex\\Tessaline\\6.0", &key), ERROR_SUCCESS);
    char value[MAX_PATH] = {};
    DWORD size = sizeof value;
    ASSERT_EQ(RegQueryValueEx(key, "ConfigDir", nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    std::string seeded = value;
    ASSERT_GE(seeded.size(), 10u);
    EXPECT_EQ(seeded.substr(1, 2), ":\\");
    EXPECT_EQ(seeded.substr(seeded.size() - 13), "\\tests\\config");
}

// A value an earlier run seeded with the installed folder beside the program gives way to the
// user's own folder; a folder the user chose stays.
TEST_F(CfgTest, SeedingMovesAValueNamingTheInstalledFolderToTheUsersOwn)
{
    const auto value = [] {
        HKEY key = nullptr;
        char text[MAX_PATH] = {};
        DWORD size = sizeof text;
        if (RegOpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvex\\Tessaline\\6.0", &key) == ERROR_SUCCESS) {
            RegQueryValueEx(key, "ConfigDir", nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &size);
            RegCloseKey(key);
        }
        return std::string(text);
    };
    setConfigDir(nullptr);
    platform::PathSetDriveRoot('C', "/");
    ASSERT_EQ(CfgSeedConfigDir(nullptr), 1);
    const std::string installed = value();
    ASSERT_EQ(installed.substr(installed.size() - 13), "\\tests\\config");
    ASSERT_EQ(CfgSeedConfigDir("C:\\USER\\CONFIG"), 1);
    EXPECT_EQ(value(), "C:\\USER\\CONFIG");
    ASSERT_EQ(CfgSeedConfigDir("C:\\OTHER"), 1);
    EXPECT_EQ(value(), "C:\\USER\\CONFIG");
    // The installed folder named in another case or with a closing backslash is still it.
    setConfigDir(nullptr);
    std::string shouted = installed + "\\";
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvex\\Tessaline\\6.0", &key), ERROR_SUCCESS);
    RegSetValueEx(key, "ConfigDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(shouted.c_str()),
                  static_cast<DWORD>(shouted.size() + 1));
    RegCloseKey(key);
    ASSERT_EQ(CfgSeedConfigDir("C:\\USER\\CONFIG"), 1);
    EXPECT_EQ(value(), "C:\\USER\\CONFIG");
}

// The companion program is started with its one argument, also from a folder with a blank.
TEST_F(CfgTest, MarquellStartsWithAnArgumentVector)
{
    writeAppIni("[Config]\r\nProgramsDir=..\\my progs\r\n");
    char path[MAX_PATH];
    EXPECT_EQ(CfgGetMarquellPath(path, MAX_PATH), 28);
    EXPECT_STREQ(path, "C:\\APP\\MY PROGS\\Marquell.exe");
    EXPECT_EQ(CfgLaunchMarquell(), 0);

    std::filesystem::create_directories(host("app/my progs"));
    std::string script = host("app/my progs/marquell.exe");
    std::string output = host("marquell-args.txt");
    testing_support::WriteHostFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + output + ".part'\n"
                                           "mv '" + output + ".part' '" + output + "'\n");
    chmod(script.c_str(), 0700);
    ASSERT_EQ(CfgLaunchMarquell(), 1);
    for (int i = 0; i < 500 && !std::filesystem::exists(output); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testing_support::ReadHostFile(output), "[/NoWelcomeScreen]\n");
}

} // namespace
