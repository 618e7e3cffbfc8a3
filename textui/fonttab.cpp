// CDlgFontTab and CDlgLinePlacement: the font page of the character sheet and the placements of
// a ruled line.
#include "textui/fonttab.h"

#include "controls/nbx.h"
#include "fonts/fontmanager.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"
#include "textui/charsheet.h"
#include "textui/textui_internal.h"
#include "text/textlimits.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The style-word fields of the combos: the ruled lines (kinds 0-6), position and capitals
// (0-2), with their marks and uniform bits.
struct StyleField {
    int nCombo;
    int nLabel;
    int nButton; // the line's placement button, 0 for none
    DWORD dwField;
    int nShift;
    DWORD dwMark;
    DWORD dwUniform;
    UINT nFirstString;
    int nCount;
};
constexpr StyleField kStyleFields[] = {
    {CDlgFontTab::IDC_LINE1, CDlgFontTab::IDC_LINE1_LABEL, CDlgFontTab::IDC_LINE1_BUTTON, kTxtStyleUnderline, 18,
     kTxtMarkUnderline, CPSheetChar::UniformLine1, CDlgFontTab::IDS_LINE_KIND_FIRST, 7},
    {CDlgFontTab::IDC_LINE2, CDlgFontTab::IDC_LINE2_LABEL, CDlgFontTab::IDC_LINE2_BUTTON, kTxtStyleOverline, 21,
     kTxtMarkOverline, CPSheetChar::UniformLine2, CDlgFontTab::IDS_LINE_KIND_FIRST, 7},
    {CDlgFontTab::IDC_LINE3, CDlgFontTab::IDC_LINE3_LABEL, CDlgFontTab::IDC_LINE3_BUTTON, kTxtStyleStrike, 24,
     kTxtMarkStrike, CPSheetChar::UniformLine3, CDlgFontTab::IDS_LINE_KIND_FIRST, 7},
    {CDlgFontTab::IDC_POSITION, CDlgFontTab::IDC_POSITION_LABEL, 0, kTxtStylePosition, 27, kTxtMarkPosition,
     CPSheetChar::UniformPosition, CDlgFontTab::IDS_POSITION_FIRST, 3},
    {CDlgFontTab::IDC_CAPITALS, CDlgFontTab::IDC_CAPITALS_LABEL, 0, kTxtStyleCapitals, 29, kTxtMarkCapitals,
     CPSheetChar::UniformCapitals, CDlgFontTab::IDS_CAPITALS_FIRST, 3},
};

const StyleField* fieldOfControl(int nId)
{
    for (const StyleField& field : kStyleFields)
        if (field.nCombo == nId || (field.nButton != 0 && field.nButton == nId))
            return &field;
    return nullptr;
}

// The units the size box offers: inch, millimetre, pica, point, cicero, didot point.
constexpr UnitType kSizeUnits[] = {1, 2, 3, 4, 12, 13, -1};
constexpr double kMinSize = kTxtMinSize;
constexpr double kMaxSize = kTxtMaxSize;
constexpr double kSizeStep = 3527;    // one point
constexpr double kMinScale = kTxtMinKerningPercent;
constexpr double kMaxScale = kTxtMaxKerningPercent;
constexpr double kScaleStep = 5;
constexpr int kFontStyleBits = 18;
constexpr DWORD kRegularFace = 64;

// The placement ranges of the line placement dialog: world units or percent of the font size.
constexpr double kMaxAbsolute = 254000000;
constexpr double kMaxRelative = 1000;
constexpr double kPointStep = 3527.78;
// Relative placements are millionths of the font size; the dialog shows percent.
constexpr double kMillionthsPerPercent = 10000;

