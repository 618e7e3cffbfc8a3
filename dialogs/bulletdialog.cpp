#include "dialogs/bulletdialog.h"

#include "controls/fontbox.h"
#include "controls/nbx.h"
#include "fonts/fontmanager.h"
#include "objects/textattributes.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "views/textcommands.h"

#include <algorithm>
#include <cmath>

namespace {

// The number box shows plain numbers: no unit, no conversion.
constexpr UnitType kPlainNumbers = 16;
constexpr DWORD kSizeBoxStyle = 0x10010031;
constexpr double kSizeMinimum = 1;
constexpr double kSizeMaximum = 4096;

// The combo box procedure the font list's procedure passes on to.
struct BulletDialogState {
    WNDPROC previousComboProc = nullptr;
};

BulletDialogState& bulletState()
{
    static BulletDialogState state;
    return state;
}

LRESULT CALLBACK fontComboProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return FMFontListProc(hWnd, msg, wParam, lParam, CBulletDialog::IDC_BULLET_FONT, bulletState().previousComboProc);
}

int rowOf(int nCell)
{
    return nCell / CBulletSymbolGrid::kColumns;
}

int columnOf(int nCell)
{
    return nCell % CBulletSymbolGrid::kColumns;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The symbol grid

BEGIN_MESSAGE_MAP(CBulletSymbolGrid, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBulletSymbolGrid::CBulletSymbolGrid()
{
    m_font.lfHeight = 13;
    m_font.lfCharSet = SYMBOL_CHARSET;
    CString strFace;
    AfxLoadString(IDS_DEFAULT_FACE, strFace);
    lstrcpyn(m_font.lfFaceName, strFace, LF_FACESIZE);
}

CBulletSymbolGrid::~CBulletSymbolGrid()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CBulletSymbolGrid::Create(const RECT& rect, CWnd* pParent, UINT nId)
{
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::Create(lpszClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParent, nId))
        return FALSE;
    DcWindow window(m_hWnd);
    m_hbmBackground = ::CreateCompatibleBitmap(window.dc(), kBackground, kBackground);
    m_hdcBackground = ::CreateCompatibleDC(window.dc());
    if (!m_hbmBackground || !m_hdcBackground)
        return FALSE;
    m_hbmPrevious = ::SelectObject(m_hdcBackground, m_hbmBackground);
    return TRUE;
}

void CBulletSymbolGrid::OnDestroy()
{
    if (m_hdcBackground) {
        ::SelectObject(m_hdcBackground, m_hbmPrevious);
        ::DeleteDC(m_hdcBackground);
        m_hdcBackground = nullptr;
    }
    if (m_hbmBackground) {
        ::DeleteObject(m_hbmBackground);
        m_hbmBackground = nullptr;
    }
    CWnd::OnDestroy();
}

void CBulletSymbolGrid::SetFace(LPCSTR lpszFace)
{
    lstrcpyn(m_font.lfFaceName, lpszFace ? lpszFace : "", LF_FACESIZE);
    m_bRefreshBackground = TRUE;
    if (m_nShown != -1)
        restoreBackground(m_nShown);
    m_nShown = -1;
    if (m_hWnd)
        Invalidate(TRUE);
}

int CBulletSymbolGrid::cellAt(CPoint point) const
{
    const int nRow = std::clamp(static_cast<int>(point.y) / kCell, 0, kRows - 1);
    const int nColumn = std::clamp(static_cast<int>(point.x) / kCell, 0, kColumns - 1);
    return nRow * kColumns + nColumn;
}

RECT CBulletSymbolGrid::magnifierRect(int nCell) const
{
    const int x = columnOf(nCell) * kCell - kMagnifierOffset;
    const int y = rowOf(nCell) * kCell - kMagnifierOffset;
    return RECT{x, y, x + kMagnifier, y + kMagnifier};
}

POINT CBulletSymbolGrid::originInParent() const
{
    POINT origin{0, 0};
    ::MapWindowPoints(m_hWnd, ::GetParent(m_hWnd), &origin, 1);
    return origin;
}

void CBulletSymbolGrid::saveBackground(int nCell)
{
    if (nCell < 0 || !m_hdcBackground)
        return;
    const RECT box = magnifierRect(nCell);
    const POINT origin = originInParent();
    DcWindow parent(::GetParent(m_hWnd));
    ::BitBlt(m_hdcBackground, 0, 0, kBackground, kBackground, parent.dc(), origin.x + box.left, origin.y + box.top, SRCCOPY);
}

void CBulletSymbolGrid::restoreBackground(int nCell)
{
    if (nCell < 0 || !m_hdcBackground || !m_hWnd)
        return;
    const RECT box = magnifierRect(nCell);
    const POINT origin = originInParent();
    DcWindow parent(::GetParent(m_hWnd));
    ::BitBlt(parent.dc(), origin.x + box.left, origin.y + box.top, kBackground, kBackground, m_hdcBackground, 0, 0, SRCCOPY);
}

void CBulletSymbolGrid::drawMagnifier(int nCell)
{
    DcWindow parent(::GetParent(m_hWnd));
    HDC hdc = parent.dc();
    LOGFONT big = m_font;
    big.lfHeight = 45;
    HFONT hFont = ::CreateFontIndirect(&big);
    {
        DcSave save(hdc);
        const POINT origin = originInParent();
        ::SetViewportOrgEx(hdc, origin.x, origin.y, nullptr);
        DcSelect font(hdc, hFont);
        DcSelect pen(hdc, ::GetStockObject(BLACK_PEN));
        RECT box = magnifierRect(nCell);
        {
            DcSelect brush(hdc, ::GetStockObject(WHITE_BRUSH));
            ::Rectangle(hdc, box.left, box.top, box.right, box.bottom);
        }
        const char text[2] = {static_cast<char>(nCell + kFirstChar), 0};
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, RGB(0, 0, 0));
        ::DrawText(hdc, text, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        {
            DcSelect brush(hdc, ::GetStockObject(NULL_BRUSH));
            ::Rectangle(hdc, box.left, box.top, box.right, box.bottom);
        }
        // The shadow: two lines below and two to the right, one and two pixels out.
        for (int i = 0; i < 2; ++i) {
            ::MoveToEx(hdc, box.left + 1 + i, box.bottom + i, nullptr);
            ::LineTo(hdc, box.right + 1 + i, box.bottom + i);
            ::MoveToEx(hdc, box.right + i, box.top + 1 + i, nullptr);
            ::LineTo(hdc, box.right + i, box.bottom + 1 + i);
        }
    }
    ::DeleteObject(hFont);
}

void CBulletSymbolGrid::moveMagnifier()
{
    if (m_nCurrent == m_nShown)
        return;
    if (m_nShown != -1)
        restoreBackground(m_nShown);
    if (m_nCurrent != -1) {
        saveBackground(m_nCurrent);
        drawMagnifier(m_nCurrent);
    }
    m_nShown = m_nCurrent;
}

void CBulletSymbolGrid::OnPaint()
{
    CPaintDC dc(this);
    HDC hdc = dc.GetSafeHdc();
    HFONT hFont = ::CreateFontIndirect(&m_font);
    {
        DcSelect font(hdc, hFont);
        RECT client{};
        GetClientRect(&client);
        {
            DcSelect pen(hdc, ::GetStockObject(WHITE_PEN));
            DcSelect brush(hdc, ::GetStockObject(WHITE_BRUSH));
            ::Rectangle(hdc, client.left, client.top, client.right, client.bottom);
        }
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, RGB(0, 0, 0));
        for (int nCell = 0; nCell < kColumns * kRows; ++nCell) {
            RECT cell{columnOf(nCell) * kCell, rowOf(nCell) * kCell, columnOf(nCell) * kCell + kCell,
                      rowOf(nCell) * kCell + kCell};
            const char text[2] = {static_cast<char>(nCell + kFirstChar), 0};
            ::DrawText(hdc, text, 1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        DcSelect black(hdc, ::GetStockObject(BLACK_PEN));
        for (int y = 0; y <= kRows * kCell; y += kCell) {
            ::MoveToEx(hdc, 0, y, nullptr);
            ::LineTo(hdc, kColumns * kCell, y);
        }
        for (int x = 0; x <= kColumns * kCell; x += kCell) {
            ::MoveToEx(hdc, x, 0, nullptr);
            ::LineTo(hdc, x, kRows * kCell);
        }
    }
    ::DeleteObject(hFont);
    if (m_bRefreshBackground) {
        saveBackground(m_nCurrent);
        m_nShown = m_nCurrent;
        m_bRefreshBackground = FALSE;
    }
    if (m_nCurrent == -1)
        return;
    if (::GetFocus() == m_hWnd) {
        drawMagnifier(m_nCurrent);
    } else {
        RECT focus{columnOf(m_nCurrent) * kCell + 1, rowOf(m_nCurrent) * kCell + 1, columnOf(m_nCurrent) * kCell + kCell,
                   rowOf(m_nCurrent) * kCell + kCell};
        ::DrawFocusRect(hdc, &focus);
    }
}

void CBulletSymbolGrid::OnLButtonDown(UINT, CPoint point)
{
    // A press while the grid waits to be painted would save a stale background.
    MSG msg;
    if (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE))
        return;
    SetFocus();
    m_nCurrent = cellAt(point);
    moveMagnifier();
    SetCapture();
}

void CBulletSymbolGrid::OnMouseMove(UINT, CPoint point)
{
    if (::GetCapture() != m_hWnd)
        return;
    RECT client{};
    GetClientRect(&client);
    point.x = std::clamp(static_cast<LONG>(point.x), client.left, client.right - 2);
    point.y = std::clamp(static_cast<LONG>(point.y), client.top, client.bottom - 2);
    ::SetCursor(nullptr);
    const int nCell = cellAt(point);
    if (nCell != m_nCurrent) {
        m_nCurrent = nCell;
        moveMagnifier();
    }
}

void CBulletSymbolGrid::OnLButtonUp(UINT, CPoint)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CBulletSymbolGrid::OnLButtonDblClk(UINT, CPoint point)
{
    m_nCurrent = cellAt(point);
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_COMMAND, IDOK, 0);
}

