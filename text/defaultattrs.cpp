#include "text/defaultattrs.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "fonts/fontmanager.h"
#include "foundation/res.h"
#include "text/stylesheet.h"
#include "text/text_internal.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace {

enum : UINT {
    IDS_TXT_DEFAULT_FACE = 23705,
};

constexpr LONG kHalfInch = 127000;

void defaultTabs(TextAttrSet& s)
{
    s.tabCount = 12;
    s.tabOption = 1;
    s.decimalTabChar = '.';
    for (int i = 0; i < 12; ++i)
        s.tabStops[i] = TextTabStop{0, 0, (i + 1) * kHalfInch};
}

void defaultSpacing(TextAttrSet& s)
{
    s.letterSpacing = 0;
    s.wideSpacing = 0;
    s.wordSpacing = 1000000;
    s.lineSpacing = 1000000;
    s.spaceBefore = 1000000;
    s.spaceAfter = 0;
    s.maxLetterSpacing = 2000000;
    s.minWordSpacing = 600000;
    s.maxWordSpacing = 3000000;
    s.spacingUnit = 0;
}

void defaultLineTable(TextAttrSet& s)
{
    // Offset of the bar's top edge and its thickness, in millionths of the size: underlines,
    // overlines and strike-throughs, each as one thin bar, one thick bar and a pair of bars.
    static const LONG kBars[kTxtLineRecordCount][2] = {
        {-90909, 45455}, {-90909, 90909}, {-90909, 45455}, {-181819, 45455},
        {845455, 45455}, {868182, 90909}, {800000, 45455}, {890910, 45455},
        {333333, 45455}, {356060, 90909}, {378788, 45455}, {287878, 45455},
    };
    for (int i = 0; i < kTxtLineRecordCount; ++i)
        s.lineTable[i] = TextLineRecord{0, kBars[i][0], kBars[i][1]};
}

void defaultHyphenation(TextAttrSet& s)
{
    s.hyphenate = 0;
    s.hyphenateCaps = 0;
    s.hyphenMinWord = 6;
    s.hyphenMinBefore = 3;
    s.hyphenMinAfter = 2;
    s.hyphenZone = kHalfInch;
}

void clearOffsets(TextAttrSet& s)
{
    s.vertOffset = 0;
    s.horzOffset = 0;
    s.rotation = 0;
}

void clearIndents(TextAttrSet& s)
{
    s.bulletIndent = 0;
    s.rightIndent = 0;
    s.firstIndent = 0;
    s.leftIndent = 0;
}

// The symbol fonts that can carry the bullet, found in one walk of the symbol list.
struct BulletSearch {
    FontNumber first = -1;
    FontNumber common = -1;
    FontNumber wing = -1;
};

int searchBulletFont(const FMFontInfo* info, void* userData)
{
    BulletSearch& search = *static_cast<BulletSearch*>(userData);
    if (search.first < 0)
        search.first = info->fontNumber;
    if (search.common < 0 && strcasecmp(info->faceName, "commonbullets") == 0)
        search.common = info->fontNumber;
    if (search.wing < 0 && strcasecmp(info->faceName, "wingdings") == 0)
        search.wing = info->fontNumber;
    return search.common < 0;
}

BOOL fontHasChar(void* context, WORD code)
{
    return FMHasChar(*static_cast<FontHandle*>(context), code) != 0;
}

