#include "controls/popupgridpicker.h"

#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/gdi.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

#include <algorithm>
#include <new>

namespace {

// What the popup grid keeps while it runs (one at a time).
struct PopupGridModule {
    // The cell area's own procedure, which the popup's painting procedure replaces. One popup runs
    // at a time.
    WNDPROC popupCellsProc = nullptr;
};

PopupGridModule& popupGridModule()
{
    static PopupGridModule state;
    return state;
}

// The popup's own copy of the parameters lives in the dialog's user slot from WM_INITDIALOG to
// WM_DESTROY.
PopupGridParams* popupData(HWND hDlg)
{
    return reinterpret_cast<PopupGridParams*>(GetWindowLongPtr(hDlg, DWLP_USER));
}

int popupItem(const PopupGridParams& p, int k)
{
    return p.noneCell ? k - 1 : k;
}

// What a pick of cell k returns.
int popupPickResult(const PopupGridParams& p, int k)
{
    if (p.noneCell && k == 0)
        return POPUPGRID_NONE;
    return popupItem(p, k);
}

void popupEnd(HWND hDlg, PopupGridParams* p, int result)
{
    p->ended = TRUE;
    EndDialog(hDlg, result);
}

// The cell area in the popup's client coordinates.
RECT popupCellArea(HWND hDlg)
{
    RECT r{0, 0, 0, 0};
    UiGetDlgItemRect(hDlg, IDC_POPUPGRID_CELLS, &r);
    return r;
}

int popupCellAt(const PopupGridParams& p, int x, int y)
{
    return (y / std::max(p.cellHeight, 1)) * p.columns + x / std::max(p.cellWidth, 1) + p.top;
}

// The rectangle of cell k in the cell area; false when it is not in view.
bool popupCellRect(const PopupGridParams& p, int k, RECT* rect)
{
    if (k < p.top || k >= p.top + p.rows * p.columns)
        return false;
    const int i = (k - p.top) / p.columns;
    const int j = k % p.columns;
    *rect = RECT{j * p.cellWidth, i * p.cellHeight, (j + 1) * p.cellWidth, i * p.cellHeight + p.cellHeight - 1};
    return true;
}

// The hot frame: drawn twice it leaves the cell as it was.
void popupDrawHot(HDC hdc, const PopupGridParams& p, int k)
{
    RECT rc;
    if (!popupCellRect(p, k, &rc))
        return;
    UiPen pen(hdc, LOGPEN{PS_SOLID, {2, 0}, RGB(0, 0, 0)});
    DcSelect brush(hdc, GetStockObject(NULL_BRUSH));
    DcRop2 rop(hdc, R2_NOTXORPEN);
    Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom + 1);
}

void popupPaintCells(HDC hdc, const RECT& update, const PopupGridParams& p)
{
    // The lines between the cells show the popup's black background.
    FillRect(hdc, &update, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int i = 0; i < p.rows; ++i) {
        for (int j = 0; j < p.columns; ++j) {
            RECT cell{j * p.cellWidth, i * p.cellHeight, (j + 1) * p.cellWidth, i * p.cellHeight + p.cellHeight - 1};
            RECT meet;
            if (!IntersectRect(&meet, &cell, &update))
                continue;
            const int k = p.top + i * p.columns + j;
            if (k < p.count) {
                RECT drawn = cell;
                drawn.right -= 1;
                if (p.drawProc != nullptr)
                    p.drawProc(hdc, &drawn, popupItem(p, k), p.data);
            } else {
                FillRect(hdc, &cell, UiGetFaceBrush());
            }
        }
    }
    popupDrawHot(hdc, p, p.hot);
}

void popupRepaintCells(HWND hDlg)
{
    HWND cells = GetDlgItem(hDlg, IDC_POPUPGRID_CELLS);
    InvalidateRect(cells, nullptr, FALSE);
    UpdateWindow(cells);
}

LRESULT CALLBACK popupCellsWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (const PopupGridParams* p = popupData(GetParent(hwnd)))
            popupPaintCells(hdc, ps.rcPaint, *p);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_ERASEBKGND)
        return 1;
    return CallWindowProc(popupGridModule().popupCellsProc, hwnd, msg, wParam, lParam);
}

