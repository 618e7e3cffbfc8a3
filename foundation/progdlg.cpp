// The progress dialog window and the window calls of the progress.
#include "foundation/progdlg.h"

#include "foundation/cfg.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstring>

namespace {

// The bar control keeps the static control's own procedure in its user data: it paints as a
// static control, then the filled part over it.
LRESULT CALLBACK progBarProc(HWND bar, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(bar, GWLP_USERDATA));
    LRESULT result = CallWindowProc(original, bar, msg, wParam, lParam);
    if (msg == WM_PAINT) {
        ProgDialogState state;
        if (ProgGetDialogState(&state) && state.end != 0 && state.position > 0) {
            RECT client;
            GetClientRect(bar, &client);
            LONGLONG width = static_cast<LONGLONG>(client.right + 1) * state.position / state.end;
            RECT filled = {0, 0, static_cast<LONG>(width), client.bottom};
            DcWindow dc(bar);
            FillRect(dc, &filled, UiGetTextBrush());
        }
    }
    return result;
}

void progSubclassBar(HWND dialog)
{
    HWND bar = GetDlgItem(dialog, kProgIdBar);
    if (!bar)
        return;
    LONG_PTR original = GetWindowLongPtr(bar, GWLP_WNDPROC);
    SetWindowLongPtr(bar, GWLP_USERDATA, original);
    SetWindowLongPtr(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&progBarProc));
}

int progTextWidth(HDC dc, LPCSTR text)
{
    SIZE size = {};
    GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
}

// Centres the number and the text side by side on the number control's line.
void progLayout(HWND dialog)
{
    ProgDialogState state;
    if (!ProgGetDialogState(&state) || !state.text[0])
        return;
    HWND number = GetDlgItem(dialog, kProgIdNumber);
    HWND text = GetDlgItem(dialog, kProgIdText);
    if (!number || !text)
        return;
    int numberWidth = 0;
    int textWidth = 0;
    {
        DcWindow dc(dialog);
        DcSelect font(dc, UiGetDialogFont());
        numberWidth = progTextWidth(dc, "000");
        textWidth = progTextWidth(dc, state.text);
    }

    RECT client;
    GetClientRect(dialog, &client);
    RECT line;
    UiGetDlgItemRect(dialog, kProgIdNumber, &line);
    int x = (client.right - textWidth - numberWidth - client.left) / 2;
    int height = line.bottom - line.top;
    MoveWindow(number, x - 10, line.top, numberWidth + 10, height, TRUE);
    MoveWindow(text, x + numberWidth + 1, line.top, textWidth + 10, height, TRUE);
    SetWindowText(number, "0");
    SetWindowText(text, state.text);
}

void progRepaint(HWND dialog)
{
    ProgDialogState state;
    ProgGetDialogState(&state);
    char number[16];
    std::snprintf(number, sizeof(number), "%li", static_cast<long>(state.shownValue));
    SetDlgItemText(dialog, kProgIdNumber, number);
    if (HWND bar = GetDlgItem(dialog, kProgIdBar))
        InvalidateRect(bar, nullptr, TRUE);
}

BOOL progOnInitDialog(HWND dialog)
{
    UiSetDialogFontEx(dialog, 0, CfgGet3DLook(0) != 0);
    progSubclassBar(dialog);
    progLayout(dialog);
    UiCenterOnParent(dialog);
    return TRUE;
}

HWND progCreateDialog(HWND parent, UINT templateId)
{
    return CreateDialogParam(ResGetResourceInstance(), MAKEINTRESOURCE(templateId), parent, ProgDialogProc, 0);
}

BOOL progShowWindow(HWND window, BOOL show)
{
    BOOL wasVisible = IsWindowVisible(window);
    ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    return wasVisible;
}

BOOL progPumpOneMessage(HWND dialog)
{
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        return FALSE;
    // The quit request belongs to the application's own loop: put it back and stop pumping.
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return FALSE;
    }
    if (!IsWindow(dialog) || !IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return TRUE;
}

const ProgDialogOps kProgWindowOps = {
    IsWindow,
    progCreateDialog,
    [](HWND window) { DestroyWindow(window); },
    [](HWND window, BOOL enable) { EnableWindow(window, enable); },
    [](HWND window, LPCSTR text) { SetWindowText(window, text); },
    progShowWindow,
    [](HWND window) { UpdateWindow(window); },
    [](HWND window, UINT command) { SendMessage(window, WM_COMMAND, command, 0); },
    progLayout,
    progPumpOneMessage,
};

} // namespace

INT_PTR CALLBACK ProgDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        return progOnInitDialog(dialog);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDCANCEL:
            ProgOnCancelButton();
            return TRUE;
        case kProgRepaintCommand:
            progRepaint(dialog);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC && CfgGet3DLook(0))
            return reinterpret_cast<INT_PTR>(UiCtlColor3D(msg, wParam, lParam, TRUE));
        return FALSE;
    }
}

const ProgDialogOps* ProgGetWindowDialogOps()
{
    return &kProgWindowOps;
}