LONG lowestBit(DWORD dwBits)
{
    return static_cast<LONG>(dwBits & (~dwBits + 1));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CDlgLinePlacement

constexpr int CDlgLinePlacement::kThicknessBox[kLinePlacements];
constexpr int CDlgLinePlacement::kPositionBox[kLinePlacements];

BEGIN_MESSAGE_MAP(CDlgLinePlacement, CTextDialog)
    ON_CBN_SELCHANGE(IDC_KIND, OnKindChange)
    ON_COMMAND(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CDlgLinePlacement::CDlgLinePlacement(TextLineRecord* pPlacements, LONG nFontSize, LPCSTR pszTitle,
                                     CWnd* pParentWnd)
    : CTextDialog(IDD, pParentWnd), m_pPlacements(pPlacements), m_nFontSize(nFontSize)
{
    if (pszTitle)
        std::strncpy(m_szTitle, pszTitle, sizeof(m_szTitle) - 1);
}

BOOL CDlgLinePlacement::OnInitDialog()
{
    CTextDialog::OnInitDialog();
    for (int i = 0; i < kLinePlacements; ++i)
        if (!NbxSetup(m_hWnd, kThicknessBox[i], kTextBoxStyle, 0, 0, 0, nullptr) ||
            !NbxSetup(m_hWnd, kPositionBox[i], kTextBoxStyle, 0, 0, 0, nullptr))
            return FALSE;
    ::SetWindowText(m_hWnd, m_szTitle);
    TextFillComboStrings(m_hWnd, IDC_KIND, IDS_KIND_ABSOLUTE, 2);
    ::SendDlgItemMessage(m_hWnd, IDC_KIND, CB_SETCURSEL, isAbsolute() ? 0 : 1, 0);
    showPlacements();
    return TRUE;
}

void CDlgLinePlacement::showPlacements()
{
    const bool bAbsolute = isAbsolute();
    static constexpr UnitType kPointUnits[] = {4, -1};
    for (int i = 0; i < kLinePlacements; ++i) {
        const TextLineRecord& placement = m_pPlacements[i];
        if (bAbsolute) {
            NbxSetRange(m_hWnd, kThicknessBox[i], 0, kMaxAbsolute, placement.thickness, kPointUnits, 4, 0, kPointStep,
                        kTextUnitWorld);
            NbxSetRange(m_hWnd, kPositionBox[i], -kMaxAbsolute, kMaxAbsolute, placement.offset, kPointUnits, 4, 0,
                        kPointStep, kTextUnitWorld);
        } else {
            NbxSetRange(m_hWnd, kThicknessBox[i], 0, kMaxRelative, placement.thickness / kMillionthsPerPercent,
                        nullptr, kTextUnitPlain, 0, 1, kTextUnitWorld);
            NbxSetRange(m_hWnd, kPositionBox[i], -kMaxRelative, kMaxRelative,
                        placement.offset / kMillionthsPerPercent, nullptr, kTextUnitPlain, 0, 1, kTextUnitWorld);
        }
        NbxSetPrecision(m_hWnd, kThicknessBox[i], 2);
        NbxSetPrecision(m_hWnd, kPositionBox[i], 2);
    }
}

void CDlgLinePlacement::OnKindChange()
{
    m_bChanged = TRUE;
    const LRESULT nSel = ::SendDlgItemMessage(m_hWnd, IDC_KIND, CB_GETCURSEL, 0, 0);
    const bool bToAbsolute = nSel == 0;
    if (bToAbsolute == isAbsolute() || nSel < 0)
        return;
    // The values the boxes show now go over to the other kind.
    for (int i = 0; i < kLinePlacements; ++i) {
        TextLineRecord& placement = m_pPlacements[i];
        double dThickness = NbxGetValue(m_hWnd, kThicknessBox[i], kTextUnitWorld);
        double dPosition = NbxGetValue(m_hWnd, kPositionBox[i], kTextUnitWorld);
        if (bToAbsolute) {
            dThickness = m_nFontSize * dThickness / 100.0;
            dPosition = m_nFontSize * dPosition / 100.0;
            placement.thickness = TextRoundValue(dThickness);
            placement.offset = TextRoundValue(dPosition);
        } else {
            const double dSize = m_nFontSize != 0 ? static_cast<double>(m_nFontSize) : 1.0;
            placement.thickness = TextRoundValue(dThickness / dSize * 100.0 * kMillionthsPerPercent);
            placement.offset = TextRoundValue(dPosition / dSize * 100.0 * kMillionthsPerPercent);
        }
        placement.unit = bToAbsolute ? 1 : 0;
    }
    showPlacements();
}

void CDlgLinePlacement::OnOK()
{
    const bool bAbsolute = isAbsolute();
    const double dFactor = bAbsolute ? 1.0 : kMillionthsPerPercent;
    for (int i = 0; i < kLinePlacements; ++i) {
        m_pPlacements[i].thickness = TextRoundValue(NbxGetValue(m_hWnd, kThicknessBox[i], kTextUnitWorld) * dFactor);
        m_pPlacements[i].offset = TextRoundValue(NbxGetValue(m_hWnd, kPositionBox[i], kTextUnitWorld) * dFactor);
    }
    CTextDialog::OnOK();
}

BOOL CDlgLinePlacement::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == NBXN_COMMIT)
        m_bChanged = TRUE;
    return CTextDialog::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// CDlgFontTab

IMPLEMENT_DYNCREATE(CDlgFontTab, WPropertyPage)

// clang-format off
BEGIN_MESSAGE_MAP(CDlgFontTab, WPropertyPage)
    ON_LBN_SELCHANGE(IDC_FONT_LIST, OnFontChange)
    ON_CBN_SELCHANGE(IDC_STYLE, OnStyleChange)
    ON_CBN_SELCHANGE(IDC_SIZE_UNITS, OnSizeUnitChange)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_POSITION, IDC_CAPITALS, OnChoiceChange)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_LINE1, IDC_LINE3, OnLineChange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_LINE3_BUTTON, IDC_LINE1_BUTTON, OnLineButton)
