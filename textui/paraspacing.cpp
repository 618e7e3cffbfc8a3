// CPageSpacing: the spacing page of the paragraph sheet.
#include "textui/paraspacing.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "platform/framework/msgmap.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"
#include "textui/parasheet.h"
#include "textui/textui_internal.h"
#include "text/textlimits.h"

#include <cstring>

namespace {

// Alignment codes of the radio buttons 189 to 194.
struct AlignButton {
    int nId;
    LONG nAlignment;
};
constexpr AlignButton kAlignButtons[] = {{189, 1}, {190, 2}, {191, 3}, {193, 4}, {192, 5}, {194, 0}};
constexpr int kAlignFirst = 189;
constexpr int kAlignLast = 194;

// Spacing kinds: percent of the character height, points, percent of the point size.
constexpr LONG kKindCharHeight = 0;
constexpr LONG kKindPoints = 1;
constexpr LONG kKindPointSize = 2;
constexpr int kKindCount = 3;

constexpr double kMillionthsPerPercent = 10000;
constexpr double kMaxPercent = kTxtMaxSpacing / kMillionthsPerPercent;
constexpr double kMaxLength = kTxtMaxLength;
constexpr double kPointStep = 3527.78;
constexpr double kDistanceStep = 25400;
constexpr LONG kGraphicTextDistance = 127000;
constexpr double kMaxCount = kTxtMaxHyphenCount;
constexpr UnitType kPointUnits[] = {4, -1};
constexpr UnitType kLengthUnits[] = {1, 2, 3, 4, 12, 13, -1};

// A box of a percentage the set stores as millionths.
struct PercentBox {
    int nId;
    double dMinimum;
    DWORD dwMark;
    LONG TextAttrSet::*pField;
};
constexpr PercentBox kPercentBoxes[] = {
    {CPageSpacing::IDC_SPACING_A, -100, kTxtMarkLetterSpacing, &TextAttrSet::letterSpacing},
    {CPageSpacing::IDC_SPACING_B, 0, kTxtMarkWideSpacing, &TextAttrSet::wideSpacing},
    {CPageSpacing::IDC_SPACING_C, 0, kTxtMarkWordSpacing, &TextAttrSet::wordSpacing},
    {CPageSpacing::IDC_JUSTIFIED_A, -100, kTxtMarkMaxLetterSpacing, &TextAttrSet::maxLetterSpacing},
    {CPageSpacing::IDC_JUSTIFIED_B, 0, kTxtMarkMinWordSpacing, &TextAttrSet::minWordSpacing},
    {CPageSpacing::IDC_JUSTIFIED_C, 0, kTxtMarkMaxWordSpacing, &TextAttrSet::maxWordSpacing},
};

// The three boxes whose unit follows the spacing kind.
struct SpacingBox {
    int nId;
    DWORD dwMark;
    LONG TextAttrSet::*pField;
};
constexpr SpacingBox kSpacingBoxes[] = {
    {CPageSpacing::IDC_LINE, kTxtMarkLineSpacing, &TextAttrSet::lineSpacing},
    {CPageSpacing::IDC_BEFORE, kTxtMarkSpaceBefore, &TextAttrSet::spaceBefore},
    {CPageSpacing::IDC_AFTER, kTxtMarkSpaceAfter, &TextAttrSet::spaceAfter},
};

// The hyphenation counts.
struct CountBox {
    int nId;
    LONG TextAttrSet::*pField;
};
constexpr CountBox kCountBoxes[] = {
    {CPageSpacing::IDC_HYPHEN_COUNT1, &TextAttrSet::hyphenMinWord},
    {CPageSpacing::IDC_HYPHEN_COUNT2, &TextAttrSet::hyphenMinBefore},
    {CPageSpacing::IDC_HYPHEN_COUNT3, &TextAttrSet::hyphenMinAfter},
};

// A stored spacing value as the kind shows it: world units for points, else a percentage.
double shownOf(LONG nKind, LONG nStored)
{
    return nKind == kKindPoints ? static_cast<double>(nStored) : nStored / kMillionthsPerPercent;
}

void blank(HWND hPage, int nId)
{
    if (WNumbox* pBox = NbxFromItem(hPage, nId))
        pBox->SetValueShown(FALSE);
}

} // namespace

IMPLEMENT_DYNCREATE(CPageSpacing, WPropertyPage)

// clang-format off
BEGIN_MESSAGE_MAP(CPageSpacing, WPropertyPage)
    ON_BN_CLICKED(IDC_HYPHENATE, OnHyphenate)
    ON_BN_CLICKED(IDC_HYPHEN_OPTION, OnHyphenOption)
    ON_CBN_SELCHANGE(IDC_KIND, OnKindChange)
    ON_CBN_SELCHANGE(IDC_HYPHEN_UNITS, OnDistanceUnitChange)
