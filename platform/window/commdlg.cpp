// The common dialogs' shared state: the extended error of the last call, and control helpers.
#include "platform/window/commdlg_internal.h"

#include "platform/window/window.h"

namespace platform {

namespace {

DWORD& lastError()
{
    thread_local DWORD error = 0;
    return error;
}

} // namespace

void CdlgSetError(DWORD error) { lastError() = error; }

bool CdlgCheckRecord(const void* record, DWORD sizeField, size_t size, DWORD flags, DWORD hookFlag,
                     DWORD templateFlags)
{
    DWORD error = 0;
    if (!record || sizeField != size)
        error = CDERR_STRUCTSIZE;
    else if (flags & hookFlag)
        error = CDERR_NOHOOK;
    else if (flags & templateFlags)
        error = CDERR_NOTEMPLATE;
    CdlgSetError(error);
    return error == 0;
}

std::string CdlgItemText(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    int length = control ? GetWindowTextLength(control) : 0;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    if (control)
        GetWindowText(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

void CdlgHideOrDisable(HWND dialog, int id, bool hide, bool disable)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    if (hide)
        ShowWindow(control, SW_HIDE);
    else if (disable)
        EnableWindow(control, FALSE);
}

} // namespace platform

DWORD CommDlgExtendedError() { return platform::lastError(); }
