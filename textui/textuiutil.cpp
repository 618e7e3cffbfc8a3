// Helpers of the text formatting sheets' pages.
#include "textui/textui_internal.h"

#include "controls/nbx.h"
#include "fonts/fontmanager.h"
#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

LONG clampToLong(double dValue)
{
    if (std::isnan(dValue))
        return 0;
    if (dValue >= static_cast<double>(std::numeric_limits<LONG>::max()))
        return std::numeric_limits<LONG>::max();
    if (dValue <= static_cast<double>(std::numeric_limits<LONG>::min()))
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(dValue);
}

} // namespace

LONG TextRoundValue(double dValue)
{
    return clampToLong(std::round(dValue));
}

LONG TextTruncValue(double dValue)
{
    return clampToLong(std::trunc(dValue));
}

double TextBoxChangedValue(HWND hDialog, int nId, UnitType nUnit)
{
    WNumbox* pBox = NbxFromItem(hDialog, nId);
    if (!pBox)
        return 0.0;
    if (!pBox->IsValueShown())
        pBox->SetValueShown(TRUE);
    return pBox->GetValue(nUnit);
}

void TextFillComboStrings(HWND hDialog, int nId, UINT nFirst, int nCount)
{
    ::SendDlgItemMessage(hDialog, nId, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < nCount; ++i) {
        LPCSTR pszText = ResLoadString(nFirst + static_cast<UINT>(i));
        ::SendDlgItemMessage(hDialog, nId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText ? pszText : ""));
    }
}

void TextEnableItems(HWND hDialog, std::initializer_list<int> ids, BOOL bEnable)
{
    for (int nId : ids) {
        if (WNumbox* pBox = NbxFromItem(hDialog, nId))
            pBox->Enable(bEnable);
        else if (HWND hItem = ::GetDlgItem(hDialog, nId))
            ::EnableWindow(hItem, bEnable);
    }
}

void TextShowItems(HWND hDialog, std::initializer_list<int> ids, BOOL bShow)
{
    for (int nId : ids) {
        if (WNumbox* pBox = NbxFromItem(hDialog, nId))
            pBox->Show(bShow ? SW_SHOW : SW_HIDE);
        else if (HWND hItem = ::GetDlgItem(hDialog, nId))
            ::ShowWindow(hItem, bShow ? SW_SHOW : SW_HIDE);
    }
}

double TextCharacterHeight(const TextAttrSet& attrs)
{
    FMFontInfo info{};
    double dHeight = attrs.size;
    if (FMGetFontInfo(attrs.font, &info) &&
        (info.source == kFMSourceTypeManager || info.source == kFMSourceGdi)) {
        if (const FontHandle hFont = FMOpenFont(nullptr, attrs.font, attrs.styleWord, attrs.size, nullptr, 0, 0)) {
            const uint16_t space = ' ';
            FMCharBox box{};
            if (FMGetCharBoxes(hFont, &space, 1, &box))
                dHeight = std::abs(box.ascent) + std::abs(box.descent);
            FMCloseFont(hFont);
        }
    }
    return dHeight > 0 ? dHeight : 1.0;
}

void TextDrawFontSample(HDC hDC, const RECT& rect, LONG font, DWORD style, LPCSTR pszSample)
{
    const int nHeight = rect.bottom - rect.top;
    const int nLength = pszSample ? static_cast<int>(std::strlen(pszSample)) : 0;
    if (nHeight <= 0 || rect.right <= rect.left || nLength == 0)
        return;
    std::vector<uint16_t> codes(static_cast<size_t>(nLength) + 1, 0);
    FMMultiByteToChars(pszSample, codes.data());
    int nCount = 0;
    while (nCount < nLength && codes[static_cast<size_t>(nCount)] != 0)
        ++nCount;
    if (nCount == 0)
        return;
    ScaledDC* pSdc = SdcAttachDC(hDC);
    if (!pSdc)
        return;
    if (const FontHandle hFont = FMOpenFont(pSdc, font, style, nHeight, nullptr, 0, 0)) {
        FMCharBox box{};
        int nBaseline = rect.bottom - 3 * nHeight / 11;
        if (FMGetCharBoxes(hFont, codes.data(), 1, &box)) {
            const int nA = std::abs(box.ascent);
            const int nD = std::abs(box.descent);
            if (nA + nD > 0)
                nBaseline = rect.bottom - nHeight * nD / (nA + nD);
        }
        std::vector<int32_t> widths(static_cast<size_t>(nCount), 0);
        FMGetCharWidths(hFont, codes.data(), nCount, widths.data());
        std::vector<POINT> positions;
        int x = rect.left;
        for (int i = 0; i < nCount; ++i) {
            if (x + widths[static_cast<size_t>(i)] > rect.right)
                break;
            positions.push_back(POINT{x, nBaseline});
            x += widths[static_cast<size_t>(i)];
        }
        const int nShift = (rect.right - x) / 2;
        for (POINT& point : positions)
            point.x += nShift;
        if (!positions.empty()) {
            ::SetTextColor(hDC, RGB(0, 0, 0));
            ::SetBkMode(hDC, TRANSPARENT);
            DcSelect brush(hDC, ::GetStockObject(BLACK_BRUSH));
            FMDrawChars(hFont, static_cast<int>(positions.size()), codes.data(), positions.data());
        }
        FMCloseFont(hFont);
    }
    SdcDetachDC(pSdc);
}

