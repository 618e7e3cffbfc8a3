#include "dialogs/bitmapdlg.h"

#include "dialogs/directionbutton.h"
#include "dialogs/directionpictures.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"

IMPLEMENT_DYNAMIC(CBitmapDlg, CShowDialog)

BEGIN_MESSAGE_MAP(CBitmapDlg, CShowDialog)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_LBUTTONDOWN, OnMousePress)
    ON_MESSAGE(WM_LBUTTONUP, OnMousePress)
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnMousePress)
    ON_MESSAGE(WM_RBUTTONDOWN, OnMousePress)
    ON_MESSAGE(WM_RBUTTONUP, OnMousePress)
    ON_MESSAGE(WM_RBUTTONDBLCLK, OnMousePress)
    ON_MESSAGE(WM_MBUTTONDOWN, OnMousePress)
    ON_MESSAGE(WM_MBUTTONUP, OnMousePress)
    ON_MESSAGE(WM_MBUTTONDBLCLK, OnMousePress)
    ON_COMMAND(IDC_NONE, OnNone)
END_MESSAGE_MAP()

CBitmapDlg::CBitmapDlg(CDirectionButton* pButton, int nKind, int nDirection)
    : CShowDialog(IDD, pButton), m_pButton(pButton), m_nKind(nKind), m_nDirection(nDirection)
{
}

BOOL CBitmapDlg::CreatePicker()
{
    if (Create(IDD, m_pButton))
        return TRUE;
    delete this;
    return FALSE;
}

int CBitmapDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CShowDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The picker opens below the button's bottom-left corner in its created size.
    CRect rcButton;
    m_pButton->GetWindowRect(&rcButton);
    SetWindowPos(nullptr, rcButton.left, rcButton.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

BOOL CBitmapDlg::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    for (int nCell = 0; nCell < kColumns * kRows; ++nCell) {
        HBITMAP hPicture = DirLoadPicture(DirTextPicture(DirTextOfCell(nCell), m_nKind));
        if (!hPicture) {
            DestroyWindow();
            return FALSE;
        }
        m_pictures[nCell].Attach(hPicture);
    }
    BITMAP bm{};
    m_pictures[0].GetBitmap(&bm);
    m_nWidth = bm.bmWidth;
    m_nHeight = bm.bmHeight;
    // Each cell is the picture with a quarter of its size as margin on every side.
    m_nMarginX = m_nWidth / 4;
    m_nMarginY = m_nHeight / 4;
    m_nPitchX = m_nWidth + 2 * m_nMarginX;
    m_nPitchY = m_nHeight + 2 * m_nMarginY;
    const int nGridWidth = m_nWidth * 9 / 2;
    const int nGridHeight = m_nHeight * 9 / 2;
    CRect rc;
    GetWindowRect(&rc);
    SetWindowPos(nullptr, 0, 0, 2 * ::GetSystemMetrics(SM_CXDLGFRAME) + nGridWidth,
                 2 * ::GetSystemMetrics(SM_CYDLGFRAME) + nGridHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (CWnd* pNone = GetDlgItem(IDC_NONE))
        pNone->SetWindowPos(nullptr, 0, nGridHeight, nGridWidth, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    m_nHighlight = -1;
    SetCapture();
    return TRUE;
}

CRect CBitmapDlg::CellRect(int nCell) const
{
    const int nColumn = nCell % kColumns;
    const int nRow = nCell / kColumns;
    return CRect(nColumn * m_nPitchX, nRow * m_nPitchY, (nColumn + 1) * m_nPitchX, (nRow + 1) * m_nPitchY);
}

int CBitmapDlg::CellAt(POINT point) const
{
    if (m_nPitchX <= 0 || m_nPitchY <= 0 || point.x < 0 || point.y < 0)
        return -1;
    const int nColumn = point.x / m_nPitchX;
    const int nRow = point.y / m_nPitchY;
    return nColumn < kColumns && nRow < kRows ? nRow * kColumns + nColumn : -1;
}

void CBitmapDlg::OnPaint()
{
    CPaintDC dc(this);
    CDC memDC;
    if (!memDC.CreateCompatibleDC(&dc))
        return;
    const int nCurrent = DirTextCell(m_nDirection);
    for (int nCell = 0; nCell < kColumns * kRows; ++nCell) {
        if (!m_pictures[nCell].GetSafeHandle())
            continue;
        const int nColumn = nCell % kColumns;
        const int nRow = nCell / kColumns;
        DcSelect selected(memDC.GetSafeHdc(), m_pictures[nCell].GetSafeHandle());
        dc.BitBlt(m_nMarginX * (2 * nColumn + 1) + nColumn * m_nWidth, m_nHeight * nRow + m_nMarginY * (2 * nRow + 1),
                  m_nWidth, m_nHeight, &memDC, 0, 0, nCell == nCurrent ? SRCINVERT : SRCCOPY);
    }
    if (m_nHighlight >= 0) {
        const CRect rc = CellRect(m_nHighlight);
        dc.InvertRect(&rc);
    }
}

void CBitmapDlg::invertCell(int nCell)
{
    if (nCell < 0)
        return;
    CClientDC dc(this);
    const CRect rc = CellRect(nCell);
    dc.InvertRect(&rc);
}

void CBitmapDlg::OnMouseMove(UINT, CPoint point)
{
    const int nCell = CellAt(point);
    if (nCell < 0 || nCell == m_nHighlight)
        return;
    invertCell(m_nHighlight);
    m_nHighlight = nCell;
    invertCell(m_nHighlight);
}

LRESULT CBitmapDlg::OnMousePress(WPARAM wParam, LPARAM lParam)
{
    const MSG* pMsg = GetCurrentMessage();
    const UINT nMessage = pMsg ? pMsg->message : WM_LBUTTONDOWN;
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    POINT screen = point;
    ClientToScreen(&screen);
    HWND hUnder = ::WindowFromPoint(screen);
    if (!hUnder)
        return 0;
    const bool bOnPicker = hUnder == m_hWnd || ::IsChild(m_hWnd, hUnder);
    int nDirection = -1;
    if (hUnder == m_hWnd) {
        const int nCell = CellAt(point);
        if (nCell >= 0)
            nDirection = DirTextOfCell(nCell);
    } else if (hUnder == ::GetDlgItem(m_hWnd, IDC_NONE)) {
        nDirection = TextDirNone;
    }
    // A press elsewhere still reaches the window under the cursor.
    if (!bOnPicker) {
        POINT client = screen;
        ::ScreenToClient(hUnder, &client);
        ::PostMessage(hUnder, nMessage, wParam, MAKELPARAM(client.x, client.y));
    }
    finish(nDirection);
    return 0;
}

void CBitmapDlg::OnNone()
{
    finish(TextDirNone);
}

void CBitmapDlg::finish(int nDirection)
{
    if (nDirection >= 0 && m_pButton)
        m_pButton->SetDirection(nDirection);
    ::ReleaseCapture();
    DestroyWindow();
}

void CBitmapDlg::PostNcDestroy()
{
    // The capture went with the window.
    for (CBitmap& picture : m_pictures)
        picture.DeleteObject();
    delete this;
}
