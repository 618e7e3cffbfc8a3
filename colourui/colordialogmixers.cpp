// The colour dialog's blend grid: the grid laid out in the frame with the four corner colour
// buttons outside its corners, the automatic rebuilding button, and colours dropped on a corner.
#include "colourui/colordialog.h"

#include "colourui/colourui.h"
#include "platform/gdi/gdi.h"
#include "platform/window/dialog.h"

RECT ClrBlendGridRect(const RECT& frame, int buttonHeight, int cornerHeight, int columns)
{
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    const LONG a = height - buttonHeight < width ? height - buttonHeight : width;
    const LONG centreX = frame.left + width / 2;
    const LONG centreY = frame.top + a / 2;
    const LONG n = columns > 0 ? columns : 1;
    const LONG half = (a - 2 * cornerHeight) / n * n / 2;
    return RECT{centreX - half, centreY - half, centreX + half + 1, centreY + half + 1};
}

void ClrLayoutBlendGrid(HWND dialog, ClrColorDialogRecord* record, int sizeIndex)
{
    const int columns = static_cast<int>(::SendMessage(record->mainView, CCM_GETGRIDCOLUMNS, static_cast<WPARAM>(sizeIndex), 0));
    RECT frame{};
    RECT button{};
    RECT corner{};
    ClrCtrlGetChildRect(dialog, ::GetDlgItem(dialog, IDC_CLRDLG_FRAME), &frame);
    ClrCtrlGetChildRect(dialog, ::GetDlgItem(dialog, IDC_CLRDLG_AUTO_REBUILD), &button);
    ClrCtrlGetChildRect(dialog, ::GetDlgItem(dialog, IDC_CLRDLG_CORNER1 + 2), &corner);
    const int w = corner.right - corner.left;
    const int h = corner.bottom - corner.top;
    const RECT grid = ClrBlendGridRect(frame, button.bottom - button.top, h, columns);
    ::MoveWindow(record->mainView, grid.left, grid.top - 6, grid.right - grid.left + 1, grid.bottom - grid.top + 1, TRUE);
    const POINT places[4] = {{grid.left - w, grid.top - h}, {grid.right + 1, grid.top - h},
                             {grid.left - w, grid.bottom + 1}, {grid.right + 1, grid.bottom + 1}};
    for (int i = 0; i < 4; ++i)
        ::MoveWindow(::GetDlgItem(dialog, IDC_CLRDLG_CORNER1 + i), places[i].x, places[i].y, w, h, TRUE);
    ClrCtrlSetRect(record->mainView, &grid);
}

BOOL ClrDropOnCorner(HWND dialog, ClrColorDialogRecord* record, int x, int y)
{
    const POINT point{x, y};
    for (int corner = 1; corner <= 4; ++corner) {
        const int id = IDC_CLRDLG_CORNER1 + corner - 1;
        RECT rect{};
        ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
        if (!::PtInRect(&rect, point))
            continue;
        ::SendMessage(record->mainView, CCM_SETCORNER, static_cast<WPARAM>(corner), reinterpret_cast<LPARAM>(record->colour));
        ClrSetColorButtonColor(dialog, id, record->colour);
        return TRUE;
    }
    return FALSE;
}

void ClrToggleAutoRebuild(HWND dialog, ClrColorDialogRecord* record)
{
    ::SendMessage(record->mainView, CCM_TOGGLEAUTOREBUILD, 0, 0);
    LONG on = 0;
    ::SendMessage(record->mainView, CCM_GETAUTOREBUILD, 0, reinterpret_cast<LPARAM>(&on));
    ::SetFocus(record->mainView);
    ::SendDlgItemMessage(dialog, IDC_CLRDLG_AUTO_REBUILD, BM_SETSTATE, on ? TRUE : FALSE, 0);
}

void ClrMixerCommand(ClrColorDialogRecord* record, HWND dialog, int command, LPARAM)
{
    const int size = command - ClrCmdGridSize;
    ClrLayoutBlendGrid(dialog, record, size);
    ::SendMessage(record->mainView, CCM_SETGRIDSIZE, static_cast<WPARAM>(size), 0);
    RECT area{};
    ClrCtrlGetChildRect(dialog, record->mainView, &area);
    ::InflateRect(&area, 3, 3);
    ::InvalidateRect(dialog, &area, TRUE);
    ClrCtrlSetModeOf(record->mainView, record->mode, &record->stripSetup);
}
