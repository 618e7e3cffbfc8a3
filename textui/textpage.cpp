// WTextPage: the text attributes page.
#include "textui/textpage.h"

#include "controls/nbx.h"
#include "controls/wpropertysheet.h"
#include "fonts/fontmanager.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "textui/charsheet.h"
#include "textui/parasheet.h"
#include "textui/textfontcombo.h"
#include "textui/textui_internal.h"
#include "text/textlimits.h"

#include <cstring>

namespace {

constexpr double kMinSize = kTxtMinSize;
constexpr double kMaxSize = kTxtMaxSize;
constexpr double kSizeStep = 3527;
constexpr UnitType kSizeUnits[] = {1, 2, 3, 4, 12, 13, -1};
constexpr int kModeCount = 3;
constexpr int kFaceBits = 18;
// The face bit taken when the chosen style is beyond the ones the font offers: regular.
constexpr DWORD kFallbackFace = kTxtFaceRegular;

// The alignment buttons: code and tile (column, row) of bitmap 21520.
struct AlignButton {
    int nId;
    LONG nAlignment;
    int nColumn;
    int nRow;
};
constexpr AlignButton kAlignButtons[] = {
    {333, 1, 6, 15}, {334, 2, 7, 15}, {335, 3, 8, 15}, {336, 5, 9, 15}, {338, 4, 0, 16}, {339, 0, 1, 16},
};
constexpr int kTile = 16;
constexpr int kForceRow = 27;
constexpr UINT kButtonState = BTN_SQUARE;

// The second-word marks the page carries over: the effect record, the line table, the scale.
constexpr DWORD kSecondWordMarks = kTxtMarks2Effect | kTxtMarks2LineTable | kTxtMarks2Kerning;
// The second word's bits 3 to 5 (options of a request) and the flag that stands for any above.
constexpr DWORD kOptionMarks2 = 0x38u;
constexpr DWORD kFurtherMarks2 = 0x40u;

// The font combo's rectangle in dialog units.
constexpr RECT kFontComboUnits{38, 7, 146, 21};

// The caption of the sheet that holds the page: "Text".
constexpr UINT kSheetCaption = 23553;

} // namespace

IMPLEMENT_DYNAMIC(WTextPage, WPropertyPage)

// clang-format off
BEGIN_MESSAGE_MAP(WTextPage, WPropertyPage)
    ON_CBN_SELCHANGE(IDC_FONT, OnFontChange)
    ON_CBN_SELCHANGE(IDC_STYLE, OnStyleChange)
    ON_CBN_SELCHANGE(IDC_MODE, OnModeChange)
    ON_CBN_SELCHANGE(IDC_SIZE_UNITS, OnSizeUnitChange)
    ON_CONTROL_RANGE(BN_CLICKED, 333, 339, OnAlignment)
    ON_BN_CLICKED(IDC_CHARACTER, OnCharacter)
    ON_BN_CLICKED(IDC_PARAGRAPH, OnParagraph)
    ON_BN_CLICKED(IDC_COLUMNS, OnColumns)
    ON_BN_CLICKED(IDC_APPLY, OnApplyButton)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()
// clang-format on

WTextPage::WTextPage() : WPropertyPage(IDD, 0)
{
    NbxRegisterClass();
}

WTextPage::~WTextPage()
{
    m_pFontCombo.reset();
    NbxUnregisterClass();
}

BOOL WTextPage::SetOptions(LONG nModeChoice, BYTE nSizeUnit, BOOL bPreview)
{
    m_nModeChoice = nModeChoice;
    m_nSizeUnit = nSizeUnit;
    m_bPreview = bPreview;
    return m_bPreview;
}

void WTextPage::LoadRecord(const TextPageRecord* pRecord)
{
    if (!pRecord)
        return;
    SetAttributes(&pRecord->set, pRecord->graphicText, &pRecord->columns);
    m_nModeChoice = pRecord->modeChoice;
    m_nSizeUnit = pRecord->sizeUnit;
    m_bPreview = pRecord->preview;
}

BOOL WTextPage::SaveRecord(TextPageRecord* pRecord)
{
    OnApply();
    if (pRecord) {
        pRecord->set = m_result;
        pRecord->columns = m_resultColumns;
        pRecord->sizeUnit = m_nSizeUnit;
        pRecord->modeChoice = m_nModeChoice;
        pRecord->graphicText = m_bResultGraphicText;
        pRecord->preview = m_bPreview;
    }
    return m_bResultGraphicText;
}

