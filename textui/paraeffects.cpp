// CPageEffects: the effects page of the paragraph sheet.
#include "textui/paraeffects.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "fonts/fontmanager.h"
#include "foundation/scaleddc.h"
#include "platform/gdi/dcscope.h"
#include "platform/framework/msgmap.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"
#include "textui/parasheet.h"
#include "textui/textui_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr DWORD kEffectBoxStyle = 560;
constexpr UnitType kLengthUnits[] = {1, 2, 3, 4, 12, 13, -1};
// The style code of a bullet font: the normal style.
constexpr DWORD kNormalStyle = 64;
constexpr WORD kFirstBulletCode = 33;
constexpr int kCodeLength = 8;

struct EffectBox {
    int nId;
    double minimum;
    double maximum;
};
const EffectBox kEffectBoxes[] = {
    {CPageEffects::IDC_SIZE_BOX, 3, 10583333},
    {CPageEffects::IDC_INDENT_BOX, 0, 254000000},
    {CPageEffects::IDC_SHIFT_BOX, -254000000, 254000000},
};

const std::initializer_list<int> kBulletGroup = {CPageEffects::IDC_FONT,  CPageEffects::IDC_FONT_LABEL,
                                                 CPageEffects::IDC_BULLET_LABEL, CPageEffects::IDC_CODE,
                                                 CPageEffects::IDC_GRID, CPageEffects::IDC_GRID_SCROLL};
const std::initializer_list<int> kMeasureGroup = {
    CPageEffects::IDC_SIZE_BOX,       CPageEffects::IDC_UNITS,     CPageEffects::IDC_SIZE_LABEL,
    CPageEffects::IDC_SHIFT_BOX,      CPageEffects::IDC_SIZE_UNIT, CPageEffects::IDC_SHIFT_LABEL,
    CPageEffects::IDC_INDENT_BOX,     CPageEffects::IDC_INDENT_UNIT, CPageEffects::IDC_INDENT_LABEL};

int scrollMaximum(const ParaGridState& grid)
{
    return std::max<LONG>(grid.count / CPageEffects::kGridCells - CPageEffects::kGridCells + 1, 0);
}

} // namespace

IMPLEMENT_DYNCREATE(CPageEffects, WPropertyPage)

// clang-format off
BEGIN_MESSAGE_MAP(CPageEffects, WPropertyPage)
    ON_BN_CLICKED(IDC_BULLET, OnBullet)
    ON_BN_CLICKED(IDC_SECOND, OnSecond)
    ON_BN_CLICKED(IDC_NONE, OnNone)
    ON_CBN_SELCHANGE(IDC_UNITS, OnUnitChange)
    ON_CBN_SELCHANGE(IDC_FONT, OnFontChange)
    ON_EN_CHANGE(IDC_CODE, OnCodeChange)
END_MESSAGE_MAP()
// clang-format on

CPageEffects::CPageEffects() : WPropertyPage(IDD, 0) {}

CPageEffects::CPageEffects(CPSheetPara* pSheet) : WPropertyPage(IDD, 0), m_pSheet(pSheet) {}

void CPageEffects::takeGlyphRange(LONG font)
{
    ParaGlyphRange& range = m_pData->glyphRange;
    range.font = font;
    range.style = kNormalStyle;
    range.first = range.last = 32;
    range.doubleByte = range.verified = 0;
    const FontHandle hFont = FMOpenFont(nullptr, font, kNormalStyle, range.height, nullptr, 0, 0);
    if (!hFont)
        return;
    uint16_t first = 0, last = 0;
    int16_t defaultChar = 0;
    if (FMGetCharRange(hFont, &first, &last, &defaultChar)) {
        first = std::max<uint16_t>(first, kFirstBulletCode);
        while (first < last && !FMHasChar(hFont, first))
            ++first;
        while (last > first && !FMHasChar(hFont, last))
            --last;
        range.first = first;
        range.last = std::max(last, first);
    }
    FMFontInfo info{};
    if (FMGetFontInfo(font, &info)) {
        range.doubleByte = (info.flags & (kFMInfoSymbol | kFMInfoText)) == (kFMInfoSymbol | kFMInfoText);
        range.verified = (info.flags & kFMInfoVerified) != 0;
    }
    FMCloseFont(hFont);
    range.first = std::max<WORD>(range.first, kFirstBulletCode);
    range.last = std::max(range.last, range.first);
    m_pData->grid.count = range.last - range.first;
}

