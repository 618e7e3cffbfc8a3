// CColumnDialog: the column layout dialog and its run.
#include "textui/columndlg.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "textui/textui_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kWorldPerInch = 254000;
constexpr double kMaxTotal = 1000;   // inches
constexpr double kMaxGutter = 200;   // inches
constexpr double kStartWidth = 0.25; // a layout never set
constexpr double kNewGutter = 0.5;   // a gutter made by adding columns
constexpr double kTakeStep = 0.001;  // what a column gives at a time
constexpr double kGutterStep = 0.01;
constexpr double kBoxStep = 2540;    // 0.01 inch in world units
constexpr DWORD kWidthStyle = 49;
constexpr UnitType kLengthUnits[] = {1, 2, 3, 4, 12, 13, -1};
constexpr double kTiny = 1e-9;
constexpr int kPreviewLines = 51;

const int kWidthBoxes[] = {346, 347, 348};
const int kGutterBoxes[] = {351, 350, 349};
const int kRowLabels[] = {352, 353, 354};

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CColumnDialog, CTextDialog)
    ON_BN_CLICKED(IDC_EQUAL, OnEqual)
    ON_BN_CLICKED(IDC_KEEP_TOTAL, OnKeepTotal)
    ON_BN_CLICKED(IDC_FREE_TOTAL, OnFreeTotal)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
    ON_CBN_SELCHANGE(IDC_UNITS, OnUnitChange)
    ON_WM_VSCROLL()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()
// clang-format on

CColumnDialog::CColumnDialog(const ColumnLayout& layout, CWnd* pParent, UnitType nUnit)
    : CTextDialog(IDD, pParent), m_nUnit(nUnit >= 1 ? nUnit : 1)
{
    NbxRegisterClass();
    m_bEqual = layout.equal != 0;
    m_nCount = std::min<LONG>(layout.count, MaxColumns);
    if (m_nCount <= 0) {
        m_nCount = 1;
        m_width[0] = kStartWidth;
    } else {
        for (int i = 0; i < m_nCount; ++i) {
            m_width[i] = std::max<LONG>(layout.columns[i][0], 0) / kWorldPerInch;
            m_gutter[i] = i + 1 < m_nCount ? std::max<LONG>(layout.columns[i][1], 0) / kWorldPerInch : 0;
        }
    }
}

CColumnDialog::~CColumnDialog()
{
    NbxUnregisterClass();
}

ColumnLayout CColumnDialog::GetLayout() const
{
    ColumnLayout layout{};
    layout.count = m_nCount;
    layout.equal = m_bEqual ? 1 : 0;
    for (int i = 0; i < m_nCount; ++i) {
        layout.columns[i][0] = TextTruncValue(m_width[i] * kWorldPerInch);
        layout.columns[i][1] = i + 1 < m_nCount ? TextTruncValue(m_gutter[i] * kWorldPerInch) : 0;
    }
    return layout;
}

double CColumnDialog::GetTotal() const
{
    double dTotal = 0;
    for (int i = 0; i < m_nCount; ++i)
        dTotal += m_width[i] + (i + 1 < m_nCount ? m_gutter[i] : 0);
    return dTotal;
}

void CColumnDialog::computeLimits()
{
    m_dLimit = m_bKeepTotal ? GetTotal() : kMaxTotal;
    m_dWidthTop = m_dLimit / m_nCount;
    m_dGutterTop = m_nCount > 1 ? m_dLimit / (m_nCount - 1) : 0;
}

void CColumnDialog::setAll(double dWidth, double dGutter)
{
    for (int i = 0; i < MaxColumns; ++i) {
        m_width[i] = i < m_nCount ? dWidth : 0;
        m_gutter[i] = i + 1 < m_nCount ? dGutter : 0;
    }
}

// Column 1's gutter takes up what rounding left over, so the total stays as it was.
void CColumnDialog::makeTotal(double dTotal)
{
    if (m_nCount > 1)
        m_gutter[0] = std::max(0.0, m_gutter[0] + dTotal - GetTotal());
}

