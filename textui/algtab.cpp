// CDlgAlgTab: the alignment page of the character sheet.
#include "textui/algtab.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "platform/framework/msgmap.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"
#include "textui/charsheet.h"
#include "textui/textui_internal.h"
#include "text/textlimits.h"

#include <cstdlib>
#include <cstring>

namespace {

// The alignment code of each radio button, 96 to 101.
constexpr LONG kButtonAlignments[] = {1, 2, 3, 4, 5, 0};

// Spacing kinds: percent of the character height, absolute (world units shown in points),
// percent of the point size.
constexpr LONG kKindCharHeight = 0;
constexpr LONG kKindAbsolute = 1;
constexpr LONG kKindPointSize = 2;
constexpr int kKindCount = 3;

constexpr double kMillionthsPerPercent = 10000;
constexpr double kMaxPercent = kTxtMaxSpacing / kMillionthsPerPercent;
constexpr double kMaxLength = kTxtMaxLength;
constexpr double kPointStep = 3527.78;
constexpr double kMillionthsPerDegree = 1000000;

// A percentage box (spacings), with its mark, the field and the uniform bit it shows.
struct PercentBox {
    int nId;
    double dMinimum;
    DWORD dwMark;
    LONG TextAttrSet::*pField;
    DWORD dwUniform;
};
constexpr PercentBox kPercentBoxes[] = {
    {CDlgAlgTab::IDC_LETTER_SPACING, -100, kTxtMarkLetterSpacing, &TextAttrSet::letterSpacing,
     CPSheetChar::UniformLetterSpacing},
    {CDlgAlgTab::IDC_WORD_SPACING, 0, kTxtMarkWordSpacing, &TextAttrSet::wordSpacing, CPSheetChar::UniformWordSpacing},
    {CDlgAlgTab::IDC_WIDE_SPACING, 0, kTxtMarkWideSpacing, &TextAttrSet::wideSpacing, CPSheetChar::UniformWideSpacing},
};

// A shift box: world units.
struct ShiftBox {
    int nId;
    DWORD dwMark;
    LONG TextAttrSet::*pField;
    DWORD dwUniform;
};
constexpr ShiftBox kShiftBoxes[] = {
    {CDlgAlgTab::IDC_SHIFT1, kTxtMarkHorzOffset, &TextAttrSet::horzOffset, CPSheetChar::UniformShift1},
    {CDlgAlgTab::IDC_SHIFT2, kTxtMarkVertOffset, &TextAttrSet::vertOffset, CPSheetChar::UniformShift2},
};

void blankUnless(HWND hPage, int nId, BOOL bUniform)
{
    if (!bUniform)
        if (WNumbox* pBox = NbxFromItem(hPage, nId))
            pBox->SetValueShown(FALSE);
}

} // namespace

IMPLEMENT_DYNCREATE(CDlgAlgTab, WPropertyPage)

// clang-format off
BEGIN_MESSAGE_MAP(CDlgAlgTab, WPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ALIGN_FIRST, IDC_ALIGN_LAST, OnAlignment)
    ON_CBN_SELCHANGE(IDC_SPACING_KIND, OnSpacingKindChange)
END_MESSAGE_MAP()
// clang-format on

CDlgAlgTab::CDlgAlgTab() : WPropertyPage(IDD, 0) {}

CDlgAlgTab::CDlgAlgTab(CPSheetChar* pSheet) : WPropertyPage(IDD, 0), m_pSheet(pSheet) {}

LONG CDlgAlgTab::AlignmentOfButton(int nId)
{
    if (nId < IDC_ALIGN_FIRST || nId > IDC_ALIGN_LAST)
        return -1;
    return kButtonAlignments[nId - IDC_ALIGN_FIRST];
}

int CDlgAlgTab::ButtonOfAlignment(LONG nAlignment)
{
    for (int nId = IDC_ALIGN_FIRST; nId <= IDC_ALIGN_LAST; ++nId)
        if (kButtonAlignments[nId - IDC_ALIGN_FIRST] == nAlignment)
            return nId;
    return 0;
}