BOOL CPageEffects::OnInitDialog()
{
    WPropertyPage::OnInitDialog();
    if (!m_pSheet)
        return FALSE;
    m_pData = &m_pSheet->Data();
    m_bStarted = FALSE;
    m_pData->bGridClick = FALSE;
    m_pData->nEffectsUnit = 4;
    const TextAttrSet& input = m_pData->input;
    TextAttrSet& result = m_pData->result;
    for (const EffectBox& box : kEffectBoxes) {
        const int nCombo = box.nId == IDC_SIZE_BOX ? IDC_UNITS : 0;
        if (!NbxSetup(m_hWnd, box.nId, kEffectBoxStyle, 0, 0, nCombo, nullptr))
            return TRUE;
        NbxSetRange(m_hWnd, box.nId, box.minimum, box.maximum, 0, kLengthUnits, m_pData->nEffectsUnit, 0,
                    kWorldPerPoint, kTextUnitWorld);
    }

    // The fonts, symbol fonts among them; the bullet's font, else the first of the list.
    FMFillFontList(m_hWnd, IDC_FONT, 1, 1, 0);
    // The closed combo's field is as high as its items.
    const int nItemHeight = FMGetFontItemHeight(nullptr);
    for (WPARAM nItem : {static_cast<WPARAM>(-1), WPARAM{0}})
        ::SendDlgItemMessage(m_hWnd, IDC_FONT, CB_SETITEMHEIGHT, nItem, nItemHeight);
    m_bSymbolFonts = FMGetSymbolFontCount() > 0;
    const LONG nFont = input.bulletOn ? input.bulletFont.font : FMGetFirstListFont(m_hWnd, IDC_FONT, 1);
    FMSelectListFont(m_hWnd, IDC_FONT, 1, nFont);
    char szName[64] = {};
    if (FMGetListFontName(m_hWnd, IDC_FONT, 1, szName))
        ::SetDlgItemText(m_hWnd, IDC_FONT, szName);
    result.bulletFont.font = nFont;
    layOutGrid();
    m_pData->glyphRange.height = m_pData->grid.cellHeight;
    takeGlyphRange(nFont);
    m_pData->input.bulletFont.styleWord = kNormalStyle;
    result.bulletFont.styleWord = kNormalStyle;
    resetScrollBar();

    m_nEffect = input.bulletOn ? IDC_BULLET : input.effectBlock[kParaEffectOn] ? IDC_SECOND : IDC_NONE;
    result.bulletFont.size = input.bulletFont.size;
    result.bulletVertOffset = input.bulletVertOffset;
    result.bulletIndent = input.bulletIndent;
    for (int nWord : {kParaEffectSize, kParaEffectShift, kParaEffectIndent})
        result.effectBlock[nWord] = input.effectBlock[nWord];
    setLabels();
    showValues();

    const ParaGlyphRange& range = m_pData->glyphRange;
    if (input.bulletOn && input.bulletChar >= range.first && input.bulletChar <= range.last) {
        m_pData->grid.selected = input.bulletChar - range.first;
        m_pData->grid.firstShown =
            std::min<LONG>(m_pData->grid.selected / kGridCells * kGridCells, kGridCells * scrollMaximum(m_pData->grid));
        resetScrollBar();
        ::SetDlgItemInt(m_hWnd, IDC_CODE, input.bulletChar, FALSE);
    } else {
        m_pData->grid.selected = 0;
        ::SetDlgItemInt(m_hWnd, IDC_CODE, range.first, FALSE);
        m_pData->input.bulletChar = range.first;
        result.bulletChar = range.first;
    }
    ::SendDlgItemMessage(m_hWnd, IDC_CODE, EM_LIMITTEXT, kCodeLength, 0);
    ::CheckRadioButton(m_hWnd, IDC_BULLET, IDC_NONE, m_nEffect);
    enableControls();
    m_bStarted = TRUE;
    return TRUE;
}

