// The output problem dialog.
#include "udx/prnglue/outputproblem.h"

#include "foundation/cfg.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/window/window.h"

namespace {

constexpr UINT kFirstText = 12320;
constexpr UINT kTextsPerType = 16;
constexpr int kLines = 10;
constexpr LONG kTypes = 7;

// The request of the open dialog (one at a time).
OutputProblemRequest*& current()
{
    static OutputProblemRequest* request = nullptr;
    return request;
}

bool threeD()
{
    return CfgGet3DLook(0) != 0;
}

BOOL onInit(HWND dialog, OutputProblemRequest* request)
{
    current() = request;
    if (request->ProblemType >= 1 && request->ProblemType <= kTypes) {
        const UINT base = kFirstText + kTextsPerType * static_cast<UINT>(request->ProblemType - 1);
        for (int line = 0; line < kLines; ++line)
            SetDlgItemText(dialog, UdxIdProblemFirstLine + line, ResLoadString(base + static_cast<UINT>(line)));
    }
    UiSetDialogFontEx(dialog, 0, threeD() ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dialog, UdxIdProblemSkip), request->EnableContinue ? TRUE : FALSE);
    UiCenterOnParent(dialog);
    return TRUE;
}

} // namespace

INT_PTR UdxShowOutputProblem(OutputProblemRequest* request)
{
    if (!request)
        return -1;
    const INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(UdxOutputProblemTemplate),
                                          GetActiveWindow(), UdxOutputProblemProc, reinterpret_cast<LPARAM>(request));
    current() = nullptr;
    return result;
}

INT_PTR CALLBACK UdxOutputProblemProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return lParam ? onInit(dialog, reinterpret_cast<OutputProblemRequest*>(lParam)) : FALSE;
    OutputProblemRequest* request = current();
    if (!request)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case UdxIdProblemSkip:
        case UdxIdProblemPrint:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case UdxIdProblemCancel:
            if (request->CancelFlag)
                *request->CancelFlag = 1;
            EndDialog(dialog, UdxIdProblemCancel);
            return TRUE;
        case UdxIdProblemNoWarning:
            request->DontWarnAgain = 1;
            return TRUE;
        default:
            return FALSE;
        }
    default: {
        INT_PTR answer = 0;
        if (HelpHandleDialogMessage(message, wParam, lParam, UdxOutputProblemTemplate, &answer))
            return answer;
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC && threeD())
            return reinterpret_cast<INT_PTR>(UiCtlColor3D(message, wParam, lParam, TRUE));
        return FALSE;
    }
    }
}
