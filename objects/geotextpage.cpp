// The text attributes page of graphic text.
#include "objects/geotextpage.h"

#include "graphics/geometrypages.h"
#include "graphics/propertypageset.h"
#include "platform/framework/app.h"
#include "platform/window/winuser.h"

namespace {

// The size unit the page showed when it was last applied, for every graphic text.
BYTE& rememberedUnit()
{
    static BYTE nUnit = 0;
    return nUnit;
}

// The marks of a set that change a text; fill and outline belong to their own pages.
constexpr DWORD kPageMarks = ~(kTxtMarkFill | kTxtMarkOutline);
constexpr DWORD kPageMarks2 = kTxtMarks2Effect | kTxtMarks2LineTable | kTxtMarks2Kerning;

} // namespace

IMPLEMENT_DYNCREATE(WGeoTextPage, WTextPage)

BYTE WGeoTextPage::GetRememberedUnit()
{
    return rememberedUnit();
}

void WGeoTextPage::LoadText(const TextAttrSet& set)
{
    SetAttributes(&set, TRUE, nullptr);
    SetOptions(0, rememberedUnit(), TRUE);
    SetOptionBits(GetOptionBits() | OptionApply);
}

BOOL WGeoTextPage::TakeChanges(TextAttrSet* pSet)
{
    TextPageRecord record{};
    SaveRecord(&record);
    rememberedUnit() = record.sizeUnit;
    *pSet = record.set;
    pSet->marks &= kPageMarks;
    pSet->marks2 &= kPageMarks2;
    // The page's copy of the loaded handles is not the caller's to apply.
    pSet->fill = nullptr;
    pSet->outline = nullptr;
    return pSet->marks != 0 || pSet->marks2 != 0;
}

BOOL WGeoTextPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL bHandled = WTextPage::OnCommand(wParam, lParam);
    if (lParam != 0 && LOWORD(wParam) == IDC_APPLY && HIWORD(wParam) == BN_CLICKED)
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->SendMessage(WM_COMMAND, ID_APPLY_PAGE, 0);
    return bHandled;
}

void GeoTextAddPropertyPage(WPropertyPageSet& pages)
{
    CPropertyPage* pPage = nullptr;
    LONG nCount = 0;
    if (pages.FindByClass(RUNTIME_CLASS(WGeoTextPage), pPage, nCount))
        pages.SetAt(pPage, nCount + 1);
    else
        pages.SetAt(new WGeoTextPage, 1);
}

WGeoTextPage* GeoTextFindPage(const CPropertySheet* pSheet)
{
    return static_cast<WGeoTextPage*>(GeoFindPage(pSheet, RUNTIME_CLASS(WGeoTextPage)));
}