void CPageEffects::layOutGrid()
{
    HWND hGrid = ::GetDlgItem(m_hWnd, IDC_GRID);
    HWND hScroll = ::GetDlgItem(m_hWnd, IDC_GRID_SCROLL);
    if (!hGrid)
        return;
    RECT rect;
    ::GetWindowRect(hGrid, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    // Each cell and its 1-pixel rule, as large as fits the template's rectangle.
    const LONG nSide = std::min(rect.right - rect.left, rect.bottom - rect.top);
    const LONG nCell = std::max<LONG>(nSide / kGridCells - 1, 1);
    const LONG nGrid = kGridCells * (nCell + 1) + 1;
    ParaGridState& grid = m_pData->grid;
    grid.rows = grid.columns = kGridCells;
    grid.cellWidth = grid.cellHeight = nCell;
    grid.firstShown = 0;
    grid.selected = 0;
    ::MoveWindow(hGrid, rect.left, rect.top, nGrid, nGrid, FALSE);
    if (hScroll) {
        RECT bar;
        ::GetWindowRect(hScroll, &bar);
        ::MoveWindow(hScroll, rect.left + nGrid, rect.top, bar.right - bar.left, nGrid, FALSE);
    }
}

void CPageEffects::resetScrollBar()
{
    HWND hScroll = ::GetDlgItem(m_hWnd, IDC_GRID_SCROLL);
    if (!hScroll)
        return;
    ::SetScrollRange(hScroll, SB_CTL, 0, scrollMaximum(m_pData->grid), FALSE);
    ::SetScrollPos(hScroll, SB_CTL, m_pData->grid.firstShown / kGridCells, TRUE);
}

void CPageEffects::setLabels()
{
    const bool bSecond = m_nEffect == IDC_SECOND;
    ::SetDlgItemText(m_hWnd, IDC_SIZE_LABEL, ResLoadString(bSecond ? IDS_SECOND_SIZE : IDS_BULLET_SIZE));
    ::SetDlgItemText(m_hWnd, IDC_INDENT_LABEL, ResLoadString(bSecond ? IDS_SECOND_INDENT : IDS_BULLET_INDENT));
    ::SetDlgItemText(m_hWnd, IDC_SHIFT_LABEL, ResLoadString(IDS_SHIFT));
}

void CPageEffects::showValues()
{
    const TextAttrSet& input = m_pData->input;
    const TextAttrSet& result = m_pData->result;
    LONG values[3] = {0, 0, 0};
    bool bShown = false;
    if (m_nEffect == IDC_BULLET && ((input.marks | result.marks) & kTxtMarkBullet)) {
        values[0] = result.bulletFont.size;
        values[1] = result.bulletIndent;
        values[2] = result.bulletVertOffset;
        bShown = true;
    } else if (m_nEffect == IDC_SECOND && ((input.marks2 | result.marks2) & kTxtMarks2Effect)) {
        values[0] = result.effectBlock[kParaEffectSize];
        values[1] = result.effectBlock[kParaEffectIndent];
        values[2] = result.effectBlock[kParaEffectShift];
        bShown = true;
    }
    for (size_t i = 0; i < 3; ++i)
        if (WNumbox* pBox = NbxFromItem(m_hWnd, kEffectBoxes[i].nId)) {
            pBox->SetValue(values[i], kTextUnitWorld);
            pBox->SetValueShown(bShown);
        }
    LPCSTR pszUnit = m_nEffect == IDC_NONE ? "" : " ";
    if (bShown) {
        pszUnit = UnitGetName(m_pData->nEffectsUnit, 1);
        if (WNumbox* pSize = NbxFromItem(m_hWnd, IDC_SIZE_BOX))
            pSize->ApplyUnit(m_pData->nEffectsUnit);
    } else {
        ::SendDlgItemMessage(m_hWnd, IDC_UNITS, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    for (int nId : {IDC_SIZE_UNIT, IDC_INDENT_UNIT})
        ::SetDlgItemText(m_hWnd, nId, pszUnit ? pszUnit : " ");
}

void CPageEffects::enableControls()
{
    if (!m_bSymbolFonts) {
        ::MessageBox(m_hWnd, ResLoadString(IDS_NO_SYMBOL_FONT), ResLoadString(IDS_WARNING_CAPTION), MB_ICONWARNING);
        TextEnableItems(m_hWnd, kBulletGroup, FALSE);
        TextEnableItems(m_hWnd, kMeasureGroup, FALSE);
        for (int nId : {IDC_BULLET, IDC_SECOND, IDC_NONE})
            ::EnableWindow(::GetDlgItem(m_hWnd, nId), FALSE);
        return;
    }
    const TextAttrSet& input = m_pData->input;
    const BOOL bLock = m_pData->bLock;
    const bool bBulletOpen = !bLock || (input.marks & kTxtMarkBullet);
    const bool bSecondOpen = !bLock || (input.marks2 & kTxtMarks2Effect);
    TextEnableItems(m_hWnd, kBulletGroup, m_nEffect == IDC_BULLET && bBulletOpen);
    TextEnableItems(m_hWnd, kMeasureGroup,
                    (m_nEffect == IDC_BULLET && bBulletOpen) || (m_nEffect == IDC_SECOND && bSecondOpen));
}

void CPageEffects::OnBullet()
{
    m_nEffect = IDC_BULLET;
    m_pData->result.bulletOn = 1;
    m_pData->result.marks |= kTxtMarkBullet;
    ::CheckRadioButton(m_hWnd, IDC_BULLET, IDC_NONE, m_nEffect);
    showValues();
    setLabels();
    enableControls();
}

void CPageEffects::OnSecond()
{
    m_nEffect = IDC_SECOND;
    m_pData->result.effectBlock[kParaEffectOn] = 1;
    m_pData->result.marks2 |= kTxtMarks2Effect;
    ::CheckRadioButton(m_hWnd, IDC_BULLET, IDC_NONE, m_nEffect);
    showValues();
    setLabels();
    enableControls();
}

void CPageEffects::OnNone()
{
    m_nEffect = IDC_NONE;
    TextAttrSet& result = m_pData->result;
    result.bulletOn = 0;
    result.marks |= kTxtMarkBullet;
    result.effectBlock[kParaEffectOn] = 0;
    result.marks2 |= kTxtMarks2Effect;
    ::CheckRadioButton(m_hWnd, IDC_BULLET, IDC_NONE, m_nEffect);
    showValues();
    setLabels();
    enableControls();
}

void CPageEffects::storeValue(int nId, LONG nValue)
{
    TextAttrSet& result = m_pData->result;
    if (m_nEffect == IDC_BULLET) {
        if (nId == IDC_SIZE_BOX) {
            result.bulletFont.size = nValue;
            result.marks |= kTxtMarkBullet;
        } else if (nId == IDC_SHIFT_BOX) {
            result.bulletVertOffset = nValue;
            result.marks |= kTxtMarkBullet;
        } else if (nId == IDC_INDENT_BOX) {
            result.bulletIndent = nValue;
            result.marks |= kTxtMarkBulletIndent;
        }
    } else if (m_nEffect == IDC_SECOND) {
        const int nWord = nId == IDC_SIZE_BOX ? kParaEffectSize : nId == IDC_SHIFT_BOX ? kParaEffectShift : kParaEffectIndent;
        result.effectBlock[nWord] = nValue;
        result.marks2 |= kTxtMarks2Effect;
    }
}

BOOL CPageEffects::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_pData && HIWORD(wParam) == NBXN_COMMIT)
        for (const EffectBox& box : kEffectBoxes)
            if (box.nId == LOWORD(wParam))
                storeValue(box.nId, TextTruncValue(TextBoxChangedValue(m_hWnd, box.nId, kTextUnitWorld)));
    return WPropertyPage::OnCommand(wParam, lParam);
}

void CPageEffects::OnUnitChange()
{
    WNumbox* pSize = NbxFromItem(m_hWnd, IDC_SIZE_BOX);
    if (!pSize)
        return;
    pSize->SetUnitFromCombo(IDC_UNITS);
    m_pData->nEffectsUnit = pSize->GetUnit();
    for (int nId : {IDC_SHIFT_BOX, IDC_INDENT_BOX})
        if (WNumbox* pBox = NbxFromItem(m_hWnd, nId)) {
            const double dValue = TextTruncValue(pBox->GetValue(kTextUnitWorld));
            pBox->ApplyUnit(m_pData->nEffectsUnit);
            pBox->SetValue(dValue, kTextUnitWorld);
        }
    for (const EffectBox& box : kEffectBoxes)
        if (WNumbox* pBox = NbxFromItem(m_hWnd, box.nId); pBox && !pBox->IsValueShown())
            pBox->SetValueShown(TRUE);
    for (int nId : {IDC_SIZE_UNIT, IDC_INDENT_UNIT})
        ::SetDlgItemText(m_hWnd, nId, UnitGetName(m_pData->nEffectsUnit, 1));
}

void CPageEffects::OnFontChange()
{
    TextAttrSet& result = m_pData->result;
    const LONG nFont = FMGetListFont(m_hWnd, IDC_FONT, 1);
    if (nFont >= 0 && nFont != result.bulletFont.font) {
        takeGlyphRange(nFont);
        result.bulletFont.font = nFont;
        result.bulletFont.styleWord = kNormalStyle;
        result.bulletChar = m_pData->glyphRange.first;
        m_pData->grid.firstShown = 0;
        m_pData->grid.selected = 0;
        m_pData->bGridClick = TRUE;
        ::SetDlgItemInt(m_hWnd, IDC_CODE, m_pData->glyphRange.first, FALSE);
        m_pData->bGridClick = FALSE;
        resetScrollBar();
        ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_GRID), nullptr, FALSE);
    }
    result.marks |= kTxtMarkBullet;
}