END_MESSAGE_MAP()
// clang-format on

CDlgFontTab::CDlgFontTab() : WPropertyPage(IDD, 0) {}

CDlgFontTab::CDlgFontTab(CPSheetChar* pSheet) : WPropertyPage(IDD, 0), m_pSheet(pSheet) {}

BOOL CDlgFontTab::OnInitDialog()
{
    WPropertyPage::OnInitDialog();
    if (!m_pSheet)
        return FALSE;
    if (!NbxSetup(m_hWnd, IDC_SIZE_BOX, kTextBoxStyle, IDC_SIZE_LABEL, 0, IDC_SIZE_UNITS, nullptr) ||
        !NbxSetup(m_hWnd, IDC_SCALE, kTextBoxStyle, IDC_SCALE_LABEL, 0, 0, nullptr))
        return FALSE;
    TextAttrSet& attrs = m_pSheet->Attrs();
    BYTE nGiven = m_pSheet->GetGivenUnit();
    if (nGiven < 1 || nGiven > 13)
        nGiven = CPSheetChar::DefaultUnit;
    m_pSheet->SetGivenUnit(nGiven);
    if (m_pSheet->GetShownUnit() == 0)
        m_pSheet->SetShownUnit(nGiven);

    NbxSetRange(m_hWnd, IDC_SIZE_BOX, kMinSize, kMaxSize, attrs.size, kSizeUnits, m_pSheet->GetShownUnit(), 0, kSizeStep,
                kTextUnitWorld);
    NbxSetRange(m_hWnd, IDC_SCALE, kMinScale, kMaxScale, attrs.kerning, nullptr, kTextUnitPlain, 0, kScaleStep,
                kTextUnitWorld);
    // Typed tenths are kept until the value is rounded to its step.
    NbxSetPrecision(m_hWnd, IDC_SCALE, 1);
    if (!m_pSheet->IsUniform(CPSheetChar::UniformScale))
        NbxFromItem(m_hWnd, IDC_SCALE)->SetValueShown(FALSE);
    if (!m_pSheet->IsUniform(CPSheetChar::UniformSize)) {
        NbxFromItem(m_hWnd, IDC_SIZE_BOX)->SetValueShown(FALSE);
        ::SendDlgItemMessage(m_hWnd, IDC_SIZE_UNITS, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }

    for (const StyleField& field : kStyleFields) {
        TextFillComboStrings(m_hWnd, field.nCombo, field.nFirstString, field.nCount);
        const LONG nValue = static_cast<LONG>((attrs.styleWord & field.dwField) >> field.nShift);
        const WPARAM nSel = m_pSheet->IsUniform(field.dwUniform) ? static_cast<WPARAM>(nValue) : static_cast<WPARAM>(-1);
        ::SendDlgItemMessage(m_hWnd, field.nCombo, CB_SETCURSEL, nSel, 0);
    }

    FMFillFontList(m_hWnd, IDC_FONT_LIST, 0, 0, 0);
    FMSelectListFont(m_hWnd, IDC_FONT_LIST, 0, attrs.font);
    fillStyles();
    if (!m_pSheet->IsUniform(CPSheetChar::UniformStyle))
        ::SendDlgItemMessage(m_hWnd, IDC_STYLE, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);

    if (m_pSheet->DisablesMixed()) {
        struct MixedGroup {
            DWORD dwUniform;
            std::initializer_list<int> ids;
        };
        const MixedGroup groups[] = {
            {CPSheetChar::UniformSize, {IDC_SIZE_BOX, IDC_SIZE_UNITS, IDC_SIZE_LABEL}},
            {CPSheetChar::UniformLine1, {IDC_LINE1, IDC_LINE1_LABEL, IDC_LINE1_BUTTON}},
            {CPSheetChar::UniformLine2, {IDC_LINE2, IDC_LINE2_LABEL, IDC_LINE2_BUTTON}},
            {CPSheetChar::UniformLine3, {IDC_LINE3, IDC_LINE3_LABEL, IDC_LINE3_BUTTON}},
            {CPSheetChar::UniformScale, {IDC_SCALE, IDC_SCALE_LABEL, IDC_SCALE_EXTRA}},
            {CPSheetChar::UniformPosition, {IDC_POSITION, IDC_POSITION_LABEL}},
            {CPSheetChar::UniformCapitals, {IDC_CAPITALS, IDC_CAPITALS_LABEL}},
            {CPSheetChar::UniformStyle, {IDC_STYLE, IDC_STYLE_LABEL}},
        };
        for (const MixedGroup& group : groups)
            if (!m_pSheet->IsUniform(group.dwUniform))
                TextEnableItems(m_hWnd, group.ids, FALSE);
    }
    if (m_pSheet->HasNoScale())
        TextShowItems(m_hWnd, {IDC_SCALE_LABEL, IDC_SCALE, IDC_SCALE_EXTRA}, FALSE);
    refreshPreview();
    ::PostMessage(m_hWnd, WM_FOCUS_CONTROL, IDC_FONT_LIST, 0);
    return TRUE;
}

BOOL CDlgFontTab::fillStyles()
{
    TextAttrSet& attrs = m_pSheet->Attrs();
    if (attrs.font < 0)
        return FALSE;
    uint32_t nStyles = 0;
    if (!FMGetFontFlags(attrs.font, &nStyles)) {
        ::SendDlgItemMessage(m_hWnd, IDC_STYLE, CB_RESETCONTENT, 0, 0);
        return FALSE;
    }
    nStyles &= kTxtStyleFace;
    BOOL bChanged = FALSE;
    if ((attrs.styleWord & kTxtStyleFace & nStyles) == 0 && nStyles != 0) {
        attrs.styleWord = (attrs.styleWord & ~kTxtStyleFace) | static_cast<DWORD>(lowestBit(nStyles));
        bChanged = TRUE;
    }
    ::SendDlgItemMessage(m_hWnd, IDC_STYLE, CB_RESETCONTENT, 0, 0);
    int nOffered = 0;
    for (int nBit = 0; nBit < kFontStyleBits; ++nBit) {
        const DWORD dwBit = 1u << nBit;
        if (!(nStyles & dwBit))
            continue;
        LPCSTR pszName = ResLoadString(IDS_STYLE_FIRST + static_cast<UINT>(nBit));
        const LRESULT nIndex =
            ::SendDlgItemMessage(m_hWnd, IDC_STYLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszName ? pszName : ""));
        ::SendDlgItemMessage(m_hWnd, IDC_STYLE, CB_SETITEMDATA, static_cast<WPARAM>(nIndex), dwBit);
        if (attrs.styleWord & dwBit)
            ::SendDlgItemMessage(m_hWnd, IDC_STYLE, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
        ++nOffered;
    }
    TextEnableItems(m_hWnd, {IDC_STYLE, IDC_STYLE_LABEL}, nOffered > 1);
    return bChanged;
}

void CDlgFontTab::OnFontChange()
{
    TextAttrSet& attrs = m_pSheet->Attrs();
    attrs.marks |= kTxtMarkFont;
    attrs.font = FMGetListFont(m_hWnd, IDC_FONT_LIST, 0);
    if (fillStyles())
        attrs.marks |= kTxtMarkFace;
    refreshPreview();
}

void CDlgFontTab::OnStyleChange()
{
    TextAttrSet& attrs = m_pSheet->Attrs();
    attrs.marks |= kTxtMarkFace;
    const LRESULT nSel = ::SendDlgItemMessage(m_hWnd, IDC_STYLE, CB_GETCURSEL, 0, 0);
    const LRESULT nBit = nSel >= 0 ? ::SendDlgItemMessage(m_hWnd, IDC_STYLE, CB_GETITEMDATA, static_cast<WPARAM>(nSel), 0)
                                   : CB_ERR;
    const DWORD dwBit = nBit == CB_ERR ? kRegularFace : static_cast<DWORD>(nBit);
    attrs.styleWord = (attrs.styleWord & ~kTxtStyleFace) | dwBit;
    refreshPreview();
}

void CDlgFontTab::OnLineChange(UINT nId)
{
    OnChoiceChange(nId);
}

void CDlgFontTab::OnChoiceChange(UINT nId)
{
    const StyleField* pField = fieldOfControl(static_cast<int>(nId));
    const LRESULT nSel = ::SendDlgItemMessage(m_hWnd, static_cast<int>(nId), CB_GETCURSEL, 0, 0);
    if (!pField || nSel < 0)
        return;
    TextAttrSet& attrs = m_pSheet->Attrs();
    attrs.marks |= pField->dwMark;
    attrs.styleWord = (attrs.styleWord & ~pField->dwField) | ((static_cast<DWORD>(nSel) << pField->nShift) & pField->dwField);
    refreshPreview();
}

void CDlgFontTab::OnSizeUnitChange()
{
    WNumbox* pBox = NbxFromItem(m_hWnd, IDC_SIZE_BOX);
    if (!pBox)
        return;
    pBox->SetUnitFromCombo(IDC_SIZE_UNITS);
    m_pSheet->SetUnit(static_cast<BYTE>(pBox->GetUnit()));
}

BOOL CDlgFontTab::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == NBXN_COMMIT) {
        TextAttrSet& attrs = m_pSheet->Attrs();
        switch (LOWORD(wParam)) {
        case IDC_SIZE_BOX: {
            attrs.marks |= kTxtMarkSize;
            attrs.size = TextTruncValue(TextBoxChangedValue(m_hWnd, IDC_SIZE_BOX, kTextUnitWorld));
            m_pSheet->SetUnit(static_cast<BYTE>(NbxGetUnit(m_hWnd, IDC_SIZE_BOX)));
            refreshPreview();
            break;
        }
        case IDC_SCALE: {
            attrs.marks2 |= kTxtMarks2Kerning;
            const double dValue = TextBoxChangedValue(m_hWnd, IDC_SCALE, kTextUnitWorld);
            const LONG nValue = TextRoundValue(dValue / kScaleStep) * static_cast<LONG>(kScaleStep);
            NbxSetValue(m_hWnd, IDC_SCALE, nValue, kTextUnitWorld);
            attrs.kerning = nValue;
            break;
        }
        default:
            break;
        }
    }
    return WPropertyPage::OnCommand(wParam, lParam);
}