void WTextPage::SetAttributes(const TextAttrSet* pSet, BOOL bGraphicText, const ColumnLayout* pColumns)
{
    if (pSet) {
        m_loaded = *pSet;
        m_edited = *pSet;
        if (!m_bForce) {
            m_edited.marks = 0;
            m_edited.marks2 &= ~(kTxtMarks2Effect | kTxtMarks2LineTable | kTxtMarks2Kerning);
        }
        m_result = m_edited;
    }
    m_bGraphicText = bGraphicText;
    m_bResultGraphicText = bGraphicText;
    if (!bGraphicText && pColumns) {
        m_columns = *pColumns;
        m_resultColumns = *pColumns;
    }
}

BOOL WTextPage::OnApply()
{
    m_result = m_edited;
    m_resultColumns = m_columns;
    m_bResultGraphicText = m_bGraphicText;
    if (m_hWnd)
        setModifiedApply(FALSE);
    return TRUE;
}

void WTextPage::setModifiedApply(BOOL bModified)
{
    SetModified(bModified);
    if (HWND hApply = ::GetDlgItem(m_hWnd, IDC_APPLY))
        ::EnableWindow(hApply, bModified);
}

BOOL WTextPage::OnInitDialog()
{
    WPropertyPage::OnInitDialog();
    if (!NbxSetup(m_hWnd, IDC_SIZE_BOX, kTextBoxStyle, 0, 0, IDC_SIZE_UNITS, nullptr))
        return FALSE;
    RECT rect = kFontComboUnits;
    ::MapDialogRect(m_hWnd, &rect);
    m_pFontCombo = std::make_unique<WTextFontCombo>(IDC_FONT);
    if (!m_pFontCombo->Create(this, rect)) {
        m_pFontCombo.reset();
        return FALSE;
    }
    m_pFontCombo->SendMessage(WM_SETFONT, static_cast<WPARAM>(SendMessage(WM_GETFONT)), FALSE);
    refresh();
    return TRUE;
}

void WTextPage::refresh()
{
    if (HWND hApply = ::GetDlgItem(m_hWnd, IDC_APPLY)) {
        ::ShowWindow(hApply, (m_dwOptions & OptionApply) ? SW_SHOW : SW_HIDE);
        if (m_bForce)
            setModifiedApply(TRUE);
        else
            ::EnableWindow(hApply, FALSE);
    }
    TextShowItems(m_hWnd, {IDC_CHARACTER}, (m_dwOptions & OptionCharacter) != 0);
    TextShowItems(m_hWnd, {IDC_PARAGRAPH}, (m_dwOptions & OptionParagraph) && !m_bGraphicText);
    TextShowItems(m_hWnd, {IDC_COLUMNS}, (m_dwOptions & OptionColumns) && !m_bGraphicText);
    TextShowItems(m_hWnd, {IDC_FORCE}, FALSE);
    if (m_pFontCombo) {
        m_pFontCombo->SelectFont(m_edited.font);
        m_pFontCombo->SetPreviewFlag(m_bPreview);
    }
    fillStyleCombo();
    if (m_nSizeUnit < 1 || m_nSizeUnit > 13)
        m_nSizeUnit = 4;
    NbxSetRange(m_hWnd, IDC_SIZE_BOX, kMinSize, kMaxSize, m_edited.size, kSizeUnits, m_nSizeUnit, 0, kSizeStep,
                kTextUnitWorld);
    HWND hMode = ::GetDlgItem(m_hWnd, IDC_MODE);
    if (m_bGraphicText) {
        ::EnableWindow(hMode, FALSE);
    } else {
        TextFillComboStrings(m_hWnd, IDC_MODE, IDS_MODE_FIRST, kModeCount);
        const LONG nChoice = m_nModeChoice >= 0 && m_nModeChoice < kModeCount ? m_nModeChoice : 1;
        ::SendMessage(hMode, CB_SETCURSEL, static_cast<WPARAM>(nChoice), 0);
    }
    repaintAlignment();
}

