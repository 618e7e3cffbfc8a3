// Help-base tables and the control look-up of what's-this help.
#include "dialogs/dialoghelp.h"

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
