#include "tests/support/objectserver/serverclient.h"

#include "platform/system/modules.h"
#include "platform/system/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testing_support {

namespace {

HMODULE serverModule()
{
    // One reference for the run, as the embedding layer keeps its servers loaded.
    static HMODULE module = LoadLibrary(test_server::kModuleName);
    return module;
}

template <class Entry>
Entry entry(const char* name)
{
    HMODULE module = serverModule();
    return module ? reinterpret_cast<Entry>(GetProcAddress(module, name)) : nullptr;
}

} // namespace

void UseFreshRegistry(const std::string& folder)
{
    const std::string path = folder + "/registry.txt";
    std::remove(path.c_str());
    setenv("VISTELLE_REGISTRY", path.c_str(), 1);
    platform::RegistryReload();
}

void RegisterTestServer(int which)
{
    if (which < 0) {
        auto registerAll = entry<LPFNREGISTERSERVER>(OLE_REGISTERSERVER_ENTRY);
        ASSERT_NE(registerAll, nullptr) << "the test object server cannot be loaded";
        ASSERT_EQ(registerAll(), S_OK);
        return;
    }
    auto registerOne = entry<test_server::RegisterOneEntry>(test_server::kRegisterOneEntry);
    ASSERT_NE(registerOne, nullptr) << "the test object server cannot be loaded";
    ASSERT_EQ(registerOne(which), S_OK);
}

const test_server::Stats& TestServerStats()
{
    static const test_server::Stats none = {};
    auto stats = entry<test_server::StatsEntry>(test_server::kStatsEntry);
    return stats ? *stats() : none;
}

void ResetTestServerStats()
{
    if (auto reset = entry<test_server::ResetEntry>(test_server::kResetEntry))
        reset();
}

} // namespace testing_support