WFillHandle* newDefaultFill()
{
    try {
        return new WFillHandle(TRUE, nullptr);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

WOutlineHandle* newDefaultOutline()
{
    try {
        return new WOutlineHandle(TRUE, nullptr);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

BOOL TxtDefaultFontBlock(TextFontBlock* block)
{
    *block = TextFontBlock{};
    FontNumber font = -1;
    uint32_t style = 0;
    if (!FMGetDefaultFont(&font, &style) || font < 0)
        return FALSE;
    const char* face = ResLoadString(IDS_TXT_DEFAULT_FACE);
    FMFontInfo info{};
    int notFound = 1;
    if (face && *face && FMFindFontByName(face, &info, &notFound) && !notFound &&
        (info.flags & kFMInfoVerified)) {
        font = info.fontNumber;
        style = (style & ~kTxtStyleFace) | kTxtFaceRegular;
        FMFitStyleToFont(font, &style);
    }
    const BOOL fitted = FMFitStyleToFont(font, &style) != 0;
    *block = TextFontBlock{0, font, font, font, kTxtDefaultSize, style, style, style};
    if (fitted)
        FMSetDefaultFont(font, style);
    return fitted;
}

WORD TxtChooseBulletChar(int first, int last, int defaultChar,
                         BOOL (*has)(void* context, WORD code), void* context)
{
    if (defaultChar > 32 && defaultChar <= 0xFFFF && has(context, static_cast<WORD>(defaultChar)))
        return static_cast<WORD>(defaultChar);
    int c = first;
    while (c <= last && (c <= 32 || !has(context, static_cast<WORD>(c))))
        ++c;
    if (c >= first && c <= last && c > 32)
        return static_cast<WORD>(c);
    return kTxtDefaultBulletChar;
}

void TxtDefaultBullet(TextAttrSet& set)
{
    set.bulletOn = 0;
    set.bulletFillKind = 0;
    TxtDefaultFontBlock(&set.bulletFont);
    set.bulletChar = kTxtDefaultBulletChar;
    set.bulletSpare = 0;
    bool bSymbolFont = false;
    if (FMGetSymbolFontCount() > 0) {
        BulletSearch search;
        FMEnumFonts(searchBulletFont, &search, 1);
        FontNumber font = search.common >= 0 ? search.common
                          : search.wing >= 0 ? search.wing
                                             : search.first;
        if (font >= 0) {
            uint32_t style = set.bulletFont.styleWord;
            FMFitStyleToFont(font, &style);
            set.bulletFont.font = font;
            set.bulletFont.styleWord = style;
            bSymbolFont = true;
        }
    }
    FontHandle handle = FMOpenFont(nullptr, set.bulletFont.font, set.bulletFont.styleWord, 0,
                                   nullptr, 0, 0);
    if (handle) {
        uint16_t first = 0, last = 0;
        int16_t defaultChar = 0;
        // Without a symbol font (a system may have none) the text font's own bullet, rather
        // than its first character, "!".
        if (!bSymbolFont && FMHasChar(handle, kTxtTextBulletChar))
            set.bulletChar = kTxtTextBulletChar;
        else if (FMGetCharRange(handle, &first, &last, &defaultChar))
            set.bulletChar = TxtChooseBulletChar(first, last, defaultChar, fontHasChar, &handle);
        FMCloseFont(handle);
    }
    set.bulletVertOffset = 0;
    set.bulletHorzOffset = 0;
    set.bulletRotation = 0;
    set.bulletFill = nullptr;
    set.bulletOutline = nullptr;
}

void TxtClearEffectBlock(LONG effect[kTxtEffectWords])
{
    std::memset(effect, 0, sizeof(LONG) * kTxtEffectWords);
}

BOOL TxtStyleSetUpDefaults(CTextStyleSheet* sheet)
{
    TextFontBlock fontBlock;
    if (!TxtDefaultFontBlock(&fontBlock))
        return FALSE;
    TextAttrSet set{};
    set.fill = newDefaultFill();
    set.outline = newDefaultOutline();
    TxtSetFontBlock(set, fontBlock);
    clearOffsets(set);
    set.alignment = 0;
    defaultSpacing(set);
    defaultTabs(set);
    clearIndents(set);
    TxtDefaultBullet(set);
    defaultHyphenation(set);
    defaultLineTable(set);
    TxtClearEffectBlock(set.effectBlock);
    set.marks = ~(kTxtMarkMaxLetterSpacing | kTxtMarkMinWordSpacing | kTxtMarkMaxWordSpacing);
    set.marks2 = kTxtMarks2Effect | kTxtMarks2LineTable;

    BOOL ok = TxtStyleModify(sheet, TxtStyleGetDefault(sheet, 3), set) != -1 &&
              TxtStyleModify(sheet, TxtStyleGetDefault(sheet, 2), set) != -1;
    if (ok) {
        // The kind-1 default defines only the fill and the outline.
        const LONG kind1 = TxtStyleGetDefault(sheet, 1);
        CTextStyle* style = sheet->Find(kind1);
        TxtStyleSetFill(sheet, kind1, set.fill);
        ok = style && style->Has(kStyleTagFill);
        if (ok) {
            TxtStyleSetOutline(sheet, kind1, set.outline);
            ok = style->Has(kStyleTagOutline);
        }
    }
    TxtFreeFill(set.fill);
    TxtFreeOutline(set.outline);
    return ok;
}

void TxtAttrResetGroups(TextAttrSet* set, BOOL keepParagraphGroups)
{
    TextAttrSet& s = *set;
    if (s.marks & kTxtMarksFontBlock) {
        TextFontBlock block;
        TxtDefaultFontBlock(&block);
        TxtSetFontBlock(s, block);
    }
    if (s.marks & kTxtMarksOffsets)
        clearOffsets(s);
    if (s.marks & kTxtMarkAlignment)
        s.alignment = 0;
    if (s.marks & kTxtMarksSpacing)
        defaultSpacing(s);
    if (!keepParagraphGroups) {
        if (s.marks & kTxtMarkTabs)
            defaultTabs(s);
        if (s.marks & kTxtMarkBullet)
            TxtDefaultBullet(s);
        if (s.marks & kTxtMarksIndents)
            clearIndents(s);
        if (s.marks & kTxtMarkHyphenation)
            defaultHyphenation(s);
    }
    if (s.marks2 & kTxtMarks2LineTable)
        defaultLineTable(s);
    if (s.marks2 & kTxtMarks2Effect)
        TxtClearEffectBlock(s.effectBlock);
}
