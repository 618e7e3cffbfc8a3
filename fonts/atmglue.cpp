// The type manager glue: the module's entries looked up by name into one table at every start,
// and the wrappers that call them or answer their fallbacks.
#include "fonts/atm.h"

#include "platform/system/modules.h"

#include <cstring>
#include <string>

namespace {

// The entries in table order. Only some have callers here; all are looked up so that the
// table matches the module whatever entries a caller needs later.
const char* const kEntryNames[] = {
    "ATMAddFont16",           "ATMBaseFillEnd16",        "ATMBBoxBaseXYShowText16", "ATMBeginFontChange16",
    "ATMClearAllForce16",     "ATMForceFontChange16",    "ATMEndFontChange16",      "_ATMEnumDBFonts32@16",
    "_ATMEnumFonts32@12",     "_ATMEnumMMFonts32@16",    "ATMFillClosePath16",      "ATMFillCurveTo16",
    "ATMFillEnd16",           "ATMFillGetCharBBox16",    "ATMFillLineTo16",         "ATMFillMoveTo16",
    "ATMFillStart16",         "ATMFontAvailable16",      "ATMFontSelected16",       "ATMForceCreate16",
    "ATMForceDefer16",        "ATMForceExactWidth16",    "ATMGetBuildStr16",        "ATMGetDBFontInfo16",
    "ATMGetFontBBox16",       "ATMGetFontInfo16",        "ATMGetFontPaths16",       "ATMGetFontType16",
    "ATMGetGlyphList16",      "ATMGetMenuName16",        "_ATMGetOutline32@32",     "ATMGetPostScriptName16",
    "ATMGetVersion16",        "ATMInstallSubstFont16",   "ATMMakePFM16",            "ATMMakePSS16",
    "ATMMarkDC16",            "ATMRemoveFont16",         "ATMRemoveSubstFont16",    "ATMSelectEncoding16",
    "ATMSelectObject16",      "ATMSetDeferState16",      "ATMSetFlags16",           "ATMSetSubstState16",
    "ATMXYShowText16"};
constexpr int kEntryCount = sizeof kEntryNames / sizeof kEntryNames[0];
static_assert(kEntryCount == 45, "the table has 45 entries");

// Table positions of the entries that have wrappers.
enum Entry {
    FontAvailable = 17,
    GetFontPaths = 26,
    GetPostScriptName = 31,
};

// Process-wide, zero at load; the loaded flag is never cleared once a start succeeded.
struct AtmTable {
    int32_t loaded = 0;
    FARPROC entries[kEntryCount] = {};
    FARPROC client = nullptr;
    std::string libraryName = "ATM32T";
};

AtmTable& atmTable()
{
    static AtmTable table;
    return table;
}

// The entry, or null with the fallback of a -5 / -6 entry in *fallback.
template <typename Proc>
Proc entry(Entry index, int32_t* fallback)
{
    const AtmTable& table = atmTable();
    *fallback = table.loaded ? kAtmEntryMissing : kAtmNotStarted;
    return reinterpret_cast<Proc>(table.entries[index]);
}

} // namespace

HMODULE AtmLoadLibrary()
{
    return LoadLibrary(atmTable().libraryName.c_str());
}

int AtmStart()
{
    // Every start loads the module again (one more reference: it is never unloaded) and
    // refills the table.
    HMODULE module = AtmLoadLibrary();
    if (!module)
        return 0;
    typedef int32_t (*IsUpProc)();
    auto isUp = reinterpret_cast<IsUpProc>(GetProcAddress(module, "ATMIsUp16"));
    if (isUp && isUp() == 0)
        return 0;
    AtmTable& table = atmTable();
    table.loaded = 1;
    for (int i = 0; i < kEntryCount; ++i)
        table.entries[i] = GetProcAddress(module, kEntryNames[i]);
    return 1;
}

int32_t ATMFontAvailable16(const char* faceName, uint16_t weight, uint8_t italic, uint8_t underline,
                           uint8_t strikeOut, int32_t* available)
{
    typedef int32_t (*Proc)(const char*, uint16_t, uint8_t, uint8_t, uint8_t, int32_t*);
    int32_t fallback = 0;
    Proc proc = entry<Proc>(FontAvailable, &fallback);
    return proc ? proc(faceName, weight, italic, underline, strikeOut, available) : 0;
}

int32_t ATMGetPostScriptName16(uint16_t option, const AtmFontSpec* spec, char* name)
{
    typedef int32_t (*Proc)(uint16_t, const AtmFontSpec*, char*);
    int32_t fallback = 0;
    Proc proc = entry<Proc>(GetPostScriptName, &fallback);
    return proc ? proc(option, spec, name) : fallback;
}

int32_t ATMGetFontPaths16(uint16_t option, const AtmFontSpec* spec, AtmFontPaths* paths)
{
    typedef int32_t (*Proc)(uint16_t, const AtmFontSpec*, AtmFontPaths*);
    int32_t fallback = 0;
    Proc proc = entry<Proc>(GetFontPaths, &fallback);
    return proc ? proc(option, spec, paths) : fallback;
}

int32_t ATMClient16(uint32_t value)
{
    AtmTable& table = atmTable();
    if (!table.client) {
        HMODULE module = AtmLoadLibrary();
        if (!module)
            return kAtmNotStarted;
        table.client = GetProcAddress(module, "ATMClient16");
        if (!table.client)
            return kAtmEntryMissing;
    }
    typedef int32_t (*Proc)(uint32_t);
    return reinterpret_cast<Proc>(table.client)(value);
}

namespace fonttest {

void AtmUseLibrary(const char* name)
{
    AtmTable& table = atmTable();
    table = AtmTable();
    if (name)
        table.libraryName = name;
}

} // namespace fonttest
