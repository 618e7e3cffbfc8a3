// The two-colour pattern editor: the work bitmap, mapping the pointer to cells, drawing the grid
// and the dialog around them.
#include "fills/patterneditor.h"

#include "fills/blocklists.h"
#include "fills/patternfile.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/gdi.h"
#include "platform/system/littleendian.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr int kWorkRowBytes = 8;
constexpr int kGridSizes[] = {16, 32, 64};
constexpr int kPenSizes[] = {1, 2, 4, 8};

BYTE* cellByte(PatternEditState* state, int column, int row)
{
    return &state->bits[row * kWorkRowBytes + column / 8];
}

BYTE cellMask(int column)
{
    return static_cast<BYTE>(0x80 >> (column % 8));
}

// The first cell of the pen's square along one axis: the pointer in half-cells, capped to the
// grid, so that an even pen centres on the nearer cell edge.
int penFirstCell(LONG position, LONG low, LONG high, int grid, int pen)
{
    LONG extent = high - low;
    if (extent <= 0)
        return 0;
    LONG half = static_cast<LONG>(static_cast<long long>(grid) * 2 * (position - low) / extent);
    half = std::min<LONG>(half, 2 * grid - 1);
    return (std::max<LONG>(half, 0) - pen + 1) >> 1;
}

struct PatEditDialog {
    PatternEditState state;
    RECT area;
};

PatEditDialog* dialogState(HWND dialog)
{
    return reinterpret_cast<PatEditDialog*>(GetWindowLongPtr(dialog, DWLP_USER));
}

void fillCellBrush(HDC dc, const RECT& rect, HBRUSH brush)
{
    FillRect(dc, &rect, brush);
}

void drawWork(HDC dc, const PatEditDialog& edit)
{
    const RECT& area = edit.area;
    const int n = edit.state.grid;
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            if (!PatEditCellIsBlack(&edit.state, column, row))
                continue;
            RECT cell = {PatEditCellEdge(area, column, n, false), PatEditCellEdge(area, row, n, true),
                         PatEditCellEdge(area, column + 1, n, false), PatEditCellEdge(area, row + 1, n, true)};
            fillCellBrush(dc, cell, black);
        }
    }
    // Lines one pixel wide: red every eighth cell inside, blue elsewhere and on the border.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    for (int i = 0; i <= n; ++i) {
        HBRUSH brush = i % 8 == 0 && i > 0 && i < n ? red : blue;
        LONG x = std::min(PatEditCellEdge(area, i, n, false), area.right - 1);
        LONG y = std::min(PatEditCellEdge(area, i, n, true), area.bottom - 1);
        fillCellBrush(dc, RECT{x, area.top, x + 1, area.bottom}, brush);
        fillCellBrush(dc, RECT{area.left, y, area.right, y + 1}, brush);
    }
    DeleteObject(red);
    DeleteObject(blue);
}

void paintAt(HWND dialog, LPARAM lParam, bool black, bool click)
{
    PatEditDialog* edit = dialogState(dialog);
    if (!edit)
        return;
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (click && !PtInRect(&edit->area, point))
        return;
    RECT changed;
    if (PatEditPaint(&edit->state, edit->area, point, black, &changed))
        InvalidateRect(dialog, &changed, FALSE);
}

void initDialog(HWND dialog, PatEditDialog* edit)
{
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(edit));
    HWND area = GetDlgItem(dialog, IDC_PATEDIT_AREA);
    GetWindowRect(area, &edit->area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&edit->area), 2);
    ShowWindow(area, SW_HIDE);
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(dialog, IDC_PATEDIT_GRID16 + i, kGridSizes[i] == edit->state.grid ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(dialog, IDC_PATEDIT_PEN1 + i, kPenSizes[i] == edit->state.pen ? BST_CHECKED : BST_UNCHECKED);
    UiCenterOnParent(dialog);
}

