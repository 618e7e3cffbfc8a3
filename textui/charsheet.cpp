// CPSheetChar: the working set, its uniform attributes and the run of the sheet.
#include "textui/charsheet.h"

#include "controls/nbx.h"
#include "fonts/fontmanager.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "textui/algtab.h"
#include "textui/fonttab.h"

namespace {

// The set mark each uniform bit comes from (in the first or the second mark word).
struct UniformSource {
    DWORD dwUniform;
    DWORD dwMark;
    bool bSecondWord;
};
constexpr UniformSource kUniformSources[] = {
    {CPSheetChar::UniformFont, kTxtMarkFont, false},
    {CPSheetChar::UniformSize, kTxtMarkSize, false},
    {CPSheetChar::UniformStyle, kTxtMarkFace, false},
    {CPSheetChar::UniformLine1, kTxtMarkUnderline, false},
    {CPSheetChar::UniformLine2, kTxtMarkOverline, false},
    {CPSheetChar::UniformLine3, kTxtMarkStrike, false},
    {CPSheetChar::UniformPosition, kTxtMarkPosition, false},
    {CPSheetChar::UniformCapitals, kTxtMarkCapitals, false},
    {CPSheetChar::UniformStyleBit31, kTxtMarkStyleBit31, false},
    {CPSheetChar::UniformScale, kTxtMarks2Kerning, true},
    {CPSheetChar::UniformAngle, kTxtMarkRotation, false},
    {CPSheetChar::UniformShift1, kTxtMarkHorzOffset, false},
    {CPSheetChar::UniformShift2, kTxtMarkVertOffset, false},
    {CPSheetChar::UniformAlignment, kTxtMarkAlignment, false},
    {CPSheetChar::UniformLetterSpacing, kTxtMarkLetterSpacing, false},
    {CPSheetChar::UniformWordSpacing, kTxtMarkWordSpacing, false},
    {CPSheetChar::UniformLineSpacing, kTxtMarkLineSpacing, false},
    {CPSheetChar::UniformWideSpacing, kTxtMarkWideSpacing, false},
    {CPSheetChar::UniformSpacingUnit, kTxtMarkSpacingUnit, false},
};

// The marks of the second word that a page sets: the line placements and the scale value.
constexpr DWORD kPageMarks2 = kTxtMarks2Effect | kTxtMarks2LineTable | kTxtMarks2Kerning;

} // namespace

IMPLEMENT_DYNAMIC(CPSheetChar, WPropertySheet)

BEGIN_MESSAGE_MAP(CPSheetChar, WPropertySheet)
    ON_COMMAND(ID_SHEET_HELP, OnHelp)
END_MESSAGE_MAP()

CPSheetChar::CPSheetChar(LPCSTR pszCaption, CWnd* pParentWnd, BOOL bFontOnly, UINT iSelectPage)
    : WPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    NbxRegisterClass();
    m_pFontPage = std::make_unique<CDlgFontTab>(this);
    AddPage(m_pFontPage.get());
    if (!bFontOnly) {
        m_pAlgPage = std::make_unique<CDlgAlgTab>(this);
        AddPage(m_pAlgPage.get());
    }
    HelpGetAppHelpFile(m_szHelpFile, static_cast<int>(sizeof(m_szHelpFile)));
    SetButtonMask(BUTTON_OK | BUTTON_CANCEL | BUTTON_HELP);
}

CPSheetChar::~CPSheetChar()
{
    if (GetSafeHwnd())
        DestroyWindow();
    m_pAlgPage.reset();
    m_pFontPage.reset();
    NbxUnregisterClass();
}

void CPSheetChar::Init(const TextAttrSet& set, const BYTE* pUnit, BOOL bNoShifts, BOOL bNoScale,
                       const WORD* pSample, BOOL bDisableMixed)
{
    m_bDisableMixed = bDisableMixed;
    m_bNoShifts = bNoShifts;
    m_bNoScale = bNoScale;
    m_attrs = set;
    if (bNoShifts) {
        m_attrs.vertOffset = 0;
        m_attrs.horzOffset = 0;
        m_attrs.rotation = 0;
    }
    if (bNoScale)
        m_attrs.kerning = 0;
    m_nGivenUnit = pUnit ? *pUnit : static_cast<BYTE>(DefaultUnit);
    m_dwUniform = 0;
    for (const UniformSource& source : kUniformSources)
        if ((source.bSecondWord ? set.marks2 : set.marks) & source.dwMark)
            m_dwUniform |= source.dwUniform;
    // From here on a mark says that the user changed the attribute.
    m_attrs.marks = 0;
    m_attrs.marks2 &= ~kPageMarks2;
    m_nShownUnit = 0;
    m_pSample = pSample;
}

CString CPSheetChar::GetSampleText() const
{
    CString strSample;
    int nKept = 0;
    for (const WORD* p = m_pSample; p && *p && nKept < MaxSample; ++p) {
        WORD ch = *p;
        if (ch == '\t' || ch == '\r')
            ch = ' ';
        else if (ch < ' ')
            continue;
        // The program's text is 8-bit: characters beyond it have no place in the sample.
        strSample += static_cast<char>(ch <= 0xFF ? ch : '?');
        ++nKept;
    }
    if (strSample.IsEmpty())
        if (LPCSTR pszSample = ResLoadString(IDS_SAMPLE))
            strSample = pszSample;
    return strSample;
}

void CPSheetChar::OnHelp()
{
    const CPropertyPage* pActive = GetActivePage();
    const DWORD dwTopic = pActive && pActive == m_pAlgPage.get() ? static_cast<DWORD>(CDlgAlgTab::IDD)
                                                                      : static_cast<DWORD>(CDlgFontTab::IDD);
    HelpShowContext(m_szHelpFile, m_hWnd, dwTopic);
}

BOOL TxtRunCharacterSheet(TextAttrSet* pSet, BYTE* pUnit, BOOL bNoShifts, const WORD* pSample, HWND hParent,
                          BOOL bFontOnly, BOOL bDisableMixed, BOOL bNoScale)
{
    if (!pSet)
        return FALSE;
    if (FMGetTextFontCount() == 0) {
        CString strText = ResLoadString(CPSheetChar::IDS_NO_TEXT_FONT);
        CString strCaption = ResLoadString(CPSheetChar::IDS_NO_FONT_CAPTION);
        ::MessageBox(hParent, strText, strCaption, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The pages' templates come from the resource library whichever module is current.
    const HINSTANCE hPrevious = AfxGetResourceHandle();
    if (HINSTANCE hLibrary = ResGetResourceInstance())
        AfxSetResourceHandle(hLibrary);
    BOOL bOk = FALSE;
    {
        const CString strCaption = ResLoadString(CPSheetChar::IDS_CAPTION);
        CPSheetChar sheet(strCaption, hParent ? CWnd::FromHandle(hParent) : nullptr, bFontOnly, 0);
        sheet.Init(*pSet, pUnit, bNoShifts, bNoScale, pSample, bDisableMixed);
        if (sheet.DoModal() == IDOK) {
            TextAttrSet& result = sheet.Attrs();
            result.marks2 &= ~kTxtMarks2Relative;
            *pSet = result;
            if (pUnit)
                *pUnit = sheet.GetGivenUnit();
            bOk = TRUE;
        }
    }
    AfxSetResourceHandle(hPrevious);
    return bOk;
}
