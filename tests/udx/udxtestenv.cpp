#include "tests/udx/udxtestenv.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

bool UdxTestEnvironment()
{
    static bool done = false;
    if (done)
        return true;
    const char* tmp = std::getenv("VISTELLE_TEST_TMP");
    const std::string root = std::string(tmp && *tmp ? tmp : "/tmp/test_udx") + "/environment";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/config");
    std::filesystem::create_directories(root + "/fonts");
    setenv("VISTELLE_REGISTRY", (root + "/registry.txt").c_str(), 1);
    setenv("VISTELLE_CONFIG_HOME", (root + "/home").c_str(), 1);
    setenv("VISTELLE_TEMP", (root + "/private-tmp").c_str(), 1);
    platform::RegistryReload();
    std::ofstream(root + "/config/orvexapp.ini")
        << "[Config]\r\nDataDir=" << platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/data") << "\r\n";
    if (CfgSeedConfigDir(platform::PathFromHost(root + "/config").c_str()) != 1)
        return false;
    HINSTANCE library = LoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
    if (!library)
        return false;
    ResSetResourceInstance(library);
    done = true;
    return true;
}