void CPageEffects::OnCodeChange()
{
    if (!m_pData || !m_bStarted)
        return;
    TextAttrSet& result = m_pData->result;
    result.marks |= kTxtMarkBullet;
    char szText[kCodeLength + 1] = {};
    ::GetDlgItemText(m_hWnd, IDC_CODE, szText, sizeof szText);
    char* pEnd = nullptr;
    const long nCode = std::strtol(szText, &pEnd, 10);
    const ParaGlyphRange& range = m_pData->glyphRange;
    if (pEnd == szText || *pEnd != '\0' || nCode < range.first || nCode > range.last)
        return;
    result.bulletChar = static_cast<WORD>(nCode);
    if (m_pData->bGridClick)
        return;
    const LONG nIndex = nCode - range.first;
    ParaGridState& grid = m_pData->grid;
    if (nIndex >= grid.firstShown && nIndex < grid.firstShown + kGridCells * kGridCells) {
        moveSelection(nIndex);
        return;
    }
    grid.firstShown = std::min<LONG>(nIndex / kGridCells * kGridCells, kGridCells * scrollMaximum(grid));
    grid.selected = nIndex;
    resetScrollBar();
    ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_GRID), nullptr, FALSE);
}

RECT CPageEffects::cellRect(int nIndex) const
{
    const ParaGridState& grid = m_pData->grid;
    const int nCell = nIndex - grid.firstShown;
    const int nStep = grid.cellWidth + 1;
    const int x = 1 + (nCell % kGridCells) * nStep, y = 1 + (nCell / kGridCells) * nStep;
    return RECT{x, y, x + grid.cellWidth, y + grid.cellHeight};
}