double CColumnDialog::takeFrom(double dAmount, std::initializer_list<std::pair<double*, int>> ranges)
{
    for (const auto& range : ranges) {
        double* items = range.first;
        const int nItems = range.second;
        while (dAmount > kTiny) {
            bool bTook = false;
            for (int i = 0; i < nItems && dAmount > kTiny; ++i) {
                if (items[i] <= kTiny)
                    continue;
                const double d = std::min({kTakeStep, dAmount, items[i]});
                items[i] -= d;
                dAmount -= d;
                bTook = true;
            }
            if (!bTook)
                break;
        }
    }
    return std::max(dAmount, 0.0);
}

void CColumnDialog::ChangeWidth(int c, double W)
{
    if (c < 0 || c >= m_nCount)
        return;
    const int n = m_nCount;
    m_bChanged = TRUE;
    if (m_bEqual) {
        double G = m_gutter[0];
        if (W < 0) {
            W = 0;
            G = m_bKeepTotal ? m_dGutterTop : m_gutter[0];
        } else if (W > m_dWidthTop) {
            W = m_dWidthTop;
            G = 0;
        } else if (!m_bKeepTotal) {
            // The total of n columns and n - 1 gutters stays within the limit.
            W = std::min(W, (kMaxTotal - (n - 1) * G) / n);
        } else if (n == 1) {
            W = m_dLimit;
            G = 0;
        } else {
            G = (m_dLimit - n * W) / (n - 1);
        }
        setAll(W, G);
        return;
    }
    const double dOld = m_width[c];
    const double dTotal = GetTotal();
    if (!m_bKeepTotal) {
        W = std::clamp(W, 0.0, kMaxTotal);
        W = std::min(W, kMaxTotal - dTotal + dOld);
        m_width[c] = W;
        return;
    }
    W = std::max(W, 0.0);
    if (n == 1) {
        m_width[0] = dOld;
        return;
    }
    if (W < dOld) {
        const double f = dOld - W;
        if (c + 1 < n) {
            for (int i = c + 1; i < n; ++i)
                m_width[i] += f / (n - 1 - c);
        } else {
            for (int i = 0; i + 1 < n; ++i)
                m_gutter[i] += f / (n - 1);
        }
    } else if (W > dOld) {
        const double f = W - dOld;
        const double dLeft = takeFrom(f, {{m_width + c + 1, n - 1 - c}, {m_gutter, n - 1}, {m_width, c}});
        W -= dLeft;
    }
    m_width[c] = W;
    makeTotal(dTotal);
}

void CColumnDialog::ChangeGutter(int c, double G)
{
    const int n = m_nCount;
    if (c < 0 || c + 1 >= n)
        return;
    m_bChanged = TRUE;
    if (m_bEqual) {
        double W = 0;
        if (G > m_dGutterTop) {
            G = m_dGutterTop;
            W = 0;
        } else if (m_bKeepTotal) {
            W = (m_dLimit + (1 - n) * G) / n;
        } else {
            W = m_width[0];
            G = std::min(G, (kMaxTotal - n * W) / (n - 1));
        }
        setAll(std::max(W, 0.0), std::max(G, 0.0));
        return;
    }
    G = std::clamp(G, 0.0, kMaxGutter);
    const double dOld = m_gutter[c];
    const double dTotal = GetTotal();
    if (!m_bKeepTotal) {
        m_gutter[c] = std::min(G, kMaxTotal - dTotal + dOld);
        return;
    }
    if (G < dOld) {
        const double f = dOld - G;
        for (int i = c + 1; i < n; ++i)
            m_width[i] += f / (n - 1 - c);
    } else if (G > dOld) {
        const double f = G - dOld;
        const double dLeft = takeFrom(f, {{m_width + c + 1, n - 1 - c}, {m_width, c + 1}, {m_gutter, c},
                                          {m_gutter + c + 1, n - 2 - c}});
        G -= dLeft;
    }
    m_gutter[c] = G;
    makeTotal(dTotal);
}