INT_PTR CALLBACK patEditProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        initDialog(dialog, reinterpret_cast<PatEditDialog*>(lParam));
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        if (PatEditDialog* edit = dialogState(dialog))
            drawWork(dc, *edit);
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        paintAt(dialog, lParam, true, true);
        return TRUE;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        paintAt(dialog, lParam, false, true);
        return TRUE;
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON)
            paintAt(dialog, lParam, true, false);
        else if ((wParam & (MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) == MK_RBUTTON)
            paintAt(dialog, lParam, false, false);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        PatEditDialog* edit = dialogState(dialog);
        if (id >= IDC_PATEDIT_GRID16 && id < IDC_PATEDIT_GRID16 + 3 && edit) {
            if (kGridSizes[id - IDC_PATEDIT_GRID16] != edit->state.grid) {
                PatEditSetGrid(&edit->state, kGridSizes[id - IDC_PATEDIT_GRID16]);
                InvalidateRect(dialog, &edit->area, FALSE);
            }
        } else if (id >= IDC_PATEDIT_PEN1 && id < IDC_PATEDIT_PEN1 + 4 && edit) {
            edit->state.pen = kPenSizes[id - IDC_PATEDIT_PEN1];
        } else if (id == IDOK && edit) {
            MemHandle block = PatEditBuildPattern(&edit->state);
            int index = block ? PatFileAdd(block) : -1;
            if (block)
                MemFree(block);
            EndDialog(dialog, index);
        } else if (id == IDCANCEL) {
            EndDialog(dialog, -1);
        } else if (id == IDC_PATEDIT_HELP) {
            char helpFile[MAX_PATH] = {};
            HelpGetAppHelpFile(helpFile, sizeof helpFile);
            HelpShowContext(helpFile, dialog, IDD_PATTERN_EDITOR);
        }
        return TRUE;
    }
    case WM_DESTROY:
        SetWindowLongPtr(dialog, DWLP_USER, 0);
        return FALSE;
    }
    return FALSE;
}

} // namespace

void PatEditInit(PatternEditState* state, MemHandle current)
{
    std::memset(state->bits, 0xFF, sizeof state->bits);
    state->grid = 32;
    state->pen = 1;
    const BYTE* data = current ? static_cast<const BYTE*>(MemLock(current, 0)) : nullptr;
    if (!data || !PatternBlockIsValid(data, MemSize(current)))
        return;
    DWORD width = platform::LeGet32(data + 4);
    if (width != platform::LeGet32(data + 8) || (width != 16 && width != 32 && width != 64))
        return;
    state->grid = static_cast<int>(width);
    DWORD rowBytes = PatternBitsSize(width, 1);
    for (DWORD row = 0; row < width; ++row)
        std::memcpy(&state->bits[row * kWorkRowBytes], data + kPatternHeadSize + row * rowBytes, rowBytes);
}

void PatEditSetGrid(PatternEditState* state, int grid)
{
    if (std::find(std::begin(kGridSizes), std::end(kGridSizes), grid) == std::end(kGridSizes))
        return;
    state->grid = grid;
    std::memset(state->bits, 0xFF, sizeof state->bits);
}

bool PatEditCellIsBlack(const PatternEditState* state, int column, int row)
{
    return !(state->bits[row * kWorkRowBytes + column / 8] & cellMask(column));
}

LONG PatEditCellEdge(const RECT& area, int index, int grid, bool vertical)
{
    long long low = vertical ? area.top : area.left;
    long long high = vertical ? area.bottom : area.right;
    return static_cast<LONG>((index * high + (grid - index) * low) / grid);
}

bool PatEditPaint(PatternEditState* state, const RECT& area, POINT point, bool black, RECT* changed)
{
    const int n = state->grid;
    const int pen = state->pen;
    int firstColumn = penFirstCell(point.x, area.left, area.right, n, pen);
    int firstRow = penFirstCell(point.y, area.top, area.bottom, n, pen);
    int left = std::max(firstColumn, 0), right = std::min(firstColumn + pen, n);
    int top = std::max(firstRow, 0), bottom = std::min(firstRow + pen, n);
    if (left >= right || top >= bottom)
        return false;
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            BYTE* cell = cellByte(state, column, row);
            *cell = black ? static_cast<BYTE>(*cell & ~cellMask(column)) : static_cast<BYTE>(*cell | cellMask(column));
        }
    }
    if (changed) {
        *changed = RECT{PatEditCellEdge(area, left, n, false), PatEditCellEdge(area, top, n, true),
                        PatEditCellEdge(area, right, n, false) + 1, PatEditCellEdge(area, bottom, n, true) + 1};
        IntersectRect(changed, changed, &area);
    }
    return true;
}

MemHandle PatEditBuildPattern(const PatternEditState* state)
{
    const DWORD n = static_cast<DWORD>(state->grid);
    const DWORD rowBytes = PatternBitsSize(n, 1);
    BYTE rows[64 * kWorkRowBytes];
    for (DWORD row = 0; row < n; ++row)
        std::memcpy(rows + row * rowBytes, &state->bits[row * kWorkRowBytes], rowBytes);
    return PatternCreate(static_cast<LONG>(n), static_cast<LONG>(n), rows);
}

int PatternEditor(HWND owner, MemHandle current)
{
    PatEditDialog edit = {};
    PatEditInit(&edit.state, current);
    INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_PATTERN_EDITOR), owner, patEditProc,
                                    reinterpret_cast<LPARAM>(&edit));
    return result < 0 ? -1 : static_cast<int>(result);
}