void CPageEffects::invertSelection(HDC hDC)
{
    const ParaGridState& grid = m_pData->grid;
    if (grid.selected < grid.firstShown || grid.selected >= grid.firstShown + kGridCells * kGridCells)
        return;
    RECT frame = cellRect(grid.selected);
    ::InflateRect(&frame, -2, -2);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    if (w < 4 || h < 4)
        return;
    ::PatBlt(hDC, frame.left, frame.top, w, 2, DSTINVERT);
    ::PatBlt(hDC, frame.left, frame.bottom - 2, w, 2, DSTINVERT);
    ::PatBlt(hDC, frame.left, frame.top + 2, 2, h - 4, DSTINVERT);
    ::PatBlt(hDC, frame.right - 2, frame.top + 2, 2, h - 4, DSTINVERT);
}

void CPageEffects::drawGrid(HDC hDC)
{
    const ParaGridState& grid = m_pData->grid;
    const ParaGlyphRange& range = m_pData->glyphRange;
    RECT client;
    ::GetClientRect(::GetDlgItem(m_hWnd, IDC_GRID), &client);
    ::FillRect(hDC, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ScaledDC* pSdc = SdcAttachDC(hDC);
    const int nHeight = grid.cellHeight * 4 / 5;
    const FontHandle hFont = pSdc ? FMOpenFont(pSdc, range.font, kNormalStyle, nHeight, nullptr, 0, 0) : 0;
    ::SetTextColor(hDC, RGB(0, 0, 0));
    ::SetBkMode(hDC, TRANSPARENT);
    for (int i = 0; i < kGridCells * kGridCells; ++i) {
        const RECT cell = cellRect(grid.firstShown + i);
        RECT outline = cell;
        ::InflateRect(&outline, 1, 1);
        ::FrameRect(hDC, &outline, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        const LONG nCode = range.first + grid.firstShown + i;
        if (!hFont || nCode > range.last)
            continue;
        uint16_t code = static_cast<uint16_t>(nCode);
        int32_t width = 0;
        FMGetCharWidths(hFont, &code, 1, &width);
        POINT at{cell.left + (grid.cellWidth - width) / 2, cell.bottom - grid.cellHeight / 5};
        DcSelect brush(hDC, ::GetStockObject(BLACK_BRUSH));
        FMDrawChars(hFont, 1, &code, &at);
    }
    if (hFont)
        FMCloseFont(hFont);
    if (pSdc)
        SdcDetachDC(pSdc);
    invertSelection(hDC);
}

void CPageEffects::moveSelection(int nIndex)
{
    HWND hGrid = ::GetDlgItem(m_hWnd, IDC_GRID);
    HDC hDC = ::GetDC(hGrid);
    invertSelection(hDC);
    m_pData->grid.selected = nIndex;
    invertSelection(hDC);
    ::ReleaseDC(hGrid, hDC);
}

void CPageEffects::scrollRows(int nRows)
{
    ParaGridState& grid = m_pData->grid;
    const int nRow = std::clamp(grid.firstShown / kGridCells + nRows, 0, scrollMaximum(grid));
    if (nRow * kGridCells == grid.firstShown)
        return;
    grid.firstShown = nRow * kGridCells;
    ::SetScrollPos(::GetDlgItem(m_hWnd, IDC_GRID_SCROLL), SB_CTL, nRow, TRUE);
    ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_GRID), nullptr, FALSE);
}

