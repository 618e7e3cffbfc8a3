// Helpers shared by the print dialogs.
#include "printman/ui/dlgsupport.h"

#include "controls/nbx.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "printman/printprofile.h"
#include "printman/printrequest.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

#include <string>

namespace {

constexpr LPCSTR kJobProp = "DWL_USER";
constexpr LPCSTR kRequestProp = "PRNPARMS";
constexpr UINT kHelpItemText = 12671;
constexpr UINT kPsSection = 12493;

} // namespace

PrintJobBlock* PrnDlgJob(HWND dialog)
{
    return static_cast<PrintJobBlock*>(GetProp(dialog, kJobProp));
}

void PrnDlgAttach(HWND dialog, PrintJobBlock* job)
{
    if (!job) {
        RemoveProp(dialog, kJobProp);
        RemoveProp(dialog, kRequestProp);
        return;
    }
    SetProp(dialog, kJobProp, job);
    SetProp(dialog, kRequestProp, job->Request);
}

void PrnDlgNotifyParent(HWND dialog, HWND window, LPARAM context)
{
    if (HWND parent = GetParent(dialog))
        SendMessage(parent, PrnMsgDialogContext, reinterpret_cast<WPARAM>(window), context);
}

void PrnDlgAddHelpItem(HWND dialog)
{
    if (HMENU menu = GetSystemMenu(dialog, FALSE)) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, PrnSysMenuHelp, ResLoadString(kHelpItemText));
    }
}

void PrnDlgShow(HWND dialog, int id, bool show)
{
    HWND item = GetDlgItem(dialog, id);
    ShowWindow(item, show ? SW_SHOW : SW_HIDE);
    EnableWindow(item, show);
}

void PrnDlgEnable(HWND dialog, int id, bool enable)
{
    EnableWindow(GetDlgItem(dialog, id), enable);
}

void PrnDlgCheck(HWND dialog, int id, bool checked)
{
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool PrnDlgChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void PrnWritePsPreference(UINT keyId, LONG value)
{
    char file[260];
    if (!PrnProfilePath(file, sizeof file))
        return;
    std::string section = ResLoadString(kPsSection);
    PrnProfileWriteInt(file, section.c_str(), keyId, value);
}

bool PrnDlgHandleCommon(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD helpContext)
{
    switch (message) {
    case WM_SYSCOMMAND:
        if (wParam != PrnSysMenuHelp)
            return false;
        HelpShowContext(nullptr, dialog, helpContext);
        return true;
    case PrnMsgDialogContext:
        PrnDlgNotifyParent(dialog, reinterpret_cast<HWND>(wParam), lParam);
        return true;
    case WM_ENTERIDLE:
        if (HWND parent = GetParent(dialog))
            SendMessage(parent, WM_ENTERIDLE, wParam, lParam);
        return true;
    case WM_HELP:
    case WM_CONTEXTMENU: {
        INT_PTR result = 0;
        if (!HelpHandleDialogMessage(message, wParam, lParam, helpContext, &result))
            return false;
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, result);
        return true;
    }
    case WM_DESTROY:
        PrnDlgNotifyParent(dialog, nullptr, 0);
        PrnDlgAttach(dialog, nullptr);
        // The dialog procedure may have more to release.
        return false;
    default:
        return false;
    }
}

void PrnDlgWarn(const PrintJobBlock* job, const char* text)
{
    MessageBox(nullptr, text, job ? job->Title : "", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

INT_PTR PrnDlgRun(HWND owner, UINT templateId, DLGPROC proc, PrintJobBlock* job)
{
    const bool registered = NbxRegisterClass() != 0;
    INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(templateId), owner, proc,
                                    reinterpret_cast<LPARAM>(job));
    if (registered)
        NbxUnregisterClass();
    return result;
}
