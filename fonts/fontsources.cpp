// The sources of the font list (the faces of the graphics device interface; the type manager's
// Type 1 families), the verification of the list after a font change and the creation of the
// GDI font of an entry.

#include "fonts/fonts_internal.h"

#include "fonts/atm.h"
#include "foundation/scaleddc.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"

#include <cmath>
#include <cstring>

namespace {

const FMListSources kDefaultSources = {FMEnumGdiFonts, FMEnumAtmFamilies};
// The font sources the lists show.
struct FontSourcesModule {
    FMListSources sources = kDefaultSources;
};

FontSourcesModule& fontSourcesModule()
{
    static FontSourcesModule state;
    return state;
}

bool isTrueTypeFace(DWORD fontType)
{
    return (fontType & TRUETYPE_FONTTYPE) && !(fontType & RASTER_FONTTYPE);
}

// An underlined or struck-out font sets the single kind of the line.
void addLineKinds(const LOGFONTA* logFont, uint32_t* mask)
{
    if (logFont->lfUnderline)
        *mask = (*mask & ~kFMUnderlineKinds) | kFMUnderlineSingle;
    if (logFont->lfStrikeOut)
        *mask = (*mask & ~kFMStrikeOutKinds) | kFMStrikeOutSingle;
}

// The styles of one face, collected over the fonts its enumeration reports.
int CALLBACK collectFaceStyle(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD fontType,
                              LPARAM lParam)
{
    uint32_t& mask = *reinterpret_cast<uint32_t*>(lParam);
    if (!isTrueTypeFace(fontType))
        return 1;
    mask |= FMStyleBitOfLogFont(logFont);
    addLineKinds(logFont, &mask);
    return 1;
}

struct GdiEnumeration {
    HDC hdc;
    bool added; // every add worked so far
};

// One report per face name: a TrueType face is listed with the styles it has.
int CALLBACK addGdiFace(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD fontType, LPARAM lParam)
{
    GdiEnumeration& run = *reinterpret_cast<GdiEnumeration*>(lParam);
    if (!isTrueTypeFace(fontType))
        return 1;
    char face[LF_FACESIZE] = {};
    std::memcpy(face, logFont->lfFaceName, LF_FACESIZE - 1);
    uint32_t mask = 0;
    EnumFontFamilies(run.hdc, face, collectFaceStyle, reinterpret_cast<LPARAM>(&mask));
    if (mask == 0)
        return 1;
    int dbcs = logFont->lfCharSet == SHIFTJIS_CHARSET;
    int symbol = logFont->lfCharSet == SYMBOL_CHARSET;
    // A symbol face is added a second time as a text face, which merges into its entry.
    if (!FMAddListEntry(face, "", mask, symbol, dbcs, kFMSourceGdi, kFMValid) ||
        (symbol && !FMAddListEntry(face, "", mask, 0, dbcs, kFMSourceGdi, kFMValid))) {
        run.added = false;
        return 0;
    }
    return 1;
}

// The styles of one Type 1 family: its scalable members that the type manager has (the platform
// reports every scalable face, whatever its format, with the TrueType font type, so the type
// manager alone tells its faces), at the exact weights 100, 200 .. 900 (italic takes the odd
// bit); other weights add no style.
int CALLBACK collectAtmStyle(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD fontType, LPARAM lParam)
{
    uint32_t& mask = *reinterpret_cast<uint32_t*>(lParam);
    int32_t available = 0;
    if (!isTrueTypeFace(fontType) ||
        !ATMFontAvailable16(logFont->lfFaceName, static_cast<uint16_t>(logFont->lfWeight), logFont->lfItalic,
                            logFont->lfUnderline, logFont->lfStrikeOut, &available) ||
        !available)
        return 1;
    if (logFont->lfWeight >= 100 && logFont->lfWeight <= 900 && logFont->lfWeight % 100 == 0)
        mask |= FMStyleBitOfLogFont(logFont);
    addLineKinds(logFont, &mask);
    return 1;
}

struct AtmEnumeration {
    HDC hdc;
    bool added;
};

int CALLBACK addAtmFamily(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD fontType, LPARAM lParam)
{
    AtmEnumeration& run = *reinterpret_cast<AtmEnumeration*>(lParam);
    if (fontType & RASTER_FONTTYPE)
        return 1;
    char face[LF_FACESIZE] = {};
    std::memcpy(face, logFont->lfFaceName, LF_FACESIZE - 1);
    uint32_t mask = 0;
    EnumFontFamilies(run.hdc, face, collectAtmStyle, reinterpret_cast<LPARAM>(&mask));
    if (mask == 0)
        return 1;
    const int dbcs = logFont->lfCharSet == SHIFTJIS_CHARSET;
    const int symbol = logFont->lfCharSet == SYMBOL_CHARSET || (logFont->lfPitchAndFamily & 0xF0) == FF_DECORATIVE;
    if (!FMAddListEntry(face, "", mask, symbol, dbcs, kFMSourceTypeManager, kFMValid) ||
        (symbol && !FMAddListEntry(face, "", mask, 0, dbcs, kFMSourceTypeManager, kFMValid))) {
        run.added = false;
        return 0;
    }
    return 1;
}

// The font selected into the context, replaced by the stock font and deleted.
void deleteSelectedFont(HDC hdc)
{
    HGDIOBJ font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    if (font)
        DeleteObject(font);
}

// The explicit character width of a logical font at a size: size x average width / (height -
// internal leading) of the font on the display. False when the display cannot tell.
bool nominalCharWidth(const LOGFONT& logFont, int size, LONG* width)
{
    ScaledDC* display = SdcCreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (!display)
        return false;
    bool known = false;
    HFONT font = CreateFontIndirect(&logFont);
    if (font) {
        {
            DcSelect selected(display->hdc, font);
            TEXTMETRIC metrics = {};
            if (selected.previous() && GetTextMetrics(display->hdc, &metrics) &&
                metrics.tmHeight - metrics.tmInternalLeading != 0) {
                int64_t scaled = static_cast<int64_t>(size) * metrics.tmAveCharWidth;
                *width = static_cast<LONG>(std::llround(static_cast<double>(scaled) /
                                                        (metrics.tmHeight - metrics.tmInternalLeading)));
                known = true;
            }
        }
        DeleteObject(font);
    }
    SdcDeleteDC(display);
    return known;
}

// The logical font of a list entry at a size and angle (millionths of a degree).
bool entryLogFont(FontNumber font, uint32_t style, int size, int angle, LOGFONT* logFont,
                  int32_t* source)
{
    FMListEntry* entries = FMLockFontList();
    if (!entries || !FMIsValidFontNumber(font)) {
        if (entries)
            FMUnlockFontList();
        return false;
    }
    const FMListEntry& entry = entries[font];
    std::memset(logFont, 0, sizeof *logFont);
    FMStyleToLogFont(style, logFont);
    logFont->lfHeight = -size;
    logFont->lfWidth = 0;
    // Tenths of a degree, truncated.
    logFont->lfEscapement = static_cast<LONG>(angle * 0.000001 * 10);
    logFont->lfOrientation = logFont->lfEscapement;
    if (entry.flags & kFMEntrySymbol)
        logFont->lfCharSet = SYMBOL_CHARSET;
    else if (entry.flags & kFMEntryDbcs)
        logFont->lfCharSet = SHIFTJIS_CHARSET;
    else
        logFont->lfCharSet = ANSI_CHARSET;
    logFont->lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont->lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont->lfQuality = PROOF_QUALITY;
    logFont->lfPitchAndFamily = VARIABLE_PITCH;
    std::memcpy(logFont->lfFaceName, entry.faceName, sizeof logFont->lfFaceName);
    *source = entry.source;
    FMUnlockFontList();
    return true;
}

struct FirstFace {
    LOGFONT logFont;
    bool found;
};

int CALLBACK takeFirstFace(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    FirstFace& first = *reinterpret_cast<FirstFace*>(lParam);
    first.logFont = *logFont;
    first.found = true;
    return 0;
}

} // namespace

