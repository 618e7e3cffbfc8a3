// The font manager's start-up and stop (with the open-font table), the refresh after a font
// change, the default font and the public queries on the font list.

#include "fonts/fonts_internal.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "platform/system/files.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <string>

namespace {

// Copies a resource string, cut to `limit` characters; empty when it is missing.
std::string loadText(UINT id, size_t limit)
{
    std::string text = ResLoadString(id);
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Tells the user that the fonts folder of the configuration does not exist; start-up goes on.
void checkFontsFolder()
{
    char folder[MAX_PATH] = {};
    CfgGetFontsDir(folder, sizeof folder);
    std::string path = folder;
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    DWORD attributes = GetFileAttributes(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    std::string text = ResLoadString(IDS_FM_NO_FONTS_DIR);
    std::string caption = ResLoadString(IDS_FM_CAPTION);
    MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_TASKMODAL | MB_ICONINFORMATION);
}

// The first text entry (symbol entries never qualify) that accepts one of the style bits
// 0 to 16, lowest first, becomes the default font. Bit 17 is not tried.
bool chooseDefaultFont()
{
    FMState& state = fmState();
    for (FontNumber font = 0; font < state.total; ++font) {
        FMFontInfo info;
        if (!FMFillFontInfo(font, &info) || (info.flags & kFMInfoSymbol))
            continue;
        for (uint32_t bit = 1; bit <= 0x10000; bit <<= 1)
            if (FMSetDefaultFont(font, bit))
                return true;
    }
    return false;
}

} // namespace

FMState& fmState()
{
    static FMState state;
    return state;
}

int FMInit()
{
    ScaledDC* screen = SdcGetDC(nullptr);
    int result = FMInitWithDC(screen);
    if (screen)
        SdcReleaseDC(nullptr, screen);
    return result;
}

int FMInitWithDC(ScaledDC* sdc)
{
    FMState& state = fmState();
    if (state.useCount++ != 0)
        return 1;
    state.stampCounter = 0;
    if (!MemInit()) {
        state.useCount = 0;
        return 0;
    }
    checkFontsFolder();
    FMResetFontTable();
    MatSetIdentity(&state.identity);

    FMResetFontList();
    bool listGood = fmListSources().enumGdiFonts(sdc) != 0;
    if (listGood)
        listGood = fmListSources().enumAtmFamilies() != 0;

    int result = listGood ? 1 : 0;
    if (state.textCount == 0) {
        FMShowStartupMessage(IDS_FM_NO_TEXT_FONT);
        result = 0;
    } else if (!chooseDefaultFont()) {
        FMShowStartupMessage(IDS_FM_NO_DEFAULT_FONT);
        state.defaultFont = -1;
    }

    if (listGood && (!FMInitGlyphCache() || !FMResolveBuiltinFonts()))
        result = 0;
    state.buttonCache = BtnCacheCreate(ResGetResourceInstance());
    state.nominalWidth = true;
    if (!result)
        FMTerm();
    return result;
}

int FMTerm()
{
    FMState& state = fmState();
    if (state.useCount <= 0) {
        state.useCount = 0;
        return 1;
    }
    if (--state.useCount != 0)
        return 1;
    FMCloseMappingTable();
    int result = 1;
    if (state.total > 0 || state.listBlock) {
        result = FMFreeFontList();
        // Instances still open are dropped with the table.
        FMFreeFontTable();
    }
    if (!FMFreeGlyphCache())
        result = 0;
    state.defaultFont = -1;
    state.defaultStyle = 0;
    for (auto& builtin : state.builtins)
        builtin = {0, 0};
    if (state.buttonCache) {
        BtnCacheDestroy(state.buttonCache);
        state.buttonCache = 0;
    }
    MemTerm();
    return result;
}

int FMRefreshFontList()
{
    // Without a running font manager there is no list to refresh, and one built now would
    // outlive the memory level that its block belongs to.
    if (fmState().useCount <= 0)
        return 0;
    // The mapper's list of installed fonts is built again when next needed.
    FMReleaseMappingQuery();
    bool worked = FMMarkFontsUnverified() != 0;
    if (worked) {
        ScaledDC* screen = SdcGetDC(nullptr);
        worked = fmListSources().enumGdiFonts(screen) != 0;
        if (screen)
            SdcReleaseDC(nullptr, screen);
    }
    if (worked)
        worked = fmListSources().enumAtmFamilies() != 0;
    if (!FMVerifyFonts())
        worked = false;
    // Closed instances may hold faces that changed; instances in use stay as they are.
    if (!FMEmptyUnusedSlots())
        worked = false;
    return worked ? 1 : 0;
}

void FMShowStartupMessage(UINT stringId)
{
    std::string text = loadText(stringId, 64);
    std::string caption = loadText(IDS_FM_CAPTION, 31);
    if (text.empty() || caption.empty())
        return;
    MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_TASKMODAL | MB_ICONEXCLAMATION);
}

int FMGetTextFontCount()
{
    return fmState().textCount;
}

int FMGetSymbolFontCount()
{
    return fmState().symbolCount;
}

int FMGetFontFlags(FontNumber font, uint32_t* styleMask)
{
    return FMGetEntryStyles(font, styleMask);
}

int FMFitFontStyle(FontNumber font, uint32_t* style)
{
    return FMFitStyleToFont(font, style);
}

int FMEnumFonts(FMEnumFontsProc proc, void* userData, int symbol)
{
    if (!proc)
        return 0;
    int total = fmState().total;
    uint32_t wanted = symbol ? kFMInfoSymbol : kFMInfoText;
    for (FontNumber font = 0; font < total; ++font) {
        FMFontInfo info;
        if (!FMFillFontInfo(font, &info))
            return 0;
        if ((info.flags & wanted) && !proc(&info, userData))
            break;
    }
    return 1;
}

int FMGetFontInfo(FontNumber font, FMFontInfo* info)
{
    if (!info)
        return 0;
    return FMFillFontInfo(font, info);
}

int FMFindFontByName(LPCSTR faceName, FMFontInfo* info, int* notFound)
{
    if (!info || !notFound)
        return 0;
    return FMLookupFontByName(faceName, info, notFound);
}

int FMGetDefaultFont(FontNumber* font, uint32_t* style)
{
    if (font)
        *font = fmState().defaultFont;
    if (style)
        *style = fmState().defaultStyle;
    return 1;
}

int FMSetDefaultFont(FontNumber font, uint32_t style)
{
    uint32_t mask = 0;
    if (!FMGetEntryStyles(font, &mask) || !(mask & style & kFMStyleMask))
        return 0;
    fmState().defaultFont = font;
    fmState().defaultStyle = style;
    FMNoteDefaultFont();
    return 1;
}

int FMIsDbcsFont(FontNumber font)
{
    return FMEntryIsDbcs(font);
}

FontNumber FMGetVerticalTwin(FontNumber font, int wantVertical)
{
    return FMFindVerticalTwin(font, wantVertical);
}
