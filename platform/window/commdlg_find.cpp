// FindText and ReplaceText: the modeless find and replace dialogs. Each button copies the texts
// and options into the caller's FINDREPLACE and sends the owner the registered message
// FINDMSGSTRING with the record; closing sends FR_DIALOGTERM, then the dialog goes.
#include "platform/window/commdlg_internal.h"

#include "platform/window/window.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr DWORD kResultFlags = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM;
constexpr DWORD kOptionFlags = FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE;
constexpr int kDirectionBox = 1072; // grp1

DlgTemplateWriter findTemplate(bool replace)
{
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;
    DlgTemplateWriter t(style, 30, 20, replace ? 230 : 236, replace ? 94 : 62, replace ? "Replace" : "Find",
                        "MS Sans Serif");
    t.Add("Static", "Fi&nd what:", 0, 4, 8, 42, 8, -1);
    t.Add("Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_GROUP, 47, 7, replace ? 114 : 128, 12,
          IDC_FIND_WHAT);
    if (replace) {
        t.Add("Static", "Re&place with:", 0, 4, 26, 42, 8, -1);
        t.Add("Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_GROUP, 47, 24, 114, 12, IDC_REPLACE_WITH);
    }
    int checkTop = replace ? 46 : 26;
    t.Add("Button", "Match &whole word only", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 4, checkTop, 100, 12,
          IDC_FIND_WHOLEWORD);
    t.Add("Button", "Match &case", WS_TABSTOP | BS_AUTOCHECKBOX, 4, checkTop + 16, 64, 12, IDC_FIND_MATCHCASE);
    if (!replace) {
        t.Add("Button", "Direction", BS_GROUPBOX | WS_GROUP, 107, 26, 68, 28, kDirectionBox);
        t.Add("Button", "&Up", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 111, 38, 25, 12, IDC_FIND_UP);
        t.Add("Button", "&Down", BS_AUTORADIOBUTTON, 138, 38, 35, 12, IDC_FIND_DOWN);
    }
    int x = replace ? 174 : 182;
    t.Add("Button", "&Find Next", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, x, 5, 50, 14, IDOK);
    if (replace) {
        t.Add("Button", "&Replace", WS_TABSTOP | BS_PUSHBUTTON, x, 23, 50, 14, IDC_FIND_REPLACE);
        t.Add("Button", "Replace &All", WS_TABSTOP | BS_PUSHBUTTON, x, 41, 50, 14, IDC_FIND_REPLACEALL);
    }
    t.Add("Button", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, x, replace ? 59 : 23, 50, 14, IDCANCEL);
    return t;
}

LPFINDREPLACE recordOf(HWND dlg) { return reinterpret_cast<LPFINDREPLACE>(GetWindowLongPtr(dlg, DWLP_USER)); }

// Copies a control's text into one of the record's buffers, cut to fit.
void readInto(HWND dlg, int id, LPSTR buffer, WORD size)
{
    std::string text = CdlgItemText(dlg, id);
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The buttons that act on the find text are offered only while there is one.
void enableButtons(HWND dlg)
{
    BOOL any = GetWindowTextLength(GetDlgItem(dlg, IDC_FIND_WHAT)) > 0;
    for (int id : {IDOK, IDC_FIND_REPLACE, IDC_FIND_REPLACEALL})
        if (HWND button = GetDlgItem(dlg, id))
            EnableWindow(button, any);
}

void initDialog(HWND dlg, LPFINDREPLACE fr)
{
    SetWindowLongPtr(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(fr));
    SendDlgItemMessage(dlg, IDC_FIND_WHAT, EM_LIMITTEXT, fr->wFindWhatLen - 1u, 0);
    SetDlgItemText(dlg, IDC_FIND_WHAT, fr->lpstrFindWhat);
    if (GetDlgItem(dlg, IDC_REPLACE_WITH)) {
        SendDlgItemMessage(dlg, IDC_REPLACE_WITH, EM_LIMITTEXT, fr->wReplaceWithLen - 1u, 0);
        SetDlgItemText(dlg, IDC_REPLACE_WITH, fr->lpstrReplaceWith);
    }
    DWORD f = fr->Flags;
    CheckDlgButton(dlg, IDC_FIND_WHOLEWORD, (f & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_FIND_MATCHCASE, (f & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dlg, IDC_FIND_UP, IDC_FIND_DOWN, (f & FR_DOWN) ? IDC_FIND_DOWN : IDC_FIND_UP);
    CdlgHideOrDisable(dlg, IDC_FIND_WHOLEWORD, f & FR_HIDEWHOLEWORD, f & FR_NOWHOLEWORD);
    CdlgHideOrDisable(dlg, IDC_FIND_MATCHCASE, f & FR_HIDEMATCHCASE, f & FR_NOMATCHCASE);
    // The direction box goes with its buttons.
    for (int id : {kDirectionBox, IDC_FIND_UP, IDC_FIND_DOWN})
        CdlgHideOrDisable(dlg, id, f & FR_HIDEUPDOWN, f & FR_NOUPDOWN);
    enableButtons(dlg);
}

// Copies the dialog's state into the record and tells the owner with `action`.
void report(HWND dlg, DWORD action)
{
    LPFINDREPLACE fr = recordOf(dlg);
    if (!fr)
        return;
    if (action != FR_DIALOGTERM) {
        readInto(dlg, IDC_FIND_WHAT, fr->lpstrFindWhat, fr->wFindWhatLen);
        if (GetDlgItem(dlg, IDC_REPLACE_WITH))
            readInto(dlg, IDC_REPLACE_WITH, fr->lpstrReplaceWith, fr->wReplaceWithLen);
        DWORD options = 0;
        if (IsDlgButtonChecked(dlg, IDC_FIND_WHOLEWORD) == BST_CHECKED)
            options |= FR_WHOLEWORD;
        if (IsDlgButtonChecked(dlg, IDC_FIND_MATCHCASE) == BST_CHECKED)
            options |= FR_MATCHCASE;
        // Without direction buttons (the replace dialog) the search goes down.
        if (!GetDlgItem(dlg, IDC_FIND_DOWN) || IsDlgButtonChecked(dlg, IDC_FIND_DOWN) == BST_CHECKED)
            options |= FR_DOWN;
        fr->Flags = (fr->Flags & ~kOptionFlags) | options;
    }
    fr->Flags = (fr->Flags & ~kResultFlags) | action;
    SendMessage(fr->hwndOwner, RegisterWindowMessage(FINDMSGSTRING), 0, reinterpret_cast<LPARAM>(fr));
}

INT_PTR CALLBACK findDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: initDialog(dlg, reinterpret_cast<LPFINDREPLACE>(lParam)); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_FIND_WHAT:
            if (HIWORD(wParam) == EN_CHANGE)
                enableButtons(dlg);
            return TRUE;
        case IDOK: report(dlg, FR_FINDNEXT); return TRUE;
        case IDC_FIND_REPLACE: report(dlg, FR_REPLACE); return TRUE;
        case IDC_FIND_REPLACEALL: report(dlg, FR_REPLACEALL); return TRUE;
        case IDCANCEL:
            // The owner hears of the end while the dialog and its record still exist.
            report(dlg, FR_DIALOGTERM);
            if (IsWindow(dlg))
                DestroyWindow(dlg);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

HWND createFindDialog(LPFINDREPLACE fr, bool replace)
{
    if (!CdlgCheckRecord(fr, fr ? fr->lStructSize : 0, sizeof(FINDREPLACE), fr ? fr->Flags : 0, FR_ENABLEHOOK,
                         FR_ENABLETEMPLATE | FR_ENABLETEMPLATEHANDLE))
        return nullptr;
    if (!IsWindow(fr->hwndOwner)) {
        CdlgSetError(CDERR_INITIALIZATION);
        return nullptr;
    }
    if (!fr->lpstrFindWhat || fr->wFindWhatLen == 0 ||
        (replace && (!fr->lpstrReplaceWith || fr->wReplaceWithLen == 0))) {
        CdlgSetError(FRERR_BUFFERLENGTHZERO);
        return nullptr;
    }
    DlgTemplateWriter t = findTemplate(replace);
    HWND dlg = CreateDialogIndirectParam(fr->hInstance, t.Get(), fr->hwndOwner, findDialogProc,
                                         reinterpret_cast<LPARAM>(fr));
    if (!dlg) {
        CdlgSetError(CDERR_INITIALIZATION);
        return nullptr;
    }
    ShowWindow(dlg, SW_SHOW);
    return dlg;
}

} // namespace

} // namespace platform

HWND FindText(LPFINDREPLACE fr) { return platform::createFindDialog(fr, false); }

HWND ReplaceText(LPFINDREPLACE fr) { return platform::createFindDialog(fr, true); }
