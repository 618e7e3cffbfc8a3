// Type manager modules for the glue's tests, one per set of entries (see CMakeLists.txt): an
// ATMIsUp16 answering ATM_TEST_IS_UP or none at all, and ATMGetFontPaths16 only with
// ATM_TEST_HAS_PATHS.
#include "fonts/atmrecords.h"

#include <cstring>

#define ATM_TEST_ENTRY extern "C" __attribute__((visibility("default")))

#ifdef ATM_TEST_IS_UP
ATM_TEST_ENTRY int32_t ATMIsUp16()
{
    return ATM_TEST_IS_UP;
}
#endif

ATM_TEST_ENTRY int32_t ATMGetPostScriptName16(uint16_t, const AtmFontSpec*, char* name)
{
    std::strcpy(name, "Test-Font");
    return kAtmOk;
}

#ifdef ATM_TEST_HAS_PATHS
ATM_TEST_ENTRY int32_t ATMGetFontPaths16(uint16_t, const AtmFontSpec*, AtmFontPaths* paths)
{
    std::strcpy(paths->outline, "/test/font.pfb");
    return kAtmOk;
}

ATM_TEST_ENTRY int32_t ATMClient16(uint32_t value)
{
    return static_cast<int32_t>(value + 1);
}
#endif
