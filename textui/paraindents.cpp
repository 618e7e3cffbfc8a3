// CPageIndents: the indents page of the paragraph sheet.
#include "textui/paraindents.h"

#include "controls/nbx.h"
#include "platform/framework/msgmap.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"
#include "textui/parasheet.h"
#include "textui/textui_internal.h"
#include "text/textlimits.h"

namespace {

constexpr DWORD kIndentBoxStyle = 560;
constexpr double kMaxIndent = kTxtMaxLength;
constexpr double kIndentStep = 2540;
constexpr UnitType kLengthUnits[] = {1, 2, 3, 4, 12, 13, -1};

struct IndentBox {
    int nId;
    int nCaption;
    DWORD dwMark;
    LONG TextAttrSet::*pField;
    LONG RulerIndents::*pRulerField;
    std::initializer_list<int> lockIds;
};
const IndentBox kIndentBoxes[] = {
    {CPageIndents::IDC_FIRST, CPageIndents::IDC_FIRST_CAPTION, kTxtMarkFirstIndent, &TextAttrSet::firstIndent, &RulerIndents::FirstLine,
     {221, 223, 222}},
    {CPageIndents::IDC_LEFT, CPageIndents::IDC_LEFT_CAPTION, kTxtMarkLeftIndent, &TextAttrSet::leftIndent, &RulerIndents::Left,
     {224, 226, 225}},
    {CPageIndents::IDC_RIGHT, CPageIndents::IDC_RIGHT_CAPTION, kTxtMarkRightIndent, &TextAttrSet::rightIndent, &RulerIndents::Right,
     {227, 229, 220}},
};

} // namespace

IMPLEMENT_DYNCREATE(CPageIndents, WPropertyPage)

// clang-format off
BEGIN_MESSAGE_MAP(CPageIndents, WPropertyPage)
    ON_CBN_SELCHANGE(IDC_UNITS, OnUnitChange)
    ON_MESSAGE(RULER_NOTIFY, OnRulerNotify)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()
// clang-format on

CPageIndents::CPageIndents() : WPropertyPage(IDD, 0) {}

CPageIndents::CPageIndents(CPSheetPara* pSheet) : WPropertyPage(IDD, 0), m_pSheet(pSheet) {}