END_MESSAGE_MAP()
// clang-format on

CPageSpacing::CPageSpacing() : WPropertyPage(IDD, 0) {}

CPageSpacing::CPageSpacing(CPSheetPara* pSheet) : WPropertyPage(IDD, 0), m_pSheet(pSheet) {}

LONG CPageSpacing::AlignmentOfButton(int nId)
{
    for (const AlignButton& button : kAlignButtons)
        if (button.nId == nId)
            return button.nAlignment;
    return -1;
}

int CPageSpacing::ButtonOfAlignment(LONG nAlignment)
{
    for (const AlignButton& button : kAlignButtons)
        if (button.nAlignment == nAlignment)
            return button.nId;
    return IDC_ALIGN_NONE;
}

BOOL CPageSpacing::OnInitDialog()
{
    WPropertyPage::OnInitDialog();
    if (!m_pSheet)
        return FALSE;
    m_pData = &m_pSheet->Data();
    const TextAttrSet& input = m_pData->input;
    const TextAttrSet& result = m_pData->result;
    m_nDistanceUnit = 1;
    m_nKind = result.spacingUnit >= 0 && result.spacingUnit < kKindCount ? result.spacingUnit : kKindPointSize;

    // A box that cannot be set up ends the set-up; the page shows what it has.
    for (const PercentBox& box : kPercentBoxes) {
        const int nLabel = box.nId == IDC_SPACING_B ? 209 : 0;
        const int nUnits = box.nId == IDC_SPACING_B ? 207 : 0;
        if (!NbxSetup(m_hWnd, box.nId, kTextBoxStyle, nLabel, nUnits, 0, nullptr))
            return TRUE;
        NbxSetRange(m_hWnd, box.nId, box.dMinimum, kMaxPercent, input.*box.pField / kMillionthsPerPercent, nullptr,
                    kTextUnitPlain, 0, 1, kTextUnitWorld);
        NbxSetPrecision(m_hWnd, box.nId, 4);
        if (!(input.marks & box.dwMark))
            blank(m_hWnd, box.nId);
    }
    for (const SpacingBox& box : kSpacingBoxes)
        if (!NbxSetup(m_hWnd, box.nId, kTextBoxStyle, 0, 0, 0, nullptr))
            return TRUE;

    TextFillComboStrings(m_hWnd, IDC_KIND, IDS_KIND_FIRST, kKindCount);
    if (input.marks & kTxtMarkSpacingUnit) {
        ::SendDlgItemMessage(m_hWnd, IDC_KIND, CB_SETCURSEL, static_cast<WPARAM>(m_nKind), 0);
        setKindLabels(ResLoadString(IDS_KIND_FIRST + static_cast<UINT>(m_nKind)));
    } else {
        ::SendDlgItemMessage(m_hWnd, IDC_KIND, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        setKindLabels(" ");
    }
    double shown[3];
    for (int i = 0; i < 3; ++i)
        shown[i] = shownOf(m_nKind, input.*kSpacingBoxes[i].pField);
    configureSpacingBoxes(m_nKind, shown);
    for (const SpacingBox& box : kSpacingBoxes)
        if (!(input.marks & box.dwMark))
            blank(m_hWnd, box.nId);

    if (input.marks & kTxtMarkAlignment)
        ::CheckRadioButton(m_hWnd, kAlignFirst, kAlignLast, ButtonOfAlignment(static_cast<LONG>(input.alignment)));
    enableJustified(::IsDlgButtonChecked(m_hWnd, 192) || ::IsDlgButtonChecked(m_hWnd, 193));

    for (const CountBox& box : kCountBoxes) {
        if (!NbxSetup(m_hWnd, box.nId, kTextBoxStyle, 0, 0, 0, nullptr))
            return TRUE;
        NbxSetRange(m_hWnd, box.nId, 0, kMaxCount, input.*box.pField, nullptr, kTextUnitPlain, 0, 1, kTextUnitWorld);
    }
    if (!NbxSetup(m_hWnd, IDC_HYPHEN_DISTANCE, kTextBoxStyle, 0, 0, IDC_HYPHEN_UNITS, nullptr))
        return TRUE;
    if (m_pData->bGraphicText) {
        NbxSetRange(m_hWnd, IDC_HYPHEN_DISTANCE, 0, kMaxLength, kGraphicTextDistance, kLengthUnits, m_nDistanceUnit,
                    0, kDistanceStep, kTextUnitWorld);
    } else {
        NbxSetRange(m_hWnd, IDC_HYPHEN_DISTANCE, 0, kMaxLength, input.hyphenZone, kLengthUnits, m_nDistanceUnit, 0,
                    kDistanceStep, kTextUnitWorld);
        if (input.marks & kTxtMarkHyphenation) {
            ::CheckDlgButton(m_hWnd, IDC_HYPHENATE, input.hyphenate ? BST_CHECKED : BST_UNCHECKED);
            ::CheckDlgButton(m_hWnd, IDC_HYPHEN_OPTION, input.hyphenateCaps ? BST_CHECKED : BST_UNCHECKED);
        } else {
            for (const CountBox& box : kCountBoxes)
                blank(m_hWnd, box.nId);
            blank(m_hWnd, IDC_HYPHEN_DISTANCE);
            ::SendDlgItemMessage(m_hWnd, IDC_HYPHEN_UNITS, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        }
    }
    enableHyphenation();
    TextShowItems(m_hWnd, {IDC_SPACING_B, 209, 207}, FALSE);
    if (m_pData->bGraphicText)
        TextEnableItems(m_hWnd, {185, 186, 187, 188, 175, 174, 205, 206}, FALSE);

    if (m_pData->bLock) {
        struct LockGroup {
            DWORD dwMark;
            std::initializer_list<int> ids;
        };
        const LockGroup groups[] = {
            {kTxtMarkLetterSpacing, {176, 177, 178}},
            {kTxtMarkWordSpacing, {179, 180, 181}},
            {kTxtMarkLineSpacing, {182, 183, 184}},
            {kTxtMarkSpaceBefore, {185, 175, 186}},
            {kTxtMarkSpaceAfter, {187, 174, 188}},
            {kTxtMarkWideSpacing, {208, 209, 207}},
            {kTxtMarkMaxWordSpacing, {210, 211, 212}},
            {kTxtMarkMinWordSpacing, {213, 214, 215}},
            {kTxtMarkMaxLetterSpacing, {216, 217, 218}},
            {kTxtMarkAlignment, {189, 190, 191, 192, 193, 194}},
        };
        for (const LockGroup& group : groups)
            if (!(input.marks & group.dwMark))
                TextEnableItems(m_hWnd, group.ids, FALSE);
    }
    return TRUE;
}

void CPageSpacing::configureSpacingBoxes(LONG nKind, const double* pShown)
{
    for (int i = 0; i < 3; ++i) {
        const int nId = kSpacingBoxes[i].nId;
        if (nKind == kKindPoints) {
            NbxSetRange(m_hWnd, nId, 0, kMaxLength, pShown[i], kPointUnits, 4, 0, kPointStep, kTextUnitWorld);
            NbxSetPrecision(m_hWnd, nId, 3);
        } else {
            NbxSetRange(m_hWnd, nId, 0, kMaxPercent, pShown[i], nullptr, kTextUnitPlain, 0, 1, kTextUnitWorld);
            NbxSetPrecision(m_hWnd, nId, 4);
        }
    }
}

void CPageSpacing::storeSpacingBoxes()
{
    TextAttrSet& result = m_pData->result;
    // All three follow the unit of the line spacing's box.
    const bool bPoints = NbxGetUnit(m_hWnd, IDC_LINE) == 4;
    for (const SpacingBox& box : kSpacingBoxes) {
        const double dValue = NbxGetValue(m_hWnd, box.nId, kTextUnitWorld);
        result.*box.pField = bPoints ? TextRoundValue(dValue) : TextRoundValue(dValue * kMillionthsPerPercent);
    }
}

void CPageSpacing::setKindLabels(LPCSTR pszText)
{
    for (int nId : {IDC_BEFORE_KIND, IDC_AFTER_KIND})
        ::SetDlgItemText(m_hWnd, nId, pszText ? pszText : " ");
}

void CPageSpacing::enableJustified(BOOL bEnable)
{
    TextEnableItems(m_hWnd, {210, 211, 212, 213, 214, 215, 216, 217, 218}, bEnable);
}

void CPageSpacing::enableHyphenation()
{
    const BOOL bOn = !m_pData->bGraphicText && m_pData->result.hyphenate;
    TextEnableItems(m_hWnd, {195, 196, 197, 198, 173, 199, 200, 201, 202, 204}, bOn);
}

BOOL CPageSpacing::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nId = LOWORD(wParam);
    if (m_pData && HIWORD(wParam) == BN_CLICKED && nId >= kAlignFirst && nId <= kAlignLast) {
        TextAttrSet& result = m_pData->result;
        result.alignment = static_cast<DWORD>(AlignmentOfButton(nId));
        result.marks |= kTxtMarkAlignment;
        ::CheckRadioButton(m_hWnd, kAlignFirst, kAlignLast, nId);
        enableJustified(nId == 192 || nId == 193);
    } else if (m_pData && HIWORD(wParam) == NBXN_COMMIT) {
        TextAttrSet& result = m_pData->result;
        for (const PercentBox& box : kPercentBoxes)
            if (box.nId == nId) {
                result.*box.pField =
                    TextRoundValue(TextBoxChangedValue(m_hWnd, nId, kTextUnitWorld) * kMillionthsPerPercent);
                result.marks |= box.dwMark;
            }
        for (const SpacingBox& box : kSpacingBoxes)
            if (box.nId == nId) {
                (void)TextBoxChangedValue(m_hWnd, nId, kTextUnitWorld);
                storeSpacingBoxes();
                result.marks |= box.dwMark;
            }
        for (const CountBox& box : kCountBoxes)
            if (box.nId == nId) {
                result.*box.pField = TextTruncValue(TextBoxChangedValue(m_hWnd, nId, kTextUnitWorld));
                result.marks |= kTxtMarkHyphenation;
            }
        if (nId == IDC_HYPHEN_DISTANCE) {
            result.hyphenZone = TextTruncValue(TextBoxChangedValue(m_hWnd, nId, kTextUnitWorld));
            result.marks |= kTxtMarkHyphenation;
        }
    }
    return WPropertyPage::OnCommand(wParam, lParam);
}

void CPageSpacing::OnHyphenate()
{
    m_pData->result.hyphenate = ::IsDlgButtonChecked(m_hWnd, IDC_HYPHENATE) == BST_CHECKED ? 1 : 0;
    m_pData->result.marks |= kTxtMarkHyphenation;
    enableHyphenation();
}

void CPageSpacing::OnHyphenOption()
{
    m_pData->result.hyphenateCaps = ::IsDlgButtonChecked(m_hWnd, IDC_HYPHEN_OPTION) == BST_CHECKED ? 1 : 0;
    m_pData->result.marks |= kTxtMarkHyphenation;
}

void CPageSpacing::OnDistanceUnitChange()
{
    WNumbox* pBox = NbxFromItem(m_hWnd, IDC_HYPHEN_DISTANCE);
    if (!pBox)
        return;
    pBox->SetUnitFromCombo(IDC_HYPHEN_UNITS);
    m_nDistanceUnit = pBox->GetUnit();
    if (!pBox->IsValueShown())
        pBox->SetValueShown(TRUE);
}

void CPageSpacing::OnKindChange()
{
    char szText[64] = {};
    const LRESULT nSel = ::SendDlgItemMessage(m_hWnd, IDC_KIND, CB_GETCURSEL, 0, 0);
    if (nSel < 0)
        return;
    ::SendDlgItemMessage(m_hWnd, IDC_KIND, CB_GETLBTEXT, static_cast<WPARAM>(nSel), reinterpret_cast<LPARAM>(szText));
    LONG nNew = kKindPointSize;
    for (LONG nKind : {kKindCharHeight, kKindPoints}) {
        LPCSTR pszName = ResLoadString(IDS_KIND_FIRST + static_cast<UINT>(nKind));
        if (pszName && std::strcmp(pszName, szText) == 0)
            nNew = nKind;
    }
    ::SendDlgItemMessage(m_hWnd, IDC_KIND, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(szText));
    setKindLabels(szText);
    double shown[3];
    for (int i = 0; i < 3; ++i)
        shown[i] = TextBoxChangedValue(m_hWnd, kSpacingBoxes[i].nId, kTextUnitWorld);
    if (nNew == m_nKind)
        return;

    const TextAttrSet& input = m_pData->input;
    const double dSize = input.size > 0 ? static_cast<double>(input.size) : 1.0;
    for (double& v : shown) {
        if (nNew == kKindPoints)
            v = v * (m_nKind == kKindCharHeight ? TextCharacterHeight(input) : dSize) * 0.01;
        else if (m_nKind == kKindPoints)
            v = v / (nNew == kKindCharHeight ? TextCharacterHeight(input) : dSize) * 100.0;
    }
    configureSpacingBoxes(nNew, shown);
    m_nKind = nNew;
    TextAttrSet& result = m_pData->result;
    result.spacingUnit = nNew;
    result.marks |= kTxtMarkSpacingUnit | kTxtMarkLineSpacing | kTxtMarkSpaceBefore | kTxtMarkSpaceAfter;
    storeSpacingBoxes();
}