void WTextPage::fillStyleCombo()
{
    if (m_edited.font < 0)
        return;
    HWND hStyle = ::GetDlgItem(m_hWnd, IDC_STYLE);
    uint32_t dwOffered = 0;
    if (!FMGetFontFlags(m_edited.font, &dwOffered)) {
        ::SendMessage(hStyle, CB_RESETCONTENT, 0, 0);
        return;
    }
    dwOffered &= kTxtStyleFace;
    if (dwOffered && !(m_edited.styleWord & dwOffered)) {
        const DWORD dwLowest = dwOffered & (~dwOffered + 1);
        m_edited.styleWord = (m_edited.styleWord & ~kTxtStyleFace) | dwLowest;
    }
    ::SendMessage(hStyle, CB_RESETCONTENT, 0, 0);
    int nSelected = 0, nItems = 0;
    for (int bit = 0; bit < kFaceBits; ++bit) {
        if (!(dwOffered & (1u << bit)))
            continue;
        LPCSTR pszName = ResLoadString(IDS_STYLE_FIRST + static_cast<UINT>(bit));
        ::SendMessage(hStyle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszName ? pszName : ""));
        if (m_edited.styleWord & (1u << bit))
            nSelected = nItems;
        ++nItems;
    }
    ::SendMessage(hStyle, CB_SETCURSEL, static_cast<WPARAM>(nSelected), 0);
    TextEnableItems(m_hWnd, {IDC_STYLE, IDC_STYLE_LABEL}, nItems > 1);
}

void WTextPage::repaintAlignment()
{
    for (const AlignButton& button : kAlignButtons)
        if (HWND hButton = ::GetDlgItem(m_hWnd, button.nId))
            ::InvalidateRect(hButton, nullptr, FALSE);
}

void WTextPage::OnFontChange()
{
    if (!m_pFontCombo)
        return;
    m_edited.marks |= kTxtMarkFont;
    m_edited.font = m_pFontCombo->GetFont();
    const DWORD dwBefore = m_edited.styleWord & kTxtStyleFace;
    fillStyleCombo();
    if ((m_edited.styleWord & kTxtStyleFace) != dwBefore)
        m_edited.marks |= kTxtMarkFace;
    setModifiedApply(TRUE);
}

void WTextPage::OnStyleChange()
{
    const LRESULT nSel = ::SendDlgItemMessage(m_hWnd, IDC_STYLE, CB_GETCURSEL, 0, 0);
    uint32_t dwOffered = 0;
    if (nSel < 0 || !FMGetFontFlags(m_edited.font, &dwOffered))
        return;
    DWORD dwFace = kFallbackFace;
    int n = 0;
    for (int bit = 0; bit < kFaceBits; ++bit)
        if (dwOffered & (1u << bit)) {
            if (n == nSel) {
                dwFace = 1u << bit;
                break;
            }
            ++n;
        }
    m_edited.marks |= kTxtMarkFace;
    m_edited.styleWord = (m_edited.styleWord & ~kTxtStyleFace) | dwFace;
    setModifiedApply(TRUE);
}

void WTextPage::OnModeChange()
{
    const LRESULT nSel = ::SendDlgItemMessage(m_hWnd, IDC_MODE, CB_GETCURSEL, 0, 0);
    if (nSel >= 0 && nSel != m_nModeChoice) {
        m_nModeChoice = static_cast<LONG>(nSel);
        setModifiedApply(TRUE);
    }
}

void WTextPage::OnSizeUnitChange()
{
    WNumbox* pBox = NbxFromItem(m_hWnd, IDC_SIZE_BOX);
    if (!pBox)
        return;
    pBox->SetUnitFromCombo(IDC_SIZE_UNITS);
    if (pBox->GetUnit() != m_nSizeUnit) {
        m_nSizeUnit = static_cast<BYTE>(pBox->GetUnit());
        setModifiedApply(TRUE);
    }
    // The unit alone is no change of the size.
    const LONG nSize = TextTruncValue(pBox->GetValue(kTextUnitWorld));
    if (nSize != m_edited.size) {
        m_edited.size = nSize;
        setModifiedApply(TRUE);
    }
}

BOOL WTextPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_SIZE_BOX && (HIWORD(wParam) == NBXN_COMMIT || HIWORD(wParam) == NBXN_TYPED)) {
        const LONG nSize = TextTruncValue(NbxGetValue(m_hWnd, IDC_SIZE_BOX, kTextUnitWorld));
        if (nSize != m_edited.size) {
            m_edited.marks |= kTxtMarkSize;
            m_edited.size = nSize;
            setModifiedApply(TRUE);
        }
    }
    if (LOWORD(wParam) == IDC_FORCE && HIWORD(wParam) == BN_CLICKED)
        OnForce();
    return WPropertyPage::OnCommand(wParam, lParam);
}