// Moves the hot frame to cell k and, with live preview, draws the cell into the preview window.
void popupSetHot(HWND hDlg, PopupGridParams* p, int k)
{
    HWND cells = GetDlgItem(hDlg, IDC_POPUPGRID_CELLS);
    {
        DcWindow hdc(cells);
        popupDrawHot(hdc, *p, p->hot);
        p->hot = k;
        popupDrawHot(hdc, *p, p->hot);
    }
    if (p->livePreview && p->preview != nullptr && p->drawProc != nullptr) {
        DcWindow preview(p->preview);
        p->drawProc(preview, &p->anchor, popupItem(*p, k), p->data);
    }
}

void popupPlace(HWND hDlg, PopupGridParams* p)
{
    RECT bar{0, 0, 0, 0};
    GetWindowRect(GetDlgItem(hDlg, IDC_POPUPGRID_SCROLL), &bar);
    const int S = bar.right - bar.left;
    RECT window;
    GetWindowRect(hDlg, &window);
    const int W = p->gridWidth != 0 ? p->gridWidth + S : window.right - window.left;
    int H = p->gridHeight != 0 ? p->gridHeight : window.bottom - window.top;
    const int menuBand = p->menu != nullptr ? GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYMENU) : 0;
    const int extraBand = p->extraButton ? GetSystemMetrics(SM_CYMENU) + 3 : 0;
    H += menuBand + extraBand;

    POINT P{(p->anchor.left + p->anchor.right) / 2, p->anchor.bottom};
    ClientToScreen(p->owner, &P);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (P.x + W >= screenWidth)
        P.x = screenWidth - W - 1;
    P.x = std::max<LONG>(P.x, 0);
    if (P.y + H >= screenHeight)
        P.y = screenHeight - H - 1;
    P.y = std::max<LONG>(P.y, 0);
    POINT check = P;
    ScreenToClient(p->owner, &check);
    if (check.y < p->anchor.bottom) {
        // No room below: open above the anchor.
        POINT top{0, p->anchor.top};
        ClientToScreen(p->owner, &top);
        P.y = top.y - H;
    }
    SetWindowPos(hDlg, nullptr, P.x, P.y, W + GetSystemMetrics(SM_CXBORDER), H + GetSystemMetrics(SM_CYBORDER),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const int cellsHeight = H - menuBand - extraBand;
    MoveWindow(GetDlgItem(hDlg, IDC_POPUPGRID_CELLS), 0, 0, W - S, cellsHeight, FALSE);
    MoveWindow(GetDlgItem(hDlg, IDC_POPUPGRID_SCROLL), W - S, 0, S, cellsHeight, FALSE);
    HWND extra = GetDlgItem(hDlg, IDC_POPUPGRID_EXTRA);
    if (p->extraButton) {
        MoveWindow(extra, 0, cellsHeight, W - GetSystemMetrics(SM_CXBORDER), extraBand, FALSE);
    } else {
        ShowWindow(extra, SW_HIDE);
        EnableWindow(extra, FALSE);
    }
}

BOOL popupInit(HWND hDlg, const PopupGridParams* from)
{
    auto* p = from != nullptr ? new (std::nothrow) PopupGridParams(*from) : nullptr;
    if (p == nullptr) {
        // Without its memory the popup cannot work: it ends at once as cancelled.
        EndDialog(hDlg, POPUPGRID_CANCEL);
        return TRUE;
    }
    SetWindowLongPtr(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(p));
    if (p->menu != nullptr) {
        SetMenu(hDlg, p->menu);
        p->menuBandPending = TRUE;
    }
    UiSetDialogFont(hDlg, 0, p->look3d);
    if (p->gridWidth != 0)
        p->gridWidth -= p->gridWidth % p->columns;
    popupPlace(hDlg, p);
    if (p->livePreview && p->preview != nullptr) {
        const int corner = p->look3d ? 3 : 1;
        OffsetRect(&p->anchor, corner - p->anchor.left, corner - p->anchor.top);
    }
    HWND bar = GetDlgItem(hDlg, IDC_POPUPGRID_SCROLL);
    SetScrollRange(bar, SB_CTL, 0, PopupGridMaxRow(p->count, p->columns, p->rows), FALSE);
    SetScrollPos(bar, SB_CTL, p->top / p->columns, TRUE);
    HWND cells = GetDlgItem(hDlg, IDC_POPUPGRID_CELLS);
    RECT client;
    GetClientRect(cells, &client);
    p->cellWidth = client.right / p->columns;
    p->cellHeight = client.bottom / p->rows;
    p->hot = p->current;
    p->underMouse = p->current;
    popupGridModule().popupCellsProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(cells, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&popupCellsWndProc)));
    SetFocus(hDlg);
    return FALSE;
}