void CColumnDialog::ChangeCount(int nNew)
{
    nNew = std::clamp(nNew, 1, static_cast<int>(MaxColumns));
    const int nOld = m_nCount;
    if (nNew == nOld)
        return;
    m_bChanged = TRUE;
    const double dTotal = GetTotal();
    if (m_bEqual) {
        double W = m_width[nOld - 1];
        if (m_bKeepTotal) {
            if (nOld == 1) {
                while (nNew > 1 && (m_dLimit - (nNew - 1) * kNewGutter) / nNew < 0)
                    --nNew;
                W = (m_dLimit - (nNew - 1) * kNewGutter) / nNew;
            } else {
                double G = m_gutter[0];
                const auto widthFor = [&](int n) { return (m_dLimit + (1 - n) * G) / n; };
                W = widthFor(nNew);
                while (W < 0 && G > kTiny) {
                    G = std::max(G - kTakeStep, 0.0);
                    W = widthFor(nNew);
                }
                while (W < 0 && nNew > nOld) {
                    --nNew;
                    W = widthFor(nNew);
                }
                if (W < 0) {
                    nNew = nOld;
                    W = m_width[0];
                }
                m_gutter[0] = G;
            }
        } else if (nOld == 1) {
            m_gutter[0] = kNewGutter;
        }
        // The new count's limits with the total as it was, then W as a width change.
        const double G = m_gutter[0];
        m_nCount = nNew;
        m_dLimit = m_bKeepTotal ? dTotal : kMaxTotal;
        m_dWidthTop = m_dLimit / m_nCount;
        m_dGutterTop = m_nCount > 1 ? m_dLimit / (m_nCount - 1) : 0;
        setAll(m_width[0], G);
        ChangeWidth(0, W);
        return;
    }
    if (m_bKeepTotal) {
        while (m_nCount < nNew) {
            const int n = m_nCount;
            if (n == 1) {
                m_gutter[0] = m_width[0] > kNewGutter ? kNewGutter : 0;
                m_width[0] = m_width[1] = (m_width[0] - m_gutter[0]) / 2;
            } else {
                const double dLast = m_width[n - 1];
                const double dInner = m_gutter[n - 2];
                const double dScale = dTotal / (dTotal + dLast + dInner);
                for (int i = 0; i < n; ++i) {
                    m_width[i] *= dScale;
                    m_gutter[i] *= dScale;
                }
                m_width[n] = m_width[n - 1];
                m_gutter[n - 1] = m_gutter[n - 2];
            }
            m_nCount = n + 1;
            m_gutter[m_nCount - 1] = 0;
        }
        while (m_nCount > nNew) {
            const int n = m_nCount;
            if (nNew == 1 && n == 2) {
                m_width[0] = GetTotal();
            } else {
                const double dRemoved = m_width[n - 1] + m_gutter[n - 2];
                const double dScale = dTotal / (dTotal - dRemoved);
                for (int i = 0; i + 1 < n; ++i) {
                    m_width[i] *= dScale;
                    m_gutter[i] *= dScale;
                }
            }
            m_width[n - 1] = 0;
            m_gutter[n - 1] = 0;
            m_nCount = n - 1;
            m_gutter[m_nCount - 1] = 0;
        }
    } else if (nNew > nOld) {
        // Quarter-inch columns, each after a gutter that fits within the largest total.
        int nAdded = nNew - nOld;
        double d = kNewGutter;
        const auto fits = [&](int k, double gutter) { return dTotal + k * (kStartWidth + gutter) <= kMaxTotal + kTiny; };
        while (nAdded > 0 && !fits(nAdded, d)) {
            if (d > kTiny)
                d = std::max(d - kGutterStep, 0.0);
            else
                --nAdded;
        }
        for (int i = 0; i < nAdded; ++i) {
            m_gutter[nOld - 1 + i] = d;
            m_width[nOld + i] = kStartWidth;
        }
        m_nCount = nOld + nAdded;
        m_gutter[m_nCount - 1] = 0;
    } else {
        for (int i = nNew; i < nOld; ++i)
            m_width[i] = m_gutter[i] = 0;
        m_nCount = nNew;
        m_gutter[nNew - 1] = 0;
    }
}

void CColumnDialog::SetEqual(BOOL bEqual)
{
    m_bEqual = bEqual;
    m_bChanged = TRUE;
    if (m_bEqual) {
        computeLimits();
        if (m_nCount > 1)
            ChangeGutter(0, m_gutter[0]);
        else
            setAll(m_width[0], 0);
    }
}

void CColumnDialog::SetKeepTotal(BOOL bKeep)
{
    m_bKeepTotal = bKeep;
    m_bChanged = TRUE;
    computeLimits();
}