void CBulletSymbolGrid::OnKillFocus(CWnd*)
{
    restoreBackground(m_nShown);
    m_nShown = -1;
    m_bRefreshBackground = TRUE;
    // The current cell shows its focus rectangle instead.
    Invalidate(FALSE);
}

// ---------------------------------------------------------------------------------------------
// The dialog

IMPLEMENT_DYNAMIC(CBulletDialog, CShowDialog)

BEGIN_MESSAGE_MAP(CBulletDialog, CShowDialog)
    ON_CBN_SELCHANGE(IDC_BULLET_FONT, OnFontChange)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_MESSAGE(WM_COMPAREITEM, OnCompareItem)
END_MESSAGE_MAP()

CBulletDialog::CBulletDialog(CWnd* pParent) : CShowDialog(IDD, pParent)
{
    NbxRegisterClass();
}

CBulletDialog::~CBulletDialog()
{
    delete m_pGrid;
    NbxUnregisterClass();
}

void CBulletDialog::DoDataExchange(CDataExchange* pDX)
{
    CShowDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_BULLET_CHECK, m_nCheck);
}

BOOL CBulletDialog::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    CRect place(0, 0, 0, 0);
    if (CWnd* pPlace = GetDlgItem(IDC_GRID_PLACE)) {
        pPlace->GetWindowRect(&place);
        ScreenToClient(&place);
        pPlace->ShowWindow(SW_HIDE);
    }
    CRect window;
    GetWindowRect(&window);
    const int x = (window.Width() - CBulletSymbolGrid::kWidth) / 2 - 3;
    m_pGrid = new CBulletSymbolGrid;
    m_pGrid->Create(RECT{x, place.top, x + CBulletSymbolGrid::kWidth, place.top + CBulletSymbolGrid::kHeight}, this, IDC_BULLET_GRID);
    m_pGrid->SetFace(m_strFace);
    m_pGrid->SetCurrentCell(m_nChar - CBulletSymbolGrid::kFirstChar);

    if (HWND hCombo = ::GetDlgItem(m_hWnd, IDC_BULLET_FONT)) {
        bulletState().previousComboProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(hCombo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&fontComboProc)));
        FMFillFontList(m_hWnd, IDC_BULLET_FONT, 1, 1, 0);
        FontNumber font = 0;
        if (!FMFindFontNumber(m_strFace, &font, nullptr) || !FMSelectListFont(m_hWnd, IDC_BULLET_FONT, 1, font))
            FMSelectListFont(m_hWnd, IDC_BULLET_FONT, 1, 0);
        char face[LF_FACESIZE] = {};
        if (FMGetListFontName(m_hWnd, IDC_BULLET_FONT, 1, face))
            m_pGrid->SetFace(face);
    }

    NbxSetup(m_hWnd, IDC_BULLET_SIZE, kSizeBoxStyle, IDC_BULLET_SIZE_LABEL, 0, 0, nullptr);
    NbxSetRange(m_hWnd, IDC_BULLET_SIZE, kSizeMinimum, kSizeMaximum, m_nSize, nullptr, kPlainNumbers, 0, 0, kPlainNumbers);
    NbxSetPrecision(m_hWnd, IDC_BULLET_SIZE, 0);
    NbxEnable(m_hWnd, IDC_BULLET_SIZE, TRUE);
    NbxSetValue(m_hWnd, IDC_BULLET_SIZE, m_nSize, kPlainNumbers);
    return TRUE;
}

