// Help-base tables and the control look-up of what's-this help.
#include "controls/dialoghelp.h"

#include "platform/framework/cmenu.h"
#include "platform/framework/wnd.h"
#include "platform/system/codepage.h"
#include "platform/window/window.h"

#include <cstring>

const DialogHelpEntry g_dialogHelpTable[30] = {
    {"CBulletDlg", 337},
    {"CBulletDialog", 338},
    {"WCreateActorGroupDlg", 339},
    {"CCreateBackgroundDialog", 340},
    {"CCustHdrFtr", 341},
    {"CBitmapDlg", 342},
    {"CGotoSlideDlg", 343},
    {"CShowLayoutBackground", 344},
    {"CSmallStartupScreen", 345},
    {"CStartUpQuery", 346},
    {"CPageSetupDialog", 347},
    {"CColorPref", 348},
    {"WWaveOutputDialog", 349},
    {"CTimeLineDlg", 350},
    {"CImportCollectionDlg", 351},
    {"CNewPresentation", 352},
    {"CPathEditDlg", 353},
    {"CDateTimeDlg", 354},
    {"CShowFramesDlg", 355},
    {"CVCRPicEditBuddyDlg", 356},
    {"CQuickSpeakerNotes", 357},
    {"WCelSequenceDlg", 358},
    {"WFadeInDlg", 359},
    {"WFadeOutDlg", 360},
    {"WEchoDlg", 361},
    {"WAmplifyDlg", 362},
    {"CTemplateLib", 363},
    {"rtoption", 364},
    {"CInsertSlideDialog", 365},
    {"CPlayerDlg", 0},
};

const DialogHelpEntry g_pageHelpTable[30] = {
    {"CTransitionPropPage", 257},
    {"CPathPropPage", 258},
    {"CTextTransitionPage", 259},
    {"CObjectAttributesPage", 260},
    {"CSlidePropertiesPage", 261},
    {"CPgHdFter", 262},
    {"CPgMarginPropPage", 263},
    {"CPgSizePropPage", 264},
    {"CHandoutPropertyPage", 265},
    {"CNotesPropertyPage", 266},
    {"CPgSetupPropPage", 267},
    {"WCellSequencePropPage", 268},
    {"CWizardVstWelcome", 269},
    {"CWizardVstTitle", 270},
    {"CWizardVstType", 271},
    {"CNewDlg", 272},
    {"WOptGeneralPropPage", 273},
    {"WOptPresentationPropPage", 274},
    {"WOptGraphicsPropPage", 275},
    {"WOptTextPropPage", 276},
    {"WOptUserInfoPropPage", 277},
    {"WOptAnimPropPage", 278},
    {"CBackgroundLayoutProperties", 279},
    {"CMCIPropertyPage", 280},
    {"CLayoutPropPage", 281},
    {"CBackgroundPropPage", 282},
    {"CTextPropPage", 0},
    {"CTemplatePropPage", 0},
    {"CUnitsPropertyPage", 0},
    {"CCollectionPropPage", 0},
};

const DialogHelpEntry g_wizardPageHelpTable[4] = {
    {"CWizardVstTitle", 2080},
    {"CWizardVstType", 2081},
    {"CWizardVstWelcome", 2082},
    {"CInsertSlidesPage", 2083},
};

namespace {

// Longest window class name read for the static-text test.
constexpr int kMaxHelpClassName = 30;

} // namespace

WORD DialogHelpFindBase(const DialogHelpEntry* pTable, int nCount, LPCSTR lpszClassName)
{
    if (pTable == nullptr || lpszClassName == nullptr)
        return 0;
    // The name as a 32-byte buffer holds it; an entry is at most 30 bytes with no terminator
    // needed at full length.
    char szName[32] = {};
    std::strncpy(szName, lpszClassName, sizeof(szName) - 1);
    for (int i = 0; i < nCount; ++i) {
        const DialogHelpEntry& entry = pTable[i];
        size_t nLen = strnlen(entry.szClassName, sizeof(entry.szClassName));
        if (std::strlen(szName) == nLen && std::memcmp(szName, entry.szClassName, nLen) == 0)
            return entry.wHelpBase;
    }
    return 0;
}

BOOL DialogHelpIsStatic(HWND hWnd)
{
    char szClass[kMaxHelpClassName + 1] = {};
    ::GetClassName(hWnd, szClass, sizeof(szClass));
    return lstrcmpi(szClass, "STATIC") == 0;
}

WORD DialogHelpControlId(HWND hWndChild)
{
    if (hWndChild == nullptr || DialogHelpIsStatic(hWndChild))
        return 0;
    WORD wID = static_cast<WORD>(::GetDlgCtrlID(hWndChild));
    return wID == 0xFFFF ? 0 : wID;
}

BOOL DialogHelpControlAtPoint(HWND hWnd, POINT* pPoint, WORD* pwControlID)
{
    *pwControlID = 0;
    if (::WindowFromPoint(*pPoint) == nullptr)
        return FALSE;
    ::ScreenToClient(hWnd, pPoint);
    HWND hWndChild = ::ChildWindowFromPoint(hWnd, *pPoint);
    if (hWndChild != nullptr && hWndChild != hWnd)
        *pwControlID = DialogHelpControlId(hWndChild);
    return TRUE;
}

BOOL DialogHelpIsControlAt(HWND hWnd, POINT ptScreen)
{
    if (::WindowFromPoint(ptScreen) == nullptr)
        return FALSE;
    ::ScreenToClient(hWnd, &ptScreen);
    HWND hWndChild = ::ChildWindowFromPoint(hWnd, ptScreen);
    return hWndChild != nullptr && hWndChild != hWnd && !DialogHelpIsStatic(hWndChild);
}

void DialogHelpTrackMenu(CWnd* pOwner, int x, int y)
{
    CMenu menu;
    if (!menu.LoadMenu(kDialogHelpMenu))
        return;
    if (CMenu* pPopup = menu.GetSubMenu(kDialogHelpPopup))
        pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, x, y, pOwner);
}

BOOL DialogHelpLookUp(const CWnd* pWnd, const DialogHelpEntry* pTable, int nCount, LONG& x, LONG& y, WORD& wHelpBase,
                      WORD& wControlID)
{
    wHelpBase = DialogHelpFindBase(pTable, nCount, pWnd->GetRuntimeClass()->m_lpszClassName);
    POINT pt{x, y};
    if (!DialogHelpControlAtPoint(pWnd->m_hWnd, &pt, &wControlID))
        return FALSE;
    x = pt.x;
    y = pt.y;
    return TRUE;
}

BOOL DialogHelpPointOfRequest(const HELPINFO* pInfo, LONG& x, LONG& y)
{
    RECT rect{};
    if (pInfo == nullptr || pInfo->iContextType != HELPINFO_WINDOW ||
        !::GetWindowRect(static_cast<HWND>(pInfo->hItemHandle), &rect))
        return FALSE;
    x = rect.left + 1;
    y = rect.top + 1;
    return TRUE;
}

void DialogHelpMenuOverControl(CWnd* pWnd, LPARAM lParam, LONG& x, LONG& y)
{
    x = LOWORD(lParam);
    y = HIWORD(lParam);
    if (DialogHelpIsControlAt(pWnd->m_hWnd, POINT{x, y}))
        DialogHelpTrackMenu(pWnd, x, y);
}