BOOL CColumnDialog::OnInitDialog()
{
    CTextDialog::OnInitDialog();
    if (!NbxSetup(m_hWnd, IDC_COUNT, kTextBoxStyle, 0, 0, 0, nullptr))
        return FALSE;
    NbxSetRange(m_hWnd, IDC_COUNT, 1, MaxColumns, m_nCount, nullptr, kTextUnitPlain, 0, 1, kTextUnitWorld);
    NbxSetPrecision(m_hWnd, IDC_COUNT, 0);
    for (int i = 0; i < ShownRows; ++i) {
        if (!NbxSetup(m_hWnd, kWidthBoxes[i], kWidthStyle, 0, 0, i == 0 ? IDC_UNITS : 0, nullptr) ||
            !NbxSetup(m_hWnd, kGutterBoxes[i], kTextBoxStyle, 0, 0, 0, nullptr))
            return FALSE;
        NbxSetRange(m_hWnd, kWidthBoxes[i], 0, kMaxTotal * kWorldPerInch, 0, kLengthUnits, m_nUnit, 0, kBoxStep,
                    kTextUnitWorld);
        NbxSetRange(m_hWnd, kGutterBoxes[i], 0, kMaxGutter * kWorldPerInch, 0, kLengthUnits, m_nUnit, 0, kBoxStep,
                    kTextUnitWorld);
        NbxSetPrecision(m_hWnd, kWidthBoxes[i], 3);
        NbxSetPrecision(m_hWnd, kGutterBoxes[i], 3);
    }
    m_bKeepTotal = TRUE;
    m_nFirstShown = 1;
    if (m_bCountOnly) {
        // Equal columns without gutters over the total, whatever the layout said.
        m_bEqual = TRUE;
        computeLimits();
        setAll(GetTotal() / m_nCount, 0);
        TextEnableItems(m_hWnd, {IDC_EQUAL, IDC_KEEP_TOTAL, IDC_FREE_TOTAL}, FALSE);
    }
    ::CheckDlgButton(m_hWnd, IDC_EQUAL, m_bEqual ? BST_CHECKED : BST_UNCHECKED);
    ::CheckRadioButton(m_hWnd, IDC_KEEP_TOTAL, IDC_FREE_TOTAL, IDC_KEEP_TOTAL);
    computeLimits();
    showRows();
    enableRows();
    return TRUE;
}

void CColumnDialog::showRows()
{
    const int nFirstMost = std::max(1, m_nCount - 2);
    m_nFirstShown = m_nCount < ShownRows ? 1 : std::clamp(m_nFirstShown, 1, nFirstMost);
    for (int row = 0; row < ShownRows; ++row) {
        const int c = m_nFirstShown - 1 + row;
        const bool bExists = c < m_nCount;
        char szNumber[16] = {};
        if (bExists)
            std::snprintf(szNumber, sizeof szNumber, "%d", c + 1);
        ::SetDlgItemText(m_hWnd, kRowLabels[row], szNumber);
        WNumbox* pWidth = NbxFromItem(m_hWnd, kWidthBoxes[row]);
        WNumbox* pGutter = NbxFromItem(m_hWnd, kGutterBoxes[row]);
        if (pWidth) {
            pWidth->SetValue(bExists ? m_width[c] * kWorldPerInch : 0, kTextUnitWorld);
            pWidth->SetValueShown(bExists);
        }
        // The last column's gutter is never shown.
        if (pGutter) {
            const bool bGutter = c + 1 < m_nCount;
            pGutter->SetValue(bGutter ? m_gutter[c] * kWorldPerInch : 0, kTextUnitWorld);
            pGutter->SetValueShown(bGutter);
        }
    }
    NbxSetValue(m_hWnd, IDC_COUNT, m_nCount, kTextUnitWorld);
    HWND hScroll = ::GetDlgItem(m_hWnd, IDC_SCROLL);
    ::SetScrollRange(hScroll, SB_CTL, 1, std::max(m_nCount, 2), FALSE);
    ::SetScrollPos(hScroll, SB_CTL, m_nFirstShown, TRUE);
    ::ShowWindow(hScroll, m_nCount > ShownRows ? SW_SHOW : SW_HIDE);
    char szTotal[32] = {};
    std::snprintf(szTotal, sizeof szTotal, "%.3f", UnitFromInternal(m_nUnit, 0.0, GetTotal() * kWorldPerInch));
    ::SetDlgItemText(m_hWnd, IDC_TOTAL, szTotal);
    ::SetDlgItemText(m_hWnd, IDC_UNIT_NAME, UnitGetName(m_nUnit, 1));
    ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_PREVIEW), nullptr, FALSE);
}