void CDlgFontTab::OnLineButton(UINT nId)
{
    const StyleField* pField = fieldOfControl(static_cast<int>(nId));
    if (!pField)
        return;
    const int nLine = static_cast<int>(pField - kStyleFields);
    TextAttrSet& attrs = m_pSheet->Attrs();
    TextLineRecord* pLine = attrs.lineTable + nLine * kLinePlacements;
    std::memcpy(m_buffer, pLine, sizeof(m_buffer));
    CDlgLinePlacement dialog(m_buffer, attrs.size, ResLoadString(CDlgLinePlacement::IDS_TITLE_LINE1 + nLine), this);
    if (dialog.DoModal() != IDOK)
        return;
    std::memcpy(pLine, m_buffer, sizeof(m_buffer));
    // The placements count as changed only when the dialog says so, for every line alike: an
    // untouched mixed set of placements stays as it is.
    if (dialog.IsChanged())
        attrs.marks2 |= kTxtMarks2LineTable;
    refreshPreview();
}

void CDlgFontTab::refreshPreview()
{
    FMFontInfo info{};
    LPCSTR pszKind = "";
    if (FMGetFontInfo(m_pSheet->Attrs().font, &info)) {
        if (info.source == kFMSourceTypeManager)
            pszKind = ResLoadString(IDS_KIND_TYPE1);
        else if (info.source == kFMSourceGdi)
            pszKind = ResLoadString(IDS_KIND_SYSTEM);
    }
    ::SetDlgItemText(m_hWnd, IDC_FONT_KIND, pszKind ? pszKind : "");
    if (HWND hPreview = ::GetDlgItem(m_hWnd, IDC_PREVIEW))
        ::InvalidateRect(hPreview, nullptr, TRUE);
}