LRESULT WTextPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_REFRESH_PAGE) {
        refresh();
        return 0;
    }
    // Type-ahead in the font list.
    if (message == WM_CHARTOITEM && m_pFontCombo && reinterpret_cast<HWND>(lParam) == m_pFontCombo->m_hWnd)
        return m_pFontCombo->FindByInitial(static_cast<char>(LOWORD(wParam)), HIWORD(wParam));
    return WPropertyPage::WindowProc(message, wParam, lParam);
}

void WTextPage::OnAlignment(UINT nId)
{
    for (const AlignButton& button : kAlignButtons)
        if (button.nId == static_cast<int>(nId)) {
            m_edited.alignment = static_cast<DWORD>(button.nAlignment);
            m_edited.marks |= kTxtMarkAlignment;
            repaintAlignment();
            setModifiedApply(TRUE);
        }
}

void WTextPage::OnForce()
{
    m_bForce = !m_bForce;
    if (HWND hButton = ::GetDlgItem(m_hWnd, IDC_FORCE))
        ::InvalidateRect(hButton, nullptr, FALSE);
}

void WTextPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDraw)
{
    if (!lpDraw)
        return;
    int nColumn = -1, nRow = 0;
    bool bPressed = false;
    for (const AlignButton& button : kAlignButtons)
        if (button.nId == nIDCtl) {
            nColumn = button.nColumn;
            nRow = button.nRow;
            bPressed = static_cast<LONG>(m_edited.alignment) == button.nAlignment;
        }
    if (nIDCtl == IDC_FORCE) {
        nColumn = m_bForce ? 6 : 7;
        nRow = kForceRow;
        bPressed = m_bForce != FALSE;
    }
    if (nColumn < 0) {
        // The font list draws its own items.
        WPropertyPage::OnDrawItem(nIDCtl, lpDraw);
        return;
    }
    const BtnCache cache = BtnCacheCreate(ResGetResourceInstance());
    if (!cache)
        return;
    UINT nState = kButtonState;
    if (lpDraw->itemState & ODS_DISABLED)
        nState |= BTN_DISABLED;
    if (bPressed)
        nState |= BTN_CHECKED;
    BtnDrawBitmapButton(cache, lpDraw->hDC, &lpDraw->rcItem, IDB_BUTTONS, nColumn * kTile, nRow * kTile, kTile, kTile,
                        nState);
    BtnCacheDestroy(cache);
}

void WTextPage::OnCharacter()
{
    TextAttrSet working = m_loaded;
    OverlayEdits(working, m_edited);
    const LONG nFont = m_edited.font;
    const LONG nSize = m_edited.size;
    BYTE nUnit = m_nSizeUnit;
    // The sheet disables the groups that are mixed over the text, so that they stay as they are,
    // and leaves the scale value out, as every caller of the sheet does.
    if (!TxtRunCharacterSheet(&working, &nUnit, FALSE, nullptr, m_hWnd, FALSE, TRUE, TRUE))
        return;
    if ((working.marks & kTxtMarksCharacter) || (working.marks2 & kTxtMarks2Kerning)) {
        MergeResult(m_edited, working);
        setModifiedApply(TRUE);
    }
    if (m_edited.font != nFont && m_pFontCombo) {
        m_pFontCombo->SelectFont(m_edited.font);
        setModifiedApply(TRUE);
    }
    fillStyleCombo();
    if (m_edited.size != nSize) {
        NbxSetValue(m_hWnd, IDC_SIZE_BOX, m_edited.size, kTextUnitWorld);
        setModifiedApply(TRUE);
    }
    if (nUnit != m_nSizeUnit) {
        m_nSizeUnit = nUnit;
        if (WNumbox* pBox = NbxFromItem(m_hWnd, IDC_SIZE_BOX))
            pBox->ApplyUnit(m_nSizeUnit);
        setModifiedApply(TRUE);
    }
    repaintAlignment();
}

void WTextPage::OnParagraph()
{
    TextAttrSet working = m_loaded;
    OverlayEdits(working, m_edited);
    if (!ParaRunSheet(&working, m_bGraphicText, m_nSizeUnit, TRUE, m_hWnd))
        return;
    if ((working.marks & kTxtMarksParagraph) || (working.marks2 & kTxtMarks2Paragraph)) {
        MergeResult(m_edited, working);
        repaintAlignment();
        setModifiedApply(TRUE);
    }
}