BOOL CDlgAlgTab::OnInitDialog()
{
    WPropertyPage::OnInitDialog();
    if (!m_pSheet)
        return FALSE;
    for (int nId : {IDC_SHIFT1, IDC_SHIFT2, IDC_ANGLE, IDC_LETTER_SPACING, IDC_WORD_SPACING, IDC_LINE_SPACING,
                    IDC_WIDE_SPACING})
        if (!NbxSetup(m_hWnd, nId, kTextBoxStyle, 0, 0, 0, nullptr))
            return FALSE;
    const TextAttrSet& attrs = m_pSheet->Attrs();
    for (const PercentBox& box : kPercentBoxes) {
        NbxSetRange(m_hWnd, box.nId, box.dMinimum, kMaxPercent, attrs.*box.pField / kMillionthsPerPercent, nullptr,
                    kTextUnitPlain, 0, 1, kTextUnitWorld);
        NbxSetPrecision(m_hWnd, box.nId, 4);
        blankUnless(m_hWnd, box.nId, m_pSheet->IsUniform(box.dwUniform));
    }
    for (const ShiftBox& box : kShiftBoxes) {
        NbxSetRange(m_hWnd, box.nId, -kMaxLength, kMaxLength, attrs.*box.pField, nullptr, kTextUnitPlain, 0, 1,
                    kTextUnitWorld);
        blankUnless(m_hWnd, box.nId, m_pSheet->IsUniform(box.dwUniform));
    }
    NbxSetRange(m_hWnd, IDC_ANGLE, -180, 360, attrs.rotation / kMillionthsPerDegree, nullptr, kTextUnitPlain, 0, 5,
                kTextUnitWorld);
    NbxSetPrecision(m_hWnd, IDC_ANGLE, 2);
    blankUnless(m_hWnd, IDC_ANGLE, m_pSheet->IsUniform(CPSheetChar::UniformAngle));

    TextFillComboStrings(m_hWnd, IDC_SPACING_KIND, IDS_KIND_FIRST, kKindCount);
    const bool bKindKnown = m_pSheet->IsUniform(CPSheetChar::UniformSpacingUnit) && attrs.spacingUnit >= 0 &&
                            attrs.spacingUnit < kKindCount;
    ::SendDlgItemMessage(m_hWnd, IDC_SPACING_KIND, CB_SETCURSEL,
                         bKindKnown ? static_cast<WPARAM>(attrs.spacingUnit) : static_cast<WPARAM>(-1), 0);
    const LONG nKind = attrs.spacingUnit == kKindAbsolute ? kKindAbsolute : kKindPointSize;
    setLineSpacingBox(nKind, nKind == kKindAbsolute ? attrs.lineSpacing : attrs.lineSpacing / kMillionthsPerPercent);
    blankUnless(m_hWnd, IDC_LINE_SPACING, m_pSheet->IsUniform(CPSheetChar::UniformLineSpacing));

    if (const int nButton = ButtonOfAlignment(static_cast<LONG>(attrs.alignment)))
        ::CheckRadioButton(m_hWnd, IDC_ALIGN_FIRST, IDC_ALIGN_LAST, nButton);

    if (m_pSheet->HasNoShifts())
        TextShowItems(m_hWnd, {77, 78, 110, 75, 76, 109, 79, 80, 81}, FALSE);
    TextShowItems(m_hWnd, {122, 123, 74}, FALSE);
    if (m_pSheet->DisablesMixed()) {
        struct MixedGroup {
            DWORD dwUniform;
            std::initializer_list<int> ids;
        };
        const MixedGroup groups[] = {
            {CPSheetChar::UniformLetterSpacing, {86, 88, 89}},
            {CPSheetChar::UniformWordSpacing, {90, 91, 92}},
            {CPSheetChar::UniformLineSpacing, {93, 94, 95}},
            {CPSheetChar::UniformWideSpacing, {122, 123, 74}},
            {CPSheetChar::UniformAlignment, {96, 97, 98, 99, 100, 101}},
            {CPSheetChar::UniformShift1, {75, 76, 109}},
            {CPSheetChar::UniformShift2, {77, 78, 110}},
            {CPSheetChar::UniformAngle, {79, 80, 81}},
        };
        for (const MixedGroup& group : groups)
            if (!m_pSheet->IsUniform(group.dwUniform))
                TextEnableItems(m_hWnd, group.ids, FALSE);
    }
    return TRUE;
}

void CDlgAlgTab::setLineSpacingBox(LONG nKind, double dValue)
{
    static constexpr UnitType kPointUnits[] = {4, -1};
    if (nKind == kKindAbsolute) {
        NbxSetRange(m_hWnd, IDC_LINE_SPACING, 0, kMaxLength, dValue, kPointUnits, 4, 0, kPointStep, kTextUnitWorld);
        NbxSetPrecision(m_hWnd, IDC_LINE_SPACING, 3);
    } else {
        NbxSetRange(m_hWnd, IDC_LINE_SPACING, 0, kMaxPercent, dValue, nullptr, kTextUnitPlain, 0, 1, kTextUnitWorld);
        NbxSetPrecision(m_hWnd, IDC_LINE_SPACING, 4);
    }
}