void CDlgFontTab::drawPreview(const DRAWITEMSTRUCT* pDraw)
{
    const TextAttrSet& attrs = m_pSheet->Attrs();
    FMFontInfo info{};
    if (!FMGetFontInfo(attrs.font, &info))
        return;
    HDC hDC = pDraw->hDC;
    RECT rect = pDraw->rcItem;
    ::InflateRect(&rect, -1, -1);
    ::FillRect(hDC, &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::InflateRect(&rect, -4, -7);
    const int nHeight = rect.bottom - rect.top;
    if (nHeight <= 0 || rect.right <= rect.left)
        return;

    // The position choice (superscript, subscript) is left out: the sample stays on its line.
    TextDrawFontSample(hDC, rect, attrs.font, attrs.styleWord & ~kTxtStylePosition, m_pSheet->GetSampleText());
}

LRESULT CDlgFontTab::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (wParam == IDC_FONT_LIST && TextFontItemMessage(message, lParam, &result))
        return result;
    switch (message) {
    case WM_DRAWITEM:
        if (wParam == IDC_PREVIEW) {
            drawPreview(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_CHARTOITEM:
        if (reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, IDC_FONT_LIST))
            return FMFindListPrefix(m_hWnd, IDC_FONT_LIST, 0, static_cast<char>(LOWORD(wParam)));
        break;
    case WM_FOCUS_CONTROL:
        ::SetFocus(::GetDlgItem(m_hWnd, static_cast<int>(wParam)));
        return 0;
    default:
        break;
    }
    return WPropertyPage::WindowProc(message, wParam, lParam);
}