void FMSetListSources(const FMListSources* sources)
{
    fontSourcesModule().sources = sources ? *sources : kDefaultSources;
    if (!fontSourcesModule().sources.enumGdiFonts)
        fontSourcesModule().sources.enumGdiFonts = kDefaultSources.enumGdiFonts;
    if (!fontSourcesModule().sources.enumAtmFamilies)
        fontSourcesModule().sources.enumAtmFamilies = kDefaultSources.enumAtmFamilies;
}

const FMListSources& fmListSources()
{
    return fontSourcesModule().sources;
}

int FMEnumGdiFonts(ScaledDC* sdc)
{
    if (!sdc || !sdc->hdc)
        return 0;
    GdiEnumeration run = {sdc->hdc, true};
    int result = EnumFontFamilies(sdc->hdc, nullptr, addGdiFace, reinterpret_cast<LPARAM>(&run));
    return result != 0 && run.added ? 1 : 0;
}

int FMEnumAtmFamilies()
{
    if (!AtmStart())
        return 1;
    DcWindow screen(nullptr);
    if (!screen.dc())
        return 0;
    AtmEnumeration run = {screen.dc(), true};
    const int result = EnumFontFamilies(screen.dc(), nullptr, addAtmFamily, reinterpret_cast<LPARAM>(&run));
    return result != 0 && run.added ? 1 : 0;
}

