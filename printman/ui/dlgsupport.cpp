// Helpers shared by the print dialogs.
#include "printman/ui/dlgsupport.h"

#include "controls/nbx.h"
#include "controls/tabhost.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "printman/printprofile.h"
#include "printman/printrequest.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr LPCSTR kJobProp = "DWL_USER";
constexpr LPCSTR kRequestProp = "PRNPARMS";
constexpr UINT kHelpItemText = 12671;
constexpr UINT kPrinterInfoItemText = 12555;
constexpr UINT kPsSection = 12493;

} // namespace

PrintJobBlock* PrnDlgJob(HWND dialog)
{
    return static_cast<PrintJobBlock*>(GetProp(dialog, kJobProp));
}

PrintJobBlock* PrnDlgInitJob(HWND page, LPARAM lParam)
{
    if (lParam)
        return reinterpret_cast<PrintJobBlock*>(lParam);
    HWND owner = TabGetHost(page);
    return owner ? PrnDlgJob(owner) : nullptr;
}

HWND PrnDlgOwner(HWND dialog)
{
    HWND owner = TabGetHost(dialog);
    return owner ? owner : GetParent(dialog);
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
    if (HWND parent = PrnDlgOwner(dialog))
        SendMessage(parent, PrnMsgDialogContext, reinterpret_cast<WPARAM>(window), context);
}

void PrnDlgAddHelpItem(HWND dialog, bool printerInfo)
{
    if (HMENU menu = GetSystemMenu(dialog, FALSE)) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        if (printerInfo)
            AppendMenu(menu, MF_STRING, PrnSysMenuPrinterInfo, ResLoadString(kPrinterInfoItemText));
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
        if (HWND parent = PrnDlgOwner(dialog))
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

INT_PTR PrnDlgNameProc(const PrnNameDialog& spec, const std::string& initial, HWND dialog, UINT message,
                       WPARAM wParam, LPARAM lParam)
{
    constexpr int kNameEdit = 1048;
    constexpr UINT kMsgEmptyName = 13008;
    if (message == WM_INITDIALOG) {
        PrnDlgAttach(dialog, reinterpret_cast<PrintJobBlock*>(lParam));
        SetDlgItemText(dialog, kNameEdit, initial.c_str());
        SendDlgItemMessage(dialog, kNameEdit, EM_LIMITTEXT, static_cast<WPARAM>(spec.maxLength), 0);
        return TRUE;
    }
    PrintJobBlock* job = PrnDlgJob(dialog);
    if (!job)
        return FALSE;
    if (message != WM_COMMAND)
        return PrnDlgHandleCommon(dialog, message, wParam, lParam, spec.helpContext);
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (LOWORD(wParam) != IDOK)
        return FALSE;
    std::string name(static_cast<size_t>(spec.maxLength) + 1, '\0');
    GetDlgItemText(dialog, kNameEdit, name.data(), spec.maxLength + 1);
    name.resize(std::strlen(name.c_str()));
    if (name.empty()) {
        MessageBox(dialog, ResLoadString(kMsgEmptyName), job->Title, MB_OK | MB_ICONERROR);
        return TRUE;
    }
    bool save = true;
    if (spec.exists(name.c_str())) {
        char question[256];
        std::snprintf(question, sizeof question, ResLoadString(spec.replaceQuestion), name.c_str());
        save = MessageBox(dialog, question, job->Title, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    if (save)
        spec.save(job, name.c_str());
    spec.taken(job, name.c_str());
    EndDialog(dialog, IDOK);
    return TRUE;
}