void WTextPage::OnColumns()
{
    ColumnLayout working = m_columns;
    if (ColumnRunDialog(&working, m_hWnd, nullptr, m_bColumnsCountOnly) &&
        std::memcmp(&working, &m_columns, sizeof working) != 0) {
        m_columns = working;
        setModifiedApply(TRUE);
    }
}

void WTextPage::OverlayEdits(TextAttrSet& target, const TextAttrSet& edited)
{
    target.marks &= ~(kTxtMarkFill | kTxtMarkOutline);
    for (int mark = 2; mark < 32; ++mark) {
        const DWORD bit = 1u << mark;
        if (edited.marks & bit) {
            target.marks |= bit;
            TextCopyMarkedGroup(target, edited, bit);
        }
    }
    // The second word's groups go with their own marks; its option bits 3 to 5 carry over, and
    // anything above them leaves one flag, bit 6.
    for (DWORD bit : {kTxtMarks2Effect, kTxtMarks2LineTable, kTxtMarks2Kerning})
        if (edited.marks2 & bit) {
            TextCopyMarkedGroup2(target, edited, bit);
            target.marks2 |= bit;
        }
    target.marks2 |= edited.marks2 & kOptionMarks2;
    if (edited.marks2 & ~(kSecondWordMarks | kOptionMarks2))
        target.marks2 = (target.marks2 & (kSecondWordMarks | kOptionMarks2)) | kFurtherMarks2;
}

void WTextPage::MergeResult(TextAttrSet& edited, const TextAttrSet& returned)
{
    if (returned.marks & kTxtMarkFill) {
        edited.fill = returned.fill;
        edited.marks &= ~kTxtMarkFill;
    }
    if (returned.marks & kTxtMarkOutline) {
        edited.outline = returned.outline;
        edited.marks &= ~kTxtMarkOutline;
    }
    for (int mark = 2; mark < 32; ++mark) {
        const DWORD bit = 1u << mark;
        if (returned.marks & bit) {
            edited.marks |= bit;
            TextCopyMarkedGroup(edited, returned, bit);
        }
    }
    // The scale comes back marked too: unmarked, its owner would not apply it.
    for (DWORD bit : {kTxtMarks2Effect, kTxtMarks2LineTable, kTxtMarks2Kerning})
        if (returned.marks2 & bit) {
            edited.marks2 |= bit;
            TextCopyMarkedGroup2(edited, returned, bit);
        }
}

BOOL TxtRunTextPage(TextAttrSet* pSet, ColumnLayout* pColumns, BYTE* pSizeUnit, HWND hParent)
{
    if (!pSet || !pColumns)
        return FALSE;
    const HINSTANCE hPrevious = AfxGetResourceHandle();
    if (HINSTANCE hLibrary = ResGetResourceInstance())
        AfxSetResourceHandle(hLibrary);
    BOOL bChanged = FALSE;
    {
        const CString strCaption = ResLoadString(kSheetCaption);
        WPropertySheet sheet(strCaption, hParent ? CWnd::FromHandle(hParent) : nullptr, 0);
        sheet.SetButtonMask(WPropertySheet::BUTTON_OK | WPropertySheet::BUTTON_CANCEL);
        WTextPage page;
        page.SetAttributes(pSet, FALSE, pColumns);
        // A text box stores only how many columns it has: their widths follow its rectangle
        // and they have no gutters, so the column dialog offers the count alone.
        page.SetColumnsCountOnly(TRUE);
        const BYTE nUnit = pSizeUnit ? *pSizeUnit : 0;
        page.SetOptions(1, nUnit, TRUE);
        // The sheet's OK applies: the page shows no Apply of its own.
        page.SetOptionBits(page.GetOptionBits() & ~WTextPage::OptionApply);
        sheet.AddPage(&page);
        if (sheet.DoModal() == IDOK) {
            TextPageRecord record{};
            page.SaveRecord(&record);
            bChanged = record.set.marks != 0 || (record.set.marks2 & kSecondWordMarks) != 0 ||
                       std::memcmp(&record.columns, pColumns, sizeof record.columns) != 0;
            if (bChanged) {
                *pSet = record.set;
                *pColumns = record.columns;
            }
            if (pSizeUnit)
                *pSizeUnit = record.sizeUnit;
        }
    }
    AfxSetResourceHandle(hPrevious);
    return bChanged;
}