int FMMarkFontsUnverified()
{
    FMState& state = fmState();
    if (state.total == 0)
        return 1;
    FMListEntry* entries = FMLockFontList();
    if (!entries)
        return 0;
    for (int i = 0; i < state.total; ++i)
        entries[i].validity = kFMUnverified;
    FMUnlockFontList();
    return 1;
}

int FMVerifyFonts()
{
    ScaledDC* display = SdcCreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (!display)
        return 0;
    for (FontNumber i = 0; i < fmState().total; ++i) {
        FMListEntry* entries = FMLockFontList();
        if (!entries)
            break;
        FMListEntry entry = entries[i];
        FMUnlockFontList();
        if (entry.validity != kFMUnverified ||
            (entry.source != kFMSourceTypeManager && entry.source != kFMSourceGdi))
            continue;
        uint32_t style = entry.styleMask;
        FMFitStyleToFont(i, &style);
        if (!FMCreateEntryFont(display, i, style, 1000, 0, nullptr, nullptr, nullptr))
            continue;
        char selected[LF_FACESIZE + 1] = {};
        GetTextFace(display->hdc, LF_FACESIZE, selected);
        deleteSelectedFont(display->hdc);
        if (std::strcmp(selected, entry.faceName) != 0)
            continue;
        entries = FMLockFontList();
        if (!entries)
            break;
        entries[i].validity = kFMValid;
        FMUnlockFontList();
    }
    SdcDeleteDC(display);
    return 1;
}

int FMCreateEntryFont(ScaledDC* sdc, FontNumber font, uint32_t style, int size, int angle,
                      HFONT* secondFont, HFONT* unitFont, const FMFontDescription* description)
{
    if (secondFont)
        *secondFont = nullptr;
    if (unitFont)
        *unitFont = nullptr;
    if (!sdc || !sdc->hdc)
        return 0;
    LOGFONT logFont = {};
    int32_t source = kFMSourceGdi;
    if (description) {
        static_assert(sizeof(FMFontDescription) == sizeof(LOGFONT), "same record layout");
        std::memcpy(&logFont, description, sizeof logFont);
    } else {
        if (!entryLogFont(font, style, size, angle, &logFont, &source))
            return 0;
        if (!fmState().nominalWidth && !nominalCharWidth(logFont, size, &logFont.lfWidth))
            return 0;
    }

    HFONT first = CreateFontIndirect(&logFont);
    if (!first)
        return 0;
    HFONT second = nullptr;
    HFONT unit = nullptr;
    bool made = true;
    if (secondFont)
        made = (second = CreateFontIndirect(&logFont)) != nullptr;
    if (made && !description && source == kFMSourceTypeManager && unitFont) {
        // The unit font measures the face at one unit. The type manager's own forcing calls
        // have no counterpart here: its faces are drawn like every other GDI face.
        LOGFONT unitLogFont = logFont;
        unitLogFont.lfHeight = -1;
        unitLogFont.lfWidth = 0;
        made = (unit = CreateFontIndirect(&unitLogFont)) != nullptr;
    }
    if (!made || !SelectObject(sdc->hdc, first)) {
        DeleteObject(first);
        if (second)
            DeleteObject(second);
        if (unit)
            DeleteObject(unit);
        return 0;
    }
    if (secondFont)
        *secondFont = second;
    if (unitFont)
        *unitFont = unit;
    return 1;
}

int FMAskGdiForFace(LPCSTR faceName, LPSTR name, int size, uint32_t* style)
{
    if (!faceName || !name || size <= 0)
        return 0;
    name[0] = '\0';
    ScaledDC* screen = SdcGetDC(nullptr);
    if (!screen)
        return 0;
    FirstFace first = {};
    EnumFontFamilies(screen->hdc, faceName, takeFirstFace, reinterpret_cast<LPARAM>(&first));
    SdcReleaseDC(nullptr, screen);
    if (!first.found)
        return 0;
    size_t length = strnlen(first.logFont.lfFaceName, LF_FACESIZE);
    if (length > static_cast<size_t>(size - 1))
        length = static_cast<size_t>(size - 1);
    std::memcpy(name, first.logFont.lfFaceName, length);
    name[length] = '\0';
    if (style)
        *style = (*style & ~kFMStyleMask) | FMStyleBitOfLogFont(&first.logFont);
    return 1;
}
