#include "dialogs/viewdialogs.h"

#include "dialogs/bulletdialog.h"
#include "dialogs/gotoslidedlg.h"
#include "dialogs/newbackgrounddlg.h"
#include "dialogs/objectsheet.h"
#include "dialogs/pastespecialdlg.h"
#include "dialogs/textproppage.h"
#include "dialogs/vcrpiceditbuddydlg.h"
#include "views/showview.h"
#include "views/viewdialogs.h"

namespace {

BOOL runPasteSpecial(CWnd* pParent, const std::vector<PasteSpecialOffer>& offers, UINT* pFormat,
                     PasteSpecialAction* pAction)
{
    static_assert(CPasteSpecialDialog::SelectionPaste == static_cast<int>(kPasteSpecialPaste) &&
                      CPasteSpecialDialog::SelectionEmbed == static_cast<int>(kPasteSpecialEmbed) &&
                      CPasteSpecialDialog::SelectionLink == static_cast<int>(kPasteSpecialLink),
                  "the dialog's choices are the views' actions");
    *pFormat = 0;
    *pAction = kPasteSpecialPaste;
    CPasteSpecialDialog dialog(pParent);
    for (const PasteSpecialOffer& offer : offers)
        dialog.AddFormat(offer.nFormat, offer.strList, offer.strResult, offer.nAction);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    *pFormat = dialog.GetSelectedFormat();
    *pAction = static_cast<PasteSpecialAction>(dialog.GetSelectionType());
    return TRUE;
}

BOOL runNewBackground(CWnd* pParent, int* pChoice)
{
    *pChoice = -1;
    CNewBackgroundDlg dialog(pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    *pChoice = dialog.m_nChoice;
    return TRUE;
}

BOOL runGotoPage(UINT nCommand, CGroupFrame* pGroup, CWnd* pParent, int* pChosen)
{
    *pChosen = -1;
    CGotoSlideDlg dialog(nCommand, pGroup, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    *pChosen = dialog.GetChosenIndex();
    return TRUE;
}

BOOL runGotoTime(WORD nFrameRate, int nLength, int nValue, CWnd* pParent, int* pChosen)
{
    *pChosen = 0;
    CVCRPicEditBuddyDlg dialog(nFrameRate, nLength, nValue, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    *pChosen = dialog.GetValue();
    return TRUE;
}

void openObjectSheet(CShowView* pView, UINT nCommand)
{
    CObjectSheetFrame::Open(pView, nCommand);
}

void refreshObjectSheet()
{
    if (CObjectSheetFrame* pFrame = CObjectSheetFrame::GetCurrent())
        if (CObjectSheet* pSheet = pFrame->GetSheet())
            pSheet->RefreshPages();
}

} // namespace

void RegisterViewDialogs()
{
    ViewDialogs dialogs = GetViewDialogs();
    dialogs.pfnPasteSpecial = runPasteSpecial;
    dialogs.pfnNewBackground = runNewBackground;
    dialogs.pfnChoosePage = runGotoPage;
    dialogs.pfnChooseTime = runGotoTime;
    dialogs.pfnBullet = RunBulletDialog;
    dialogs.pfnTextProperties = RunTextPropertiesSheet;
    dialogs.pfnOpenObjectSheet = openObjectSheet;
    dialogs.pfnRefreshObjectSheet = refreshObjectSheet;
    SetViewDialogs(dialogs);
}
