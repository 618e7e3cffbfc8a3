#include "views/textcommands.h"

#include "controls/fontbox.h"
#include "fonts/fontmanager.h"
#include "objects/textobject.h"
#include "platform/gdi/font.h"
#include "views/viewids.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr TextAlignmentCommand kAlignments[] = {
    {ID_TEXT_ALIGN_LEFT, CTextAttributes::AlignLeft},
    {ID_TEXT_ALIGN_RIGHT, CTextAttributes::AlignRight},
    {ID_TEXT_ALIGN_CENTRE, CTextAttributes::AlignCentre},
    {ID_TEXT_ALIGN_JUSTIFIED, 3},
};

constexpr TextStyleCommand kStyles[] = {
    {ID_TEXT_BOLD, &CTextAttributes::m_bBold, CTextAttributes::MarkBold},
    {ID_TEXT_ITALIC, &CTextAttributes::m_bItalic, CTextAttributes::MarkItalic},
    {ID_TEXT_UNDERLINE, &CTextAttributes::m_bUnderline, CTextAttributes::MarkUnderline},
};

// The engine keeps the two shifts in percent of the size; the sheet shows world units. Both
// ways stay within the 32-bit range whatever a stored text holds.
LONG clampToLong(double dValue)
{
    return static_cast<LONG>(std::clamp(dValue, static_cast<double>(std::numeric_limits<LONG>::min()),
                                        static_cast<double>(std::numeric_limits<LONG>::max())));
}

LONG percentToWorld(LONG nPercent, LONG nSize)
{
    return clampToLong(std::trunc(static_cast<double>(nPercent) * nSize / 100.0));
}

LONG worldToPercent(LONG nWorld, LONG nSize)
{
    if (nSize == 0)
        return 0;
    return clampToLong(std::floor(static_cast<double>(nWorld) / nSize * 100.0 + 0.5));
}

} // namespace

const TextAlignmentCommand* TextAlignmentCommandOf(UINT nId)
{
    for (const TextAlignmentCommand& a : kAlignments)
        if (a.nId == nId)
            return &a;
    return nullptr;
}

const TextStyleCommand* TextStyleCommandOf(UINT nId)
{
    for (const TextStyleCommand& c : kStyles)
        if (c.nId == nId)
            return &c;
    return nullptr;
}

BOOL TextTakeBoxFont(CTextAttributes& attrs)
{
    FontNumber nFont = -1;
    char name[LF_FACESIZE + 1] = {};
    if (!FontComboGetSelectedFont(&nFont) || !FontComboGetSelectedName(name))
        return FALSE;
    attrs.m_nFont = nFont;
    attrs.m_strFontName = name;
    return TRUE;
}

BOOL TextTakeBoxSize(CTextAttributes& attrs)
{
    int nSize = 0;
    if (!FontSizeComboGetCurrent(&nSize) || nSize <= 0)
        return FALSE;
    attrs.m_nSize = nSize;
    return TRUE;
}

namespace {

TextCurrentSizeProc currentSizeProc = nullptr;

} // namespace

void TextSetCurrentSizeProc(TextCurrentSizeProc pfnProc)
{
    currentSizeProc = pfnProc;
}

void TextShowCurrentSize(int nSize)
{
    if (currentSizeProc)
        currentSizeProc(nSize);
    else
        FontSizeComboSelect(nSize);
}

TextAttrSet TextSheetSetOf(const CTextObject& text)
{
    TextAttrSet set{};
    text.GetAttrSet(&set);
    TextSheetShiftsToWorld(set);
    return set;
}

void TextSheetShiftsToWorld(TextAttrSet& set)
{
    set.horzOffset = percentToWorld(set.horzOffset, set.size);
    set.vertOffset = percentToWorld(set.vertOffset, set.size);
}

void TextSheetShiftsToPercent(TextAttrSet& set)
{
    set.horzOffset = worldToPercent(set.horzOffset, set.size);
    set.vertOffset = worldToPercent(set.vertOffset, set.size);
}

TextSheetSample::TextSheetSample(const CTextObject& text) : m_nLength(text.GetSampleText(m_text, kCapacity)) {}

int GetFontWeightRange(FontNumber font, DWORD* pHeaviest, DWORD* pRegular)
{
    constexpr DWORD kUprightBits = 0x15555u;
    constexpr DWORD kNormalWeight = 64;
    FMFontInfo info{};
    const int nAnswer = FMGetFontInfo(font, &info);
    if (!nAnswer) {
        *pHeaviest = *pRegular = kNormalWeight;
        return 0;
    }
    const DWORD upright = info.style & kUprightBits;
    if (!upright)
        return 0;
    DWORD heaviest = 0;
    for (DWORD bit = 1; bit <= kUprightBits; bit <<= 2)
        if (upright & bit)
            heaviest = bit;
    DWORD regular = 0;
    for (DWORD bit = kNormalWeight; bit && !regular; bit >>= 2)
        if (upright & bit)
            regular = bit;
    for (DWORD bit = kNormalWeight << 2; bit <= kUprightBits && !regular; bit <<= 2)
        if (upright & bit)
            regular = bit;
    *pHeaviest = heaviest;
    *pRegular = regular;
    return nAnswer;
}