LONG CDlgAlgTab::lineSpacingFromBox() const
{
    const double dValue = TextBoxChangedValue(m_hWnd, IDC_LINE_SPACING, kTextUnitWorld);
    if (NbxGetUnit(m_hWnd, IDC_LINE_SPACING) == 4)
        return TextRoundValue(dValue);
    return TextRoundValue(dValue * kMillionthsPerPercent);
}

BOOL CDlgAlgTab::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == NBXN_COMMIT) {
        TextAttrSet& attrs = m_pSheet->Attrs();
        const int nId = LOWORD(wParam);
        for (const ShiftBox& box : kShiftBoxes)
            if (box.nId == nId) {
                attrs.marks |= box.dwMark;
                attrs.*box.pField = TextRoundValue(TextBoxChangedValue(m_hWnd, nId, kTextUnitWorld));
            }
        for (const PercentBox& box : kPercentBoxes)
            if (box.nId == nId) {
                attrs.marks |= box.dwMark;
                attrs.*box.pField =
                    TextRoundValue(TextBoxChangedValue(m_hWnd, nId, kTextUnitWorld) * kMillionthsPerPercent);
            }
        if (nId == IDC_ANGLE) {
            attrs.marks |= kTxtMarkRotation;
            attrs.rotation = TextRoundValue(TextBoxChangedValue(m_hWnd, nId, kTextUnitWorld) * kMillionthsPerDegree);
        } else if (nId == IDC_LINE_SPACING) {
            attrs.marks |= kTxtMarkLineSpacing;
            attrs.lineSpacing = lineSpacingFromBox();
        }
    }
    return WPropertyPage::OnCommand(wParam, lParam);
}

void CDlgAlgTab::OnAlignment(UINT nId)
{
    const LONG nAlignment = AlignmentOfButton(static_cast<int>(nId));
    if (nAlignment < 0)
        return;
    TextAttrSet& attrs = m_pSheet->Attrs();
    attrs.alignment = static_cast<DWORD>(nAlignment);
    attrs.marks |= kTxtMarkAlignment;
    ::CheckRadioButton(m_hWnd, IDC_ALIGN_FIRST, IDC_ALIGN_LAST, static_cast<int>(nId));
}

void CDlgAlgTab::OnSpacingKindChange()
{
    char szText[64] = {};
    const LRESULT nSel = ::SendDlgItemMessage(m_hWnd, IDC_SPACING_KIND, CB_GETCURSEL, 0, 0);
    if (nSel < 0)
        return;
    ::SendDlgItemMessage(m_hWnd, IDC_SPACING_KIND, CB_GETLBTEXT, static_cast<WPARAM>(nSel),
                         reinterpret_cast<LPARAM>(szText));
    LONG nNew = kKindPointSize;
    for (LONG nKind : {kKindCharHeight, kKindAbsolute}) {
        LPCSTR pszName = ResLoadString(IDS_KIND_FIRST + static_cast<UINT>(nKind));
        if (pszName && std::strcmp(pszName, szText) == 0)
            nNew = nKind;
    }
    ::SendDlgItemMessage(m_hWnd, IDC_SPACING_KIND, CB_SETCURSEL, static_cast<WPARAM>(nNew), 0);
    TextAttrSet& attrs = m_pSheet->Attrs();
    const LONG nOld = attrs.spacingUnit;
    if (nNew == nOld)
        return;

    const double dShown = TextBoxChangedValue(m_hWnd, IDC_LINE_SPACING, kTextUnitWorld);
    const double dSize = attrs.size > 0 ? static_cast<double>(attrs.size) : 1.0;
    if (nOld == kKindAbsolute) {
        // World units to percent of the character height or of the size.
        const double dReference = nNew == kKindCharHeight ? TextCharacterHeight(attrs) : dSize;
        setLineSpacingBox(nNew, dShown / dReference * 100.0);
        attrs.spaceBefore = TextRoundValue(attrs.spaceBefore / dReference * 1000000.0);
        attrs.spaceAfter = TextRoundValue(attrs.spaceAfter / dReference * 1000000.0);
    } else if (nNew == kKindAbsolute) {
        // Percent of the character height or of the size to world units.
        const double dReference = nOld == kKindCharHeight ? TextCharacterHeight(attrs) : dSize;
        setLineSpacingBox(nNew, dShown * dReference / 100.0);
        attrs.spaceBefore = TextRoundValue(attrs.spaceBefore * dReference / 1000000.0);
        attrs.spaceAfter = TextRoundValue(attrs.spaceAfter * dReference / 1000000.0);
    }
    attrs.spacingUnit = nNew;
    attrs.marks |= kTxtMarkSpacingUnit | kTxtMarkLineSpacing | kTxtMarkSpaceBefore | kTxtMarkSpaceAfter;
    attrs.lineSpacing = lineSpacingFromBox();
}