void CPageEffects::onGridClick(POINT point)
{
    HWND hGrid = ::GetDlgItem(m_hWnd, IDC_GRID);
    if (m_nEffect != IDC_BULLET || !hGrid || !::IsWindowEnabled(hGrid))
        return;
    ::MapWindowPoints(m_hWnd, hGrid, &point, 1);
    RECT client;
    ::GetClientRect(hGrid, &client);
    if (!::PtInRect(&client, point))
        return;
    const ParaGridState& grid = m_pData->grid;
    const int nStep = grid.cellWidth + 1;
    const int nColumn = std::min<int>(point.x / nStep, kGridCells - 1);
    const int nRow = std::min<int>(point.y / nStep, kGridCells - 1);
    const int nIndex = nRow * kGridCells + nColumn + grid.firstShown;
    if (nIndex > grid.count)
        return;
    m_pData->bGridClick = TRUE;
    ::SetDlgItemInt(m_hWnd, IDC_CODE, static_cast<UINT>(m_pData->glyphRange.first + nIndex), FALSE);
    m_pData->bGridClick = FALSE;
    moveSelection(nIndex);
}

LRESULT CPageEffects::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (wParam == IDC_FONT && TextFontItemMessage(message, lParam, &result))
        return result;
    switch (message) {
    case WM_DRAWITEM:
        if (wParam == IDC_GRID && m_pData) {
            drawGrid(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hDC);
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        if (m_pData)
            onGridClick(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    case WM_VSCROLL:
        if (m_pData && reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, IDC_GRID_SCROLL)) {
            switch (LOWORD(wParam)) {
            case SB_LINEUP: scrollRows(-1); break;
            case SB_LINEDOWN: scrollRows(1); break;
            case SB_PAGEUP: scrollRows(-kGridCells); break;
            case SB_PAGEDOWN: scrollRows(kGridCells); break;
            case SB_THUMBPOSITION:
            case SB_THUMBTRACK: scrollRows(static_cast<int>(HIWORD(wParam)) - m_pData->grid.firstShown / kGridCells); break;
            default: break;
            }
            return 0;
        }
        break;
    default:
        break;
    }
    return WPropertyPage::WindowProc(message, wParam, lParam);
}
