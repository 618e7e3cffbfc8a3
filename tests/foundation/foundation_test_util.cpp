#include "foundation_test_util.h"

#include "foundation/foundation_internal.h"
#include "foundation/tmp.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"

#include <filesystem>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <sys/stat.h>

FndTestHooks* FndTestHooks::s_current = nullptr;

FndTestHooks::FndTestHooks()
{
    s_current = this;
    FndHooks hooks = {};
    hooks.loadString = &FndTestHooks::loadString;
    hooks.messageBox = &FndTestHooks::messageBox;
    hooks.messageBeep = &FndTestHooks::messageBeep;
    hooks.beginBusyCursor = &FndTestHooks::beginBusy;
    hooks.endBusyCursor = &FndTestHooks::endBusy;
    FndSetHooks(&hooks);
}

FndTestHooks::~FndTestHooks()
{
    FndSetHooks(nullptr);
    s_current = nullptr;
}

int FndTestHooks::loadString(UINT id, LPSTR buffer, int size)
{
    auto found = s_current->strings.find(id);
    std::string text = found == s_current->strings.end() ? std::string() : found->second;
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
    return static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(size - 1)));
}

int FndTestHooks::messageBox(LPCSTR text, LPCSTR caption, UINT style)
{
    s_current->boxes.push_back({text ? text : "", caption ? caption : "", style});
    return s_current->boxAnswer;
}

void FndTestHooks::messageBeep(UINT type)
{
    s_current->beeps.push_back(type);
}

void FndTestHooks::beginBusy()
{
    ++s_current->busyDepth;
    ++s_current->busyCalls;
}

void FndTestHooks::endBusy()
{
    --s_current->busyDepth;
}

std::string FndTestTempDir()
{
    static std::string dir;
    if (dir.empty()) {
        const char* env = std::getenv("VISTELLE_TEST_TMP");
        if (env && *env) {
            dir = env;
            for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
                mkdir(dir.substr(0, slash).c_str(), 0700);
            mkdir(dir.c_str(), 0700);
        } else {
            char pattern[] = "/tmp/vstfndXXXXXX";
            dir = mkdtemp(pattern);
        }
    }
    return dir;
}

void ConfigTest::SetUp()
{
    DriveTest::SetUp();
    const char* namedObjects = std::getenv("VISTELLE_NAMED_OBJECTS");
    m_hadNamedObjects = namedObjects != nullptr;
    m_savedNamedObjects = namedObjects ? namedObjects : "";
    testing_support::SetEnv("VISTELLE_REGISTRY", host("registry.txt").c_str());
    testing_support::SetEnv("VISTELLE_TEMP", host("private-tmp").c_str());
    testing_support::SetEnv("VISTELLE_CONFIG_HOME", host("home").c_str());
    testing_support::SetEnv("VISTELLE_NAMED_OBJECTS", host("objects").c_str());
    std::filesystem::create_directories(host("objects"));
    std::filesystem::create_directories(host("app/config"));
    platform::RegistryReload();
    m_savedDriveC = platform::PathDriveRoot('C');
    platform::PathSetDriveRoot('C', m_root);
    writeAppIni("[Config]\r\n");
    setConfigDir("C:\\APP\\CONFIG");
    hooks.strings[20648] = "Configuration";
    hooks.strings[20775] = "No file %s for key %s value %s";
    hooks.strings[20776] = "No key %s value %s";
}

void ConfigTest::TearDown()
{
    platform::PathSetDriveRoot('C', m_savedDriveC);
    DriveTest::TearDown();
    testing_support::SetEnv("VISTELLE_NAMED_OBJECTS", m_hadNamedObjects ? m_savedNamedObjects.c_str() : nullptr);
    platform::RegistryReload();
    cfgResetState();
}

void ConfigTest::writeAppIni(const std::string& text)
{
    testing_support::WriteHostFile(host("app/config/orvexapp.ini"), text);
}

void ConfigTest::setConfigDir(const char* folder)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvex\\Tessaline\\6.0", &key), ERROR_SUCCESS);
    if (folder)
        RegSetValueEx(key, "ConfigDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                      static_cast<DWORD>(std::strlen(folder) + 1));
    else
        RegDeleteValue(key, "ConfigDir");
    RegCloseKey(key);
    cfgResetState();
}

void TmpStorageTest::SetUp()
{
    ConfigTest::SetUp();
    std::filesystem::create_directories(host("private-tmp"));
    writeAppIni("[TempPaths]\r\nCleanup=1\r\n");
    MemInit();
    ASSERT_EQ(TmpStartup(), 1);
}

void TmpStorageTest::TearDown()
{
    TmpShutdown();
    MemTerm();
    ConfigTest::TearDown();
}
