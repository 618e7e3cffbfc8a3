#include "platform/system/modules.h"

#include "platform/system/paths.h"

#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

typedef int (*AddFunction)(int, int);
typedef int (*IntFunction)();

TEST(Modules, FindsAModuleByItsWindowsNameIgnoringCase)
{
    const char* names[] = {"SysTestModule", "SYSTESTMODULE.DLL", "systestmodule.dll", "SysTestModule.Dll"};
    HMODULE first = LoadLibrary(names[0]);
    ASSERT_NE(first, nullptr) << "the test module is built into the modules folder";
    for (const char* name : names) {
        HMODULE again = LoadLibrary(name);
        EXPECT_EQ(again, first) << name;
        EXPECT_EQ(GetModuleHandle(name), first) << name;
        FreeLibrary(again);
    }

    auto add = reinterpret_cast<AddFunction>(GetProcAddress(first, "SysTestAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);

    HMODULE near = LoadLibrary("sysnearmodule.DLL");
    ASSERT_NE(near, nullptr) << "a module beside the program";
    EXPECT_NE(near, first);
    auto value = reinterpret_cast<IntFunction>(GetProcAddress(near, "SysNearValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value(), 42);
    EXPECT_TRUE(FreeLibrary(near));
    EXPECT_TRUE(FreeLibrary(first));
}

struct EntryCase {
    LPCSTR name;
    int expected; // 0: not found
};

TEST(Modules, EntriesByNameAndByOrdinal)
{
    HMODULE module = LoadLibrary("SysTestModule");
    ASSERT_NE(module, nullptr);
    const EntryCase cases[] = {
        {MAKEINTRESOURCE(3), 7},
        {"TableOnly", 11},
        {MAKEINTRESOURCE(4), 0},
        {MAKEINTRESOURCE(0), 0},
        {"Missing", 0},
        {"systestadd", 0},
    };
    for (const EntryCase& c : cases) {
        SetLastError(0);
        FARPROC entry = GetProcAddress(module, c.name);
        if (c.expected) {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(reinterpret_cast<IntFunction>(entry)(), c.expected);
        } else {
            EXPECT_EQ(entry, nullptr);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        }
    }
    auto add = reinterpret_cast<AddFunction>(GetProcAddress(module, MAKEINTRESOURCE(2)));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(40, 2), 42);
    FreeLibrary(module);
}

TEST(Modules, ReferencesAreCountedAndFreedHandlesFail)
{
    HMODULE first = LoadLibrary("SysTestModule");
    HMODULE second = LoadLibraryEx("SYSTESTMODULE", nullptr, 0);
    ASSERT_EQ(first, second);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(GetModuleHandle("SysTestModule"), first);
    EXPECT_NE(GetProcAddress(first, "SysTestAdd"), nullptr);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(GetModuleHandle("SysTestModule"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetProcAddress(first, "SysTestAdd"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    char path[MAX_PATH];
    EXPECT_EQ(GetModuleFileName(first, path, sizeof path), 0u);

    HMODULE reloaded = LoadLibrary("SysTestModule");
    EXPECT_NE(reloaded, first) << "handles are not reused";
    FreeLibrary(reloaded);
}

TEST(Modules, MissingOrBrokenModules)
{
    const char* missing[] = {"NoSuchModule.dll", "", "C:\\no\\such\\folder\\SysTestModule.dll"};
    for (const char* name : missing) {
        SetLastError(0);
        EXPECT_EQ(LoadLibrary(name), nullptr) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << name;
    }
    const std::string folder = testing_support::FreshTempDir("modules-broken");
    testing_support::WriteHostFile(folder + "/Broken.so", "not a shared object");
    const std::string windowsPath = platform::PathFromHost(folder) + "\\BROKEN.DLL";
    ASSERT_FALSE(windowsPath.empty());
    EXPECT_EQ(LoadLibrary(windowsPath.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
}

TEST(Modules, LoadsByWindowsPathAndReportsItsFileName)
{
    char program[MAX_PATH];
    const DWORD length = GetModuleFileName(nullptr, program, sizeof program);
    ASSERT_GT(length, 3u);
    EXPECT_EQ(strlen(program), length);
    EXPECT_EQ(program[1], ':');
    EXPECT_EQ(platform::PathToHost(program), std::filesystem::canonical("/proc/self/exe").string());

    std::string folder = program;
    folder.resize(folder.rfind('\\'));
    const std::string windowsPath = folder + "\\MODULES\\systestmodule.dll";
    HMODULE module = LoadLibrary(windowsPath.c_str());
    ASSERT_NE(module, nullptr);
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileName(module, path, sizeof path), 0u);
    EXPECT_EQ(platform::PathToHost(path), std::filesystem::canonical(std::filesystem::path(platform::PathToHost(program)).parent_path() / "modules/SysTestModule.so").string());

    char small[8];
    SetLastError(0);
    EXPECT_EQ(GetModuleFileName(module, small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(strlen(small), sizeof small - 1);
    EXPECT_EQ(strncmp(small, path, sizeof small - 1), 0);
    FreeLibrary(module);
}

int builtinEntry()
{
    return 99;
}

TEST(Modules, RegisteredModulesAndTheProgramItself)
{
    static const ModuleExport exports[] = {
        {"BuiltinEntry", 5, reinterpret_cast<FARPROC>(&builtinEntry)},
        {nullptr, 0, nullptr},
    };
    static const bool registered = platform::ModuleRegisterBuiltin("TestBuiltin.dll", exports);
    ASSERT_TRUE(registered);
    EXPECT_FALSE(platform::ModuleRegisterBuiltin("TESTBUILTIN", exports));
    HMODULE module = LoadLibrary("testbuiltin");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "BuiltinEntry"), reinterpret_cast<FARPROC>(&builtinEntry));
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(5)), reinterpret_cast<FARPROC>(&builtinEntry));
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileName(module, path, sizeof path), 0u);
    EXPECT_NE(strstr(path, "\\TestBuiltin.dll"), nullptr) << path;
    EXPECT_TRUE(FreeLibrary(module));

    HMODULE self = GetModuleHandle(nullptr);
    EXPECT_NE(self, nullptr);
    EXPECT_TRUE(FreeLibrary(self));
    EXPECT_EQ(GetModuleHandle(nullptr), self);
    EXPECT_EQ(GetProcAddress(self, "NoSuchSymbolInTheProgram"), nullptr);
}

} // namespace
