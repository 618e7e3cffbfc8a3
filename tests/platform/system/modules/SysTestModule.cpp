// A module with entries by name and an export table for ordinals.
#include "platform/system/modules.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int SysTestAdd(int a, int b)
{
    return a + b;
}

namespace {

int seven()
{
    return 7;
}

int eleven()
{
    return 11;
}

} // namespace

EXPORT const ModuleExport VistelleModuleExports[] = {
    {"SysTestAdd", 2, reinterpret_cast<FARPROC>(&SysTestAdd)},
    {nullptr, 3, reinterpret_cast<FARPROC>(&seven)},
    {"TableOnly", 0, reinterpret_cast<FARPROC>(&eleven)},
    {nullptr, 0, nullptr},
};