void CColumnDialog::enableRows()
{
    for (int row = 0; row < ShownRows; ++row) {
        const int c = m_nFirstShown - 1 + row;
        BOOL bWidth = FALSE, bGutter = FALSE;
        if (m_bCountOnly) {
            bWidth = bGutter = FALSE;
        } else if (m_bEqual) {
            bWidth = c == 0;
            bGutter = c == 0 && m_nCount >= 2;
        } else {
            bWidth = c < m_nCount;
            bGutter = c + 1 < m_nCount;
        }
        TextEnableItems(m_hWnd, {kRowLabels[row]}, c < m_nCount);
        TextEnableItems(m_hWnd, {kWidthBoxes[row]}, bWidth);
        TextEnableItems(m_hWnd, {kGutterBoxes[row]}, bGutter);
    }
}

BOOL CColumnDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == NBXN_COMMIT) {
        const int nId = LOWORD(wParam);
        bool bHandled = false;
        if (nId == IDC_COUNT) {
            int nCount = TextRoundValue(TextBoxChangedValue(m_hWnd, nId, kTextUnitWorld));
            nCount = std::min(nCount, static_cast<int>(MaxColumns));
            ChangeCount(nCount);
            bHandled = true;
        }
        for (int row = 0; row < ShownRows; ++row) {
            const int c = m_nFirstShown - 1 + row;
            if (nId == kWidthBoxes[row]) {
                ChangeWidth(c, TextBoxChangedValue(m_hWnd, nId, kTextUnitWorld) / kWorldPerInch);
                bHandled = true;
            } else if (nId == kGutterBoxes[row]) {
                ChangeGutter(c, TextBoxChangedValue(m_hWnd, nId, kTextUnitWorld) / kWorldPerInch);
                bHandled = true;
            }
        }
        if (bHandled) {
            computeLimits();
            showRows();
            enableRows();
        }
    }
    return CTextDialog::OnCommand(wParam, lParam);
}

void CColumnDialog::OnEqual()
{
    SetEqual(::IsDlgButtonChecked(m_hWnd, IDC_EQUAL) == BST_CHECKED);
    showRows();
    enableRows();
}

void CColumnDialog::OnKeepTotal()
{
    ::CheckRadioButton(m_hWnd, IDC_KEEP_TOTAL, IDC_FREE_TOTAL, IDC_KEEP_TOTAL);
    SetKeepTotal(TRUE);
}

void CColumnDialog::OnFreeTotal()
{
    ::CheckRadioButton(m_hWnd, IDC_KEEP_TOTAL, IDC_FREE_TOTAL, IDC_FREE_TOTAL);
    SetKeepTotal(FALSE);
}

void CColumnDialog::OnUnitChange()
{
    WNumbox* pFirst = NbxFromItem(m_hWnd, IDC_WIDTH1);
    if (!pFirst)
        return;
    pFirst->SetUnitFromCombo(IDC_UNITS);
    m_nUnit = pFirst->GetUnit();
    for (int row = 0; row < ShownRows; ++row)
        for (int nId : {kWidthBoxes[row], kGutterBoxes[row]})
            if (WNumbox* pBox = NbxFromItem(m_hWnd, nId))
                if (pBox != pFirst) {
                    const BOOL bShown = pBox->IsValueShown();
                    pBox->ApplyUnit(m_nUnit);
                    pBox->SetValueShown(bShown);
                }
    showRows();
}

void CColumnDialog::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* /*pScrollBar*/)
{
    int nFirst = m_nFirstShown;
    switch (nSBCode) {
    case SB_LINEUP: --nFirst; break;
    case SB_LINEDOWN: ++nFirst; break;
    case SB_PAGEUP: nFirst -= ShownRows; break;
    case SB_PAGEDOWN: nFirst += ShownRows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: nFirst = static_cast<int>(nPos); break;
    default: return;
    }
    m_nFirstShown = m_nCount <= ShownRows ? 1 : std::clamp(nFirst, 1, m_nCount - 2);
    showRows();
    enableRows();
}

void CColumnDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != IDC_PREVIEW || !lpDrawItemStruct || !(lpDrawItemStruct->itemAction & ODA_DRAWENTIRE))
        return;
    const RECT& rc = lpDrawItemStruct->rcItem;
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    // Drawn off-screen, then copied.
    HDC hMemory = ::CreateCompatibleDC(lpDrawItemStruct->hDC);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(lpDrawItemStruct->hDC, nWidth, nHeight);
    {
        DcSelect bitmap(hMemory, hBitmap);
        drawPreview(hMemory, RECT{0, 0, nWidth, nHeight});
        ::BitBlt(lpDrawItemStruct->hDC, rc.left, rc.top, nWidth, nHeight, hMemory, 0, 0, SRCCOPY);
    }
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemory);
}

void CColumnDialog::drawPreview(HDC hDC, const RECT& rect) const
{
    ::FillRect(hDC, &rect, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    RECT frame = rect;
    ::FrameRect(hDC, &frame, ::GetSysColorBrush(COLOR_BTNSHADOW));
    ::InflateRect(&frame, -1, -1);
    ::FrameRect(hDC, &frame, ::GetSysColorBrush(COLOR_WINDOWFRAME));
    const int nWidth = rect.right - rect.left;
    const int nHeight = rect.bottom - rect.top;
    RECT page{rect.left + nWidth * 15 / 100, rect.top + nHeight * 5 / 100, rect.right - nWidth * 15 / 100,
              rect.bottom - nHeight * 5 / 100};
    ::FillRect(hDC, &page, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::FrameRect(hDC, &page, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    const int nPageWidth = page.right - page.left;
    const int nTextLeft = page.left + nPageWidth / 10;
    const int nTextWidth = nPageWidth * 8 / 10;
    const double dTotal = GetTotal();
    if (dTotal <= kTiny || nTextWidth <= 0)
        return;
    // Column and gutter widths in pixels; what rounding lost goes one pixel each to the first
    // widths.
    int widths[MaxColumns] = {};
    int gutters[MaxColumns] = {};
    int nUsed = 0;
    for (int i = 0; i < m_nCount; ++i) {
        widths[i] = static_cast<int>(m_width[i] * nTextWidth / dTotal);
        gutters[i] = i + 1 < m_nCount ? static_cast<int>(m_gutter[i] * nTextWidth / dTotal) : 0;
        nUsed += widths[i] + gutters[i];
    }
    for (int i = 0; nUsed < nTextWidth && i < m_nCount; ++i, ++nUsed)
        ++widths[i];
    const int nPageHeight = page.bottom - page.top;
    for (int line = 0; line < kPreviewLines; ++line) {
        const int y = page.top + line * nPageHeight / 50;
        if (y >= page.bottom)
            break;
        int x = nTextLeft;
        for (int i = 0; i < m_nCount; ++i) {
            ::MoveToEx(hDC, x, y, nullptr);
            ::LineTo(hDC, x + widths[i], y);
            x += widths[i] + gutters[i];
        }
    }
}

BOOL ColumnRunDialog(ColumnLayout* pLayout, HWND hParent, UnitType* pUnit, BOOL bCountOnly)
{
    if (!pLayout)
        return FALSE;
    const HINSTANCE hPrevious = AfxGetResourceHandle();
    if (HINSTANCE hLibrary = ResGetResourceInstance())
        AfxSetResourceHandle(hLibrary);
    BOOL bOk = FALSE;
    {
        CColumnDialog dialog(*pLayout, hParent ? CWnd::FromHandle(hParent) : nullptr, pUnit ? *pUnit : 1);
        dialog.SetCountOnly(bCountOnly);
        if (dialog.DoModal() == IDOK) {
            if (dialog.IsChanged())
                *pLayout = dialog.GetLayout();
            if (pUnit)
                *pUnit = dialog.GetUnit();
            bOk = TRUE;
        }
    }
    AfxSetResourceHandle(hPrevious);
    return bOk;
}