void popupScroll(HWND hDlg, PopupGridParams* p, int code, int thumb)
{
    const int R = p->top / p->columns;
    const int M = PopupGridMaxRow(p->count, p->columns, p->rows);
    int row = R;
    switch (code) {
    case SB_LINEUP: row = std::max(R - 1, 0); break;
    case SB_LINEDOWN: row = std::min(R + 1, M); break;
    case SB_PAGEUP: row = std::max(R - p->rows, 0); break;
    case SB_PAGEDOWN: row = std::min(R + p->rows, M); break;
    case SB_THUMBPOSITION: row = std::clamp(thumb, 0, M); break;
    case SB_TOP: row = 0; break;
    case SB_BOTTOM: row = M; break;
    default: break;
    }
    if (row != R) {
        p->top = row * p->columns;
        SetScrollPos(GetDlgItem(hDlg, IDC_POPUPGRID_SCROLL), SB_CTL, row, TRUE);
        popupRepaintCells(hDlg);
    }
    p->scrolling = FALSE;
}

void popupMouse(HWND hDlg, PopupGridParams* p, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT area = popupCellArea(hDlg);
    const bool inArea = PtInRect(&area, pt) != FALSE;
    switch (msg) {
    case WM_LBUTTONDOWN: {
        p->scrolling = FALSE;
        SetCapture(hDlg);
        const int k = popupCellAt(*p, pt.x, pt.y);
        p->underMouse = k;
        if (k < p->count)
            popupSetHot(hDlg, p, k);
        break;
    }
    case WM_MOUSEMOVE:
        if (!(wParam & MK_LBUTTON))
            break;
        if (pt.y < area.top) {
            if (!p->scrolling) {
                p->scrolling = TRUE;
                PostMessage(hDlg, WM_VSCROLL, SB_LINEUP, 0);
            }
        } else if (pt.y >= area.bottom) {
            if (!p->scrolling) {
                p->scrolling = TRUE;
                PostMessage(hDlg, WM_VSCROLL, SB_LINEDOWN, 0);
            }
        } else if (inArea) {
            const int k = popupCellAt(*p, pt.x, pt.y);
            p->underMouse = k;
            if (k < p->count && k != p->hot)
                popupSetHot(hDlg, p, k);
        }
        break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
        if (msg == WM_LBUTTONUP && GetCapture() == hDlg)
            ReleaseCapture();
        if (!inArea)
            break;
        const int k = popupCellAt(*p, pt.x, pt.y);
        if (k >= p->count)
            break;
        if (p->menu != nullptr && !p->extraButton && msg == WM_LBUTTONUP)
            p->current = k;
        else
            popupEnd(hDlg, p, popupPickResult(*p, k));
        break;
    }
    default:
        break;
    }
}

void popupCommand(HWND hDlg, PopupGridParams* p, int id)
{
    switch (id) {
    case IDOK:
        // Enter takes the current cell as a click on it would.
        popupEnd(hDlg, p, popupPickResult(*p, p->current));
        return;
    case IDCANCEL:
        popupEnd(hDlg, p, POPUPGRID_CANCEL);
        return;
    case IDC_POPUPGRID_EXTRA:
        popupEnd(hDlg, p, POPUPGRID_EXTRA - p->current);
        return;
    default:
        if (p->menu == nullptr)
            return;
        PostMessage(p->owner, WM_COMMAND, MAKEWPARAM(id, LOWORD(p->current)),
                    reinterpret_cast<LPARAM>(GetDlgItem(p->owner, id)));
        popupEnd(hDlg, p, POPUPGRID_CANCEL);
        return;
    }
}