BOOL CPageIndents::OnInitDialog()
{
    WPropertyPage::OnInitDialog();
    if (!m_pSheet)
        return FALSE;
    m_pData = &m_pSheet->Data();
    m_bInitialising = TRUE;
    if (m_pData->nSharedUnit == 0)
        m_pData->nSharedUnit = m_pData->nUnit;
    const TextAttrSet& input = m_pData->input;
    TextAttrSet& result = m_pData->result;
    for (const IndentBox& box : kIndentBoxes) {
        const int nCombo = box.nId == IDC_FIRST ? IDC_UNITS : 0;
        if (!NbxSetup(m_hWnd, box.nId, kIndentBoxStyle, box.nCaption, 0, nCombo, nullptr)) {
            m_bInitialising = FALSE;
            return TRUE;
        }
        NbxSetRange(m_hWnd, box.nId, 0, kMaxIndent, input.*box.pField, kLengthUnits, m_pData->nSharedUnit, 0,
                    kIndentStep, kTextUnitWorld);
        if (input.marks & box.dwMark) {
            result.*box.pField = input.*box.pField;
        } else if (WNumbox* pBox = NbxFromItem(m_hWnd, box.nId)) {
            pBox->SetValueShown(FALSE);
        }
    }
    if (input.marks & kTxtMarkFirstIndent) {
        setUnitLabels(UnitGetName(m_pData->nSharedUnit, 1));
    } else {
        ::SendDlgItemMessage(m_hWnd, IDC_UNITS, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        setUnitLabels(" ");
    }
    m_rulerIndents = RulerIndents{};
    m_rulerIndents.Reserved = input.bulletIndent;
    for (const IndentBox& box : kIndentBoxes)
        m_rulerIndents.*box.pRulerField = input.*box.pField;
    if (m_pData->bLock)
        for (const IndentBox& box : kIndentBoxes)
            if (!(input.marks & box.dwMark))
                TextEnableItems(m_hWnd, box.lockIds, FALSE);
    m_bInitialising = FALSE;
    m_strip.AttachIndents(this, m_pData->nSharedUnit, &m_rulerIndents);
    return TRUE;
}

void CPageIndents::updateRuler()
{
    const TextAttrSet& result = m_pData->result;
    m_rulerIndents.Reserved = result.bulletIndent;
    for (const IndentBox& box : kIndentBoxes)
        m_rulerIndents.*box.pRulerField = result.*box.pField;
    m_strip.SetIndents(m_rulerIndents);
    m_strip.SetUnit(NbxGetUnit(m_hWnd, IDC_FIRST), m_bInitialising);
}

LRESULT CPageIndents::OnRulerNotify(WPARAM wParam, LPARAM /*lParam*/)
{
    if (!m_pData || LOWORD(wParam) != ParaRulerStrip::RulerId)
        return 0;
    switch (HIWORD(wParam)) {
    case RULER_KNOB_PRESS:
        m_strip.BeginIndentDrag();
        break;
    case RULER_KNOB_END: {
        m_strip.Refresh();
        m_strip.GetIndents(&m_rulerIndents);
        // The knobs move the right, left and first-line indents; the bullet indent is the
        // effects page's.
        TextAttrSet& result = m_pData->result;
        for (const IndentBox& box : kIndentBoxes) {
            const LONG nValue = m_rulerIndents.*box.pRulerField;
            if (result.*box.pField == nValue)
                continue;
            result.*box.pField = nValue;
            result.marks |= box.dwMark;
            NbxSetValue(m_hWnd, box.nId, nValue, kTextUnitWorld);
            if (WNumbox* pBox = NbxFromItem(m_hWnd, box.nId))
                pBox->SetValueShown(TRUE);
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

void CPageIndents::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!ParaRulerStrip::DrawItem(nIDCtl, lpDrawItemStruct))
        WPropertyPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CPageIndents::setUnitLabels(LPCSTR pszText)
{
    for (int nId : {IDC_FIRST_UNIT, IDC_RIGHT_UNIT})
        ::SetDlgItemText(m_hWnd, nId, pszText ? pszText : " ");
}

BOOL CPageIndents::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_pData && HIWORD(wParam) == NBXN_COMMIT)
        for (const IndentBox& box : kIndentBoxes)
            if (box.nId == LOWORD(wParam)) {
                m_pData->result.*box.pField = TextTruncValue(TextBoxChangedValue(m_hWnd, box.nId, kTextUnitWorld));
                m_pData->result.marks |= box.dwMark;
                updateRuler();
            }
    if (m_strip.OnButton(wParam))
        return TRUE;
    return WPropertyPage::OnCommand(wParam, lParam);
}

void CPageIndents::OnUnitChange()
{
    WNumbox* pFirst = NbxFromItem(m_hWnd, IDC_FIRST);
    if (!pFirst)
        return;
    pFirst->SetUnitFromCombo(IDC_UNITS);
    m_pData->nSharedUnit = pFirst->GetUnit();
    setUnitLabels(UnitGetName(m_pData->nSharedUnit, 1));
    for (const IndentBox& box : kIndentBoxes)
        if (WNumbox* pBox = NbxFromItem(m_hWnd, box.nId)) {
            // Shown again in the new unit, whole world units as the set holds them.
            const double dValue = TextTruncValue(pBox->GetValue(kTextUnitWorld));
            pBox->ApplyUnit(m_pData->nSharedUnit);
            pBox->SetValue(dValue, kTextUnitWorld);
            if (!pBox->IsValueShown())
                pBox->SetValueShown(TRUE);
        }
    m_strip.SetUnit(m_pData->nSharedUnit, FALSE);
}
