// Helpers of the text formatting sheets' pages.
#include "textui/textui_internal.h"

#include "controls/nbx.h"
#include "fonts/fontmanager.h"
#include "foundation/res.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"

#include <cmath>
#include <cstdlib>
#include <limits>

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
