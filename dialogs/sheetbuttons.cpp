#include "dialogs/sheetbuttons.h"

#include "controls/showpropertypage.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/propertysheet.h"

#include <initializer_list>

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonMargin = 7;
constexpr int kButtonGap = 5;

} // namespace

BOOL SheetMakeFont(CFont& font)
{
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    CString strFace;
    AfxLoadString(CShowPropertyPage::IDS_PAGE_FONT_FACE, strFace);
    lstrcpyn(lf.lfFaceName, strFace, LF_FACESIZE);
    return font.CreateFontIndirect(&lf);
}

BOOL SheetCreateButtons(CWnd* pSheet, CButton (&buttons)[4], const SheetButtonCaptions& captions, CFont* pFont)
{
    for (UINT nId : {IDOK, IDCANCEL, ID_APPLY_NOW, ID_SHEET_HELP})
        if (CWnd* pButton = pSheet->GetDlgItem(nId))
            pButton->DestroyWindow();
    const struct {
        UINT nId;
        UINT nCaption;
        DWORD dwStyle;
    } specs[4] = {
        {ID_SHEET_HELP, captions.nHelp, 0},
        {ID_APPLY_NOW, captions.nApply, 0},
        {IDCLOSE, captions.nClose, 0},
        {IDOK, captions.nOk, BS_DEFPUSHBUTTON},
    };
    for (int i = 0; i < 4; ++i) {
        CString strCaption;
        AfxLoadString(specs[i].nCaption, strCaption);
        if (!buttons[i].Create(strCaption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | specs[i].dwStyle,
                               RECT{0, 0, kButtonWidth, kButtonHeight}, pSheet, specs[i].nId))
            return FALSE;
        buttons[i].SetFont(pFont);
    }
    SheetPlaceButtons(pSheet, buttons);
    return TRUE;
}

void SheetPlaceButtons(CWnd* pSheet, CButton (&buttons)[4])
{
    CRect rc;
    pSheet->GetClientRect(&rc);
    int x = rc.right - kButtonMargin - kButtonWidth;
    const int y = rc.bottom - kButtonMargin - kButtonHeight;
    for (CButton& button : buttons) {
        if (button.GetSafeHwnd())
            button.SetWindowPos(nullptr, x, y, kButtonWidth, kButtonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        x -= kButtonWidth + kButtonGap;
    }
}

void SheetFitFrame(CWnd* pFrame, CWnd* pSheet)
{
    CRect rcSheet;
    pSheet->GetWindowRect(&rcSheet);
    CRect rcFrame(0, 0, rcSheet.Width(), rcSheet.Height());
    ::AdjustWindowRectEx(&rcFrame, pFrame->GetStyle(), FALSE, pFrame->GetExStyle());
    pFrame->SetWindowPos(nullptr, 0, 0, rcFrame.Width(), rcFrame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pSheet->SetWindowPos(nullptr, 0, 0, rcSheet.Width(), rcSheet.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}
