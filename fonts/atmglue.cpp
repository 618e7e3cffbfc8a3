// The type manager glue: the module's entries looked up by name into one table at every start,
// and the wrappers that call them or answer their fallbacks.
#include "fonts/atm.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/system/modules.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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
    BBoxBaseXYShowText = 2,
    FontAvailable = 17,
    FontSelected = 18,
    ForceCreate = 19,
    ForceExactWidth = 21,
    GetFontPaths = 26,
    GetOutline = 30,
    GetPostScriptName = 31,
    SelectObject16 = 40,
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

// The host procedures handed to the module: it knows contexts and fonts only by their handles.
void* hostSelectedFont(void* dc)
{
    return GetCurrentObject(static_cast<HDC>(dc), OBJ_FONT);
}

int32_t hostFontSpec(void* font, AtmFontSpec* spec)
{
    LOGFONT logFont = {};
    if (!spec || GetObject(static_cast<HFONT>(font), sizeof logFont, &logFont) != sizeof logFont)
        return 0;
    *spec = AtmFontSpec{};
    std::memcpy(spec->faceName, logFont.lfFaceName, std::min(sizeof spec->faceName, sizeof logFont.lfFaceName) - 1);
    spec->style = static_cast<uint16_t>((logFont.lfWeight >= FW_SEMIBOLD ? kAtmStyleBold : 0) |
                                        (logFont.lfItalic ? kAtmStyleItalic : 0));
    return 1;
}

// The ink becomes the 0 bits of a monochrome bitmap (16-bit rows), ANDed onto the context.
int32_t hostPaintInk(void* dc, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rows,
                     int32_t stride)
{
    if (!rows || width <= 0 || height <= 0 || stride < (width + 7) / 8)
        return 0;
    const size_t monoStride = static_cast<size_t>((width + 15) / 16 * 2);
    std::vector<uint8_t> bits(monoStride * static_cast<size_t>(height), 0xFF);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t byte = 0; byte < (width + 7) / 8; ++byte)
            bits[row * monoStride + byte] = static_cast<uint8_t>(~rows[row * stride + byte]);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, bits.data());
    HDC memory = CreateCompatibleDC(static_cast<HDC>(dc));
    BOOL painted = FALSE;
    if (bitmap && memory) {
        DcSelect selected(memory, bitmap);
        painted = BitBlt(static_cast<HDC>(dc), x, y, width, height, memory, 0, 0, SRCAND);
    }
    if (memory)
        DeleteDC(memory);
    if (bitmap)
        DeleteObject(bitmap);
    return painted ? 1 : 0;
}

const AtmHostProcs kHostProcs = {hostSelectedFont, hostFontSpec, hostPaintInk};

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
    typedef int32_t (*SetHostProc)(const AtmHostProcs*);
    if (auto setHost = reinterpret_cast<SetHostProc>(GetProcAddress(module, "ATMSetHostProcs16")))
        setHost(&kHostProcs);
    return 1;
}

int32_t ATMBBoxBaseXYShowText16(HDC hdc, int32_t x, int32_t y, uint16_t options, const void* reserved,
                                const char* text, int32_t length, int32_t zero, const AtmFixedMatrix* matrix,
                                int32_t draw, AtmBox* box, int32_t zero2)
{
    typedef int32_t (*Proc)(void*, int32_t, int32_t, uint16_t, const void*, const char*, int32_t, int32_t,
                            const AtmFixedMatrix*, int32_t, AtmBox*, int32_t);
    int32_t fallback = 0;
    Proc proc = entry<Proc>(BBoxBaseXYShowText, &fallback);
    return proc ? proc(hdc, x, y, options, reserved, text, length, zero, matrix, draw, box, zero2) : 0;
}

int32_t ATMForceCreate16()
{
    typedef int32_t (*Proc)();
    int32_t fallback = 0;
    Proc proc = entry<Proc>(ForceCreate, &fallback);
    return proc ? proc() : 0;
}

int32_t ATMForceExactWidth16()
{
    typedef int32_t (*Proc)();
    int32_t fallback = 0;
    Proc proc = entry<Proc>(ForceExactWidth, &fallback);
    return proc ? proc() : 0;
}

int32_t ATMGetOutline32(HDC hdc, uint8_t code, const AtmFixedMatrix* matrix, AtmMoveToProc moveTo,
                        AtmLineToProc lineTo, AtmCurveToProc curveTo, AtmClosePathProc closePath, void* user)
{
    typedef int32_t (*Proc)(void*, uint8_t, const AtmFixedMatrix*, AtmMoveToProc, AtmLineToProc, AtmCurveToProc,
                            AtmClosePathProc, void*);
    int32_t fallback = 0;
    Proc proc = entry<Proc>(GetOutline, &fallback);
    return proc ? proc(hdc, code, matrix, moveTo, lineTo, curveTo, closePath, user) : fallback;
}

int32_t ATMSelectObject16(HDC hdc, HFONT font, uint16_t flags, HFONT* previous)
{
    typedef int32_t (*Proc)(void*, void*, uint16_t, void**);
    int32_t fallback = 0;
    Proc proc = entry<Proc>(SelectObject16, &fallback);
    void* replaced = nullptr;
    const int32_t result = proc ? proc(hdc, font, flags, &replaced) : fallback;
    if (previous)
        *previous = static_cast<HFONT>(replaced);
    return result;
}

int32_t ATMFontAvailable16(const char* faceName, uint16_t weight, uint8_t italic, uint8_t underline,
                           uint8_t strikeOut, int32_t* available)
{
    typedef int32_t (*Proc)(const char*, uint16_t, uint8_t, uint8_t, uint8_t, int32_t*);
    int32_t fallback = 0;
    Proc proc = entry<Proc>(FontAvailable, &fallback);
    return proc ? proc(faceName, weight, italic, underline, strikeOut, available) : 0;
}

int32_t ATMFontSelected16(HDC hdc)
{
    typedef int32_t (*Proc)(void*);
    int32_t fallback = 0;
    Proc proc = entry<Proc>(FontSelected, &fallback);
    return proc ? proc(hdc) : 0;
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