void TextCopyMarkedGroup(TextAttrSet& dst, const TextAttrSet& src, DWORD dwMark)
{
    if (const DWORD dwField = TxtStyleFieldOfMark(dwMark)) {
        dst.styleWord = (dst.styleWord & ~dwField) | (src.styleWord & dwField);
        return;
    }
    // The 32-bit fields under the single-field marks, by mark.
    static LONG TextAttrSet::*const kLongFields[] = {
        nullptr, nullptr, &TextAttrSet::font, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, &TextAttrSet::size, &TextAttrSet::rotation, &TextAttrSet::horzOffset,
        &TextAttrSet::vertOffset, nullptr, &TextAttrSet::letterSpacing, &TextAttrSet::wideSpacing,
        &TextAttrSet::wordSpacing, &TextAttrSet::lineSpacing, &TextAttrSet::spaceBefore,
        &TextAttrSet::spaceAfter, &TextAttrSet::spacingUnit, &TextAttrSet::maxLetterSpacing,
        &TextAttrSet::minWordSpacing, &TextAttrSet::maxWordSpacing, nullptr, nullptr,
        &TextAttrSet::bulletIndent, &TextAttrSet::rightIndent, &TextAttrSet::firstIndent,
        &TextAttrSet::leftIndent, nullptr,
    };
    int nMark = 0;
    while (nMark < 32 && dwMark != (1u << nMark))
        ++nMark;
    if (nMark >= 32)
        return;
    if (kLongFields[nMark]) {
        dst.*kLongFields[nMark] = src.*kLongFields[nMark];
        return;
    }
    switch (dwMark) {
    case kTxtMarkFill: dst.fill = src.fill; break;
    case kTxtMarkOutline: dst.outline = src.outline; break;
    case kTxtMarkAlignment: dst.alignment = src.alignment; break;
    case kTxtMarkTabs:
        dst.tabCount = src.tabCount;
        dst.tabOption = src.tabOption;
        dst.decimalTabChar = src.decimalTabChar;
        dst.tabSpare = src.tabSpare;
        std::memcpy(dst.tabStops, src.tabStops, sizeof dst.tabStops);
        break;
    case kTxtMarkBullet:
        dst.bulletOn = src.bulletOn;
        dst.bulletFillKind = src.bulletFillKind;
        dst.bulletFont = src.bulletFont;
        dst.bulletVertOffset = src.bulletVertOffset;
        dst.bulletHorzOffset = src.bulletHorzOffset;
        dst.bulletRotation = src.bulletRotation;
        dst.bulletFill = src.bulletFill;
        dst.bulletOutline = src.bulletOutline;
        dst.bulletChar = src.bulletChar;
        dst.bulletSpare = src.bulletSpare;
        break;
    case kTxtMarkHyphenation:
        dst.hyphenate = src.hyphenate;
        dst.hyphenateCaps = src.hyphenateCaps;
        dst.hyphenMinWord = src.hyphenMinWord;
        dst.hyphenMinBefore = src.hyphenMinBefore;
        dst.hyphenMinAfter = src.hyphenMinAfter;
        dst.hyphenZone = src.hyphenZone;
        break;
    default: break;
    }
}

void TextCopyMarkedGroup2(TextAttrSet& dst, const TextAttrSet& src, DWORD dwMark2)
{
    if (dwMark2 == kTxtMarks2Effect)
        std::memcpy(dst.effectBlock, src.effectBlock, sizeof dst.effectBlock);
    else if (dwMark2 == kTxtMarks2LineTable)
        std::memcpy(dst.lineTable, src.lineTable, sizeof dst.lineTable);
    else if (dwMark2 == kTxtMarks2Kerning)
        dst.kerning = src.kerning;
}

BOOL TextFontItemMessage(UINT message, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        FMDrawFontItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM: {
        auto* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        pMeasure->itemHeight = static_cast<UINT>(FMGetFontItemHeight(pMeasure));
        *pResult = TRUE;
        return TRUE;
    }
    case WM_COMPAREITEM:
        *pResult = FMCompareFontItems(reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
        return TRUE;
    default:
        return FALSE;
    }
}
