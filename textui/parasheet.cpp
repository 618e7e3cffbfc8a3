// CPSheetPara: the paragraph sheet's data block and its run.
#include "textui/parasheet.h"

#include "controls/nbx.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "textui/paraeffects.h"
#include "textui/paraindents.h"
#include "textui/paraspacing.h"
#include "textui/paratabs.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CPSheetPara, WPropertySheet)

BEGIN_MESSAGE_MAP(CPSheetPara, WPropertySheet)
    ON_COMMAND(ID_SHEET_HELP, OnHelp)
END_MESSAGE_MAP()

CPSheetPara::CPSheetPara(BOOL bEffectsOnly, LPCSTR pszCaption, CWnd* pParentWnd)
    : WPropertySheet(pszCaption, pParentWnd, 0)
{
    NbxRegisterClass();
    m_data.bEffectsOnly = bEffectsOnly;
    if (!bEffectsOnly) {
        m_pSpacing = std::make_unique<CPageSpacing>(this);
        m_pTabs = std::make_unique<CPageTabs>(this);
        m_pIndents = std::make_unique<CPageIndents>(this);
        AddPage(m_pSpacing.get());
        AddPage(m_pTabs.get());
        AddPage(m_pIndents.get());
    }
    m_pEffects = std::make_unique<CPageEffects>(this);
    AddPage(m_pEffects.get());
    HelpGetAppHelpFile(m_data.szHelpFile, static_cast<int>(sizeof(m_data.szHelpFile)));
    SetButtonMask(BUTTON_OK | BUTTON_CANCEL | BUTTON_HELP);
}

CPSheetPara::~CPSheetPara()
{
    if (GetSafeHwnd())
        DestroyWindow();
    m_pEffects.reset();
    m_pIndents.reset();
    m_pTabs.reset();
    m_pSpacing.reset();
    NbxUnregisterClass();
}

void CPSheetPara::loadParagraphGroups(const TextAttrSet& set)
{
    TextAttrSet& result = m_data.result;
    // The spacing page converts percentages of the character height with the font, size and
    // style; the rest are the paragraph groups the pages start from.
    TxtSetFontBlock(result, TxtGetFontBlock(set));
    result.alignment = set.alignment;
    result.letterSpacing = set.letterSpacing;
    result.wideSpacing = set.wideSpacing;
    result.wordSpacing = set.wordSpacing;
    result.lineSpacing = set.lineSpacing;
    result.spaceBefore = set.spaceBefore;
    result.spaceAfter = set.spaceAfter;
    result.maxLetterSpacing = set.maxLetterSpacing;
    result.minWordSpacing = set.minWordSpacing;
    result.maxWordSpacing = set.maxWordSpacing;
    result.spacingUnit = set.spacingUnit;
    result.tabCount = set.tabCount;
    result.tabOption = set.tabOption;
    result.decimalTabChar = set.decimalTabChar;
    result.tabSpare = set.tabSpare;
    std::memcpy(result.tabStops, set.tabStops, sizeof result.tabStops);
    result.hyphenate = set.hyphenate;
    result.hyphenateCaps = set.hyphenateCaps;
    result.hyphenMinWord = set.hyphenMinWord;
    result.hyphenMinBefore = set.hyphenMinBefore;
    result.hyphenMinAfter = set.hyphenMinAfter;
    result.hyphenZone = set.hyphenZone;
}

void CPSheetPara::Load(const TextAttrSet& set, BOOL bGraphicText, BOOL bEffectsOnly, UnitType nUnit, BOOL bLock)
{
    m_data.bGraphicText = bGraphicText;
    m_data.bEffectsOnly = bEffectsOnly;
    m_data.bLock = bLock;
    m_data.input = set;
    TextAttrSet& result = m_data.result;
    result = TextAttrSet{};
    if (!bEffectsOnly)
        loadParagraphGroups(set);
    // The bullet block (its handles borrowed, as in the input) and the four indents.
    result.bulletOn = set.bulletOn;
    result.bulletFillKind = set.bulletFillKind;
    result.bulletFont = set.bulletFont;
    result.bulletVertOffset = set.bulletVertOffset;
    result.bulletHorzOffset = set.bulletHorzOffset;
    result.bulletRotation = set.bulletRotation;
    result.bulletFill = set.bulletFill;
    result.bulletOutline = set.bulletOutline;
    result.bulletChar = set.bulletChar;
    result.bulletSpare = set.bulletSpare;
    result.bulletIndent = set.bulletIndent;
    result.rightIndent = set.rightIndent;
    result.firstIndent = set.firstIndent;
    result.leftIndent = set.leftIndent;
    m_data.nUnit = nUnit >= 1 && nUnit <= 4 ? nUnit : 4;
    m_data.nSharedUnit = 0;
    m_data.nEffectsUnit = 4;
    m_data.glyphRange = ParaGlyphRange{};
    m_data.grid = ParaGridState{};
    m_data.bGridClick = FALSE;
}

void CPSheetPara::OnHelp()
{
    const CPropertyPage* pActive = GetActivePage();
    DWORD dwTopic = 0;
    if (pActive == m_pSpacing.get())
        dwTopic = CPageSpacing::IDD;
    else if (pActive == m_pTabs.get())
        dwTopic = CPageTabs::IDD;
    else if (pActive == m_pIndents.get())
        dwTopic = CPageIndents::IDD;
    else if (pActive == m_pEffects.get())
        dwTopic = CPageEffects::IDD;
    HelpShowContext(m_data.szHelpFile, m_hWnd, dwTopic);
}

BOOL ParaRunSheet(TextAttrSet* pSet, BOOL bGraphicText, UnitType nUnit, BOOL bLock, HWND hParent)
{
    if (!pSet)
        return FALSE;
    // The pages' templates come from the resource library whichever module is current.
    const HINSTANCE hPrevious = AfxGetResourceHandle();
    if (HINSTANCE hLibrary = ResGetResourceInstance())
        AfxSetResourceHandle(hLibrary);
    BOOL bOk = FALSE;
    {
        const CString strCaption = ResLoadString(CPSheetPara::IDS_CAPTION);
        CPSheetPara sheet(FALSE, strCaption, hParent ? CWnd::FromHandle(hParent) : nullptr);
        sheet.Load(*pSet, bGraphicText, FALSE, nUnit, bLock);
        if (sheet.DoModal() == IDOK) {
            sheet.GetResult(pSet);
            bOk = TRUE;
        }
    }
    AfxSetResourceHandle(hPrevious);
    return bOk;
}