INT_PTR CALLBACK popupGridDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG)
        return popupInit(hDlg, reinterpret_cast<const PopupGridParams*>(lParam));
    PopupGridParams* p = popupData(hDlg);
    if (p == nullptr)
        return FALSE;
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        popupMouse(hDlg, p, msg, wParam, lParam);
        return TRUE;
    case WM_VSCROLL:
        popupScroll(hDlg, p, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return TRUE;
    case WM_COMMAND:
        popupCommand(hDlg, p, LOWORD(wParam));
        return TRUE;
    case WM_ACTIVATE:
        // A click outside closes the popup.
        if (LOWORD(wParam) == WA_INACTIVE && !p->ended)
            popupEnd(hDlg, p, POPUPGRID_CANCEL);
        return FALSE;
    case WM_INITMENUPOPUP:
        SendMessage(p->owner, WM_POPUPGRID_MENU, wParam, p->underMouse);
        return FALSE;
    case WM_NCPAINT:
        if (p->menuBandPending) {
            p->menuBandPending = FALSE;
            RECT window;
            GetWindowRect(hDlg, &window);
            RECT band{0, 0, window.right - window.left,
                      2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYMENU)};
            HDC hdc = GetWindowDC(hDlg);
            FillRect(hdc, &band, GetSysColorBrush(COLOR_MENU));
            ReleaseDC(hDlg, hdc);
        }
        return FALSE;
    case WM_CTLCOLORDLG:
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        return reinterpret_cast<INT_PTR>(GetStockObject(BLACK_BRUSH));
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(hDlg, IDC_POPUPGRID_CELLS))
            return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
        return reinterpret_cast<INT_PTR>(UiCtlColor3D(msg, wParam, lParam, p->look3d));
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
        return reinterpret_cast<INT_PTR>(UiCtlColor3D(msg, wParam, lParam, p->look3d));
    case WM_POPUPGRID_QUERY:
        if (int* answer = reinterpret_cast<int*>(lParam))
            *answer = 0;
        return TRUE;
    case WM_DESTROY:
        // The menu bar belongs to the caller: it survives the popup.
        if (p->menu != nullptr)
            SetMenu(hDlg, nullptr);
        SetWindowLongPtr(hDlg, DWLP_USER, 0);
        delete p;
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

int PopupGridTopIndex(int current, int columns, int rows)
{
    return std::max(0, current - current % columns - (rows - 1) * columns);
}

int PopupGridMaxRow(int count, int columns, int rows)
{
    return std::max(count / columns - rows + 1, 0);
}

int PopupGridPick(HWND owner, HWND preview, const RECT* anchor, int gridWidth, int gridHeight, int columns, int rows,
                  PopupGridDrawProc drawProc, DWORD data, int count, int current, BOOL livePreview, BOOL extraButton,
                  HMENU menu, DWORD flags, BOOL look3d)
{
    PopupGridParams p{};
    p.owner = owner;
    p.preview = preview;
    p.drawProc = drawProc;
    p.data = data;
    p.menu = menu;
    p.gridWidth = gridWidth;
    p.gridHeight = gridHeight;
    p.columns = columns > 0 ? columns : 4;
    p.rows = rows > 0 ? rows : 4;
    p.noneCell = (flags & POPUPGRID_NONECELL) ? 0x8000 : 0;
    p.count = count + (p.noneCell ? 1 : 0);
    p.current = current + (p.noneCell ? 1 : 0);
    p.top = PopupGridTopIndex(p.current, p.columns, p.rows);
    if (anchor != nullptr)
        p.anchor = *anchor;
    p.livePreview = livePreview;
    p.extraButton = extraButton;
    p.look3d = look3d;
    const INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_POPUPGRID), owner,
                                          &popupGridDlgProc, reinterpret_cast<LPARAM>(&p));
    return static_cast<int>(result);
}