void CBulletDialog::OnFontChange()
{
    char face[LF_FACESIZE] = {};
    if (m_pGrid && FMGetListFontName(m_hWnd, IDC_BULLET_FONT, 1, face))
        m_pGrid->SetFace(face);
}

void CBulletDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == static_cast<int>(IDC_BULLET_FONT))
        FMDrawFontItem(lpDrawItemStruct);
    else
        CShowDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CBulletDialog::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (nIDCtl == static_cast<int>(IDC_BULLET_FONT))
        lpMeasureItemStruct->itemHeight = static_cast<UINT>(FMGetFontItemHeight(lpMeasureItemStruct));
    else
        CShowDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

LRESULT CBulletDialog::OnCompareItem(WPARAM wParam, LPARAM lParam)
{
    if (wParam == IDC_BULLET_FONT)
        return FMCompareFontItems(reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
    return Default();
}

void CBulletDialog::OnOK()
{
    if (m_pGrid) {
        // Without a current cell the bullet keeps its character.
        if (m_pGrid->GetCurrentCell() != -1)
            m_nChar = m_pGrid->GetCurrentCell() + CBulletSymbolGrid::kFirstChar;
        char face[LF_FACESIZE] = {};
        if (FMGetListFontName(m_hWnd, IDC_BULLET_FONT, 1, face))
            m_strFace = face;
        m_nSize = static_cast<UINT>(std::trunc(NbxGetValue(m_hWnd, IDC_BULLET_SIZE, kPlainNumbers)));
    }
    CShowDialog::OnOK();
}

BOOL RunBulletDialog(CWnd* pParent, CBulletAttributes& change)
{
    CBulletDialog dialog(pParent);
    FMFontInfo info{};
    if (FMGetFontInfo(change.m_nFont, &info))
        dialog.m_strFace = info.faceName;
    dialog.m_nSize = change.m_nSize > 0 ? static_cast<UINT>(change.m_nSize) : 0u;
    dialog.m_nCheck = change.m_nBulletValue ? 1 : 0;
    dialog.m_nChar = static_cast<int>(change.m_nBulletChar);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    change.m_nSize = static_cast<LONG>(dialog.m_nSize);
    change.m_nBulletValue = dialog.m_nCheck;
    change.m_nBulletChar = dialog.m_nChar;
    change.m_nFont = FindFontIndexByName(dialog.m_strFace);
    change.m_strFontName = dialog.m_strFace;
    change.m_dwBulletMark |= 1u;
    change.m_dwBulletCharMark |= 1u;
    change.m_dwMarks |= CTextAttributes::MarkFont | CTextAttributes::MarkSize;
    return TRUE;
}
