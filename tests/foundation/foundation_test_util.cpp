#include "foundation_test_util.h"

#include <cstdio>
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
