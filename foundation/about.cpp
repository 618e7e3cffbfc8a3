// The about box.
#include "foundation/about.h"

#include "foundation/cfg.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/sysinfo.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/files.h"
#include "platform/system/resource.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr UINT kAboutTemplate = 0x5021;
constexpr UINT kAboutHelpMap = 20513;
constexpr int kIdIcon = 100;
constexpr int kIdFirstLine = 102;
constexpr int kIdSecondLine = 103;
constexpr int kIdBlockA = 104;
constexpr int kIdBlockB = 105;
constexpr int kIdLine = 107;
constexpr int kIdExtra = 108;
constexpr int kIdFreeSpace = 109;
constexpr int kIdSysInfo = 110;
constexpr INT_PTR kAboutCallbackResult = 100;

const AboutBoxInfo* abtInfo(HWND dialog)
{
    return reinterpret_cast<const AboutBoxInfo*>(GetWindowLongPtr(dialog, DWLP_USER));
}

// A string of the record's module; "" when missing.
std::string abtString(const AboutBoxInfo* info, UINT id)
{
    char text[1024] = {};
    if (id)
        LoadString(info->stringModule, id, text, sizeof(text));
    return text;
}

// count consecutive strings from first, joined with separator unless the previous one already
// ends with it.
std::string abtJoin(const AboutBoxInfo* info, UINT first, int count, const std::string& separator)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string part = abtString(info, first + static_cast<UINT>(i));
        bool ends = text.size() >= separator.size()
                    && text.compare(text.size() - separator.size(), separator.size(), separator) == 0;
        if (i > 0 && !ends)
            text += separator;
        text += part;
    }
    return text;
}

RECT abtItemRect(HWND dialog, int id)
{
    RECT r = {0, 0, 0, 0};
    UiGetDlgItemRect(dialog, id, &r);
    return r;
}

struct AbtShift {
    HWND dialog;
    int from;
    int dy;
};

BOOL CALLBACK abtShiftChild(HWND child, LPARAM param)
{
    const AbtShift* shift = reinterpret_cast<const AbtShift*>(param);
    RECT r = abtItemRect(shift->dialog, GetDlgCtrlID(child));
    if (r.top >= shift->from)
        SetWindowPos(child, nullptr, r.left, r.top + shift->dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Moves every control whose top lies at or below from by dy and makes the dialog dy taller.
void abtShiftBelow(HWND dialog, int from, int dy)
{
    if (dy == 0)
        return;
    AbtShift shift = {dialog, from, dy};
    EnumChildWindows(dialog, abtShiftChild, reinterpret_cast<LPARAM>(&shift));
    RECT window;
    GetWindowRect(dialog, &window);
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The size of text drawn word-wrapped at width in the control's font.
SIZE abtMeasure(HWND control, const std::string& text, int width)
{
    DcWindow hdc(control);
    DcSelect font(hdc, reinterpret_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, width, 0};
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Puts text into a control, fits the control's height to it and moves what lies below.
void abtSetFitted(HWND dialog, int id, const std::string& text)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    SetWindowText(control, text.c_str());
    RECT r = abtItemRect(dialog, id);
    int height = abtMeasure(control, text, r.right - r.left).cy;
    int dy = height - (r.bottom - r.top);
    if (dy == 0)
        return;
    SetWindowPos(control, nullptr, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    abtShiftBelow(dialog, r.bottom, dy);
}

// Hides an empty control; what lies below moves up by the distance to the next control's top.
void abtHide(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    RECT r = abtItemRect(dialog, id);
    ShowWindow(control, SW_HIDE);
    int next = -1;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT c = abtItemRect(dialog, GetDlgCtrlID(child));
        if (child != control && c.top > r.top && (next < 0 || c.top < next))
            next = c.top;
    }
    if (next > r.top)
        abtShiftBelow(dialog, next, r.top - next);
}

void abtSetOrHide(HWND dialog, int id, const std::string& text)
{
    if (text.empty())
        abtHide(dialog, id);
    else
        abtSetFitted(dialog, id, text);
}

// Control 107: as wide as its text and 10 more, centred on where it was; hidden without text.
void abtCentreLine(HWND dialog, const std::string& text)
{
    HWND control = GetDlgItem(dialog, kIdLine);
    if (!control)
        return;
    if (text.empty()) {
        ShowWindow(control, SW_HIDE);
        return;
    }
    SetWindowText(control, text.c_str());
    RECT r = abtItemRect(dialog, kIdLine);
    SIZE extent = {0, 0};
    {
        DcWindow hdc(control);
        DcSelect font(hdc, reinterpret_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0)));
        GetTextExtentPoint(hdc, text.c_str(), static_cast<int>(text.size()), &extent);
    }
    int left = (r.left + r.right - extent.cx) / 2 - 5;
    SetWindowPos(control, nullptr, left, r.top, extent.cx + 10, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Control 109's own text is a format for the free kilobytes and the drive letter.
void abtFreeSpace(HWND dialog, const AboutBoxInfo* info)
{
    std::string path = info->drivePath ? info->drivePath : "";
    if (path.empty()) {
        char current[MAX_PATH] = {};
        GetCurrentDirectory(sizeof(current), current);
        path = current;
    }
    char letter = path.size() >= 2 && path[1] == ':' ? static_cast<char>(std::toupper(path[0])) : 'C';
    ULARGE_INTEGER freeToCaller = {};
    GetDiskFreeSpaceEx(path.c_str(), &freeToCaller, nullptr, nullptr);
    char format[256] = {};
    GetDlgItemText(dialog, kIdFreeSpace, format, sizeof(format));
    char text[512];
    // 64-bit kilobytes: today's disks overflow a 32-bit byte count.
    std::snprintf(text, sizeof(text), format, static_cast<unsigned long>(freeToCaller.QuadPart / 1024), letter);
    SetDlgItemText(dialog, kIdFreeSpace, text);
}

void abtNotify(HWND dialog, LPARAM notice)
{
    if (const AboutBoxInfo* info = abtInfo(dialog))
        UiSendNotice(info->owner, dialog, notice);
}

BOOL abtOnInitDialog(HWND dialog, const AboutBoxInfo* info)
{
    BOOL look3d = CfgGet3DLook(0) != 0;
    UiSetDialogFont(dialog, 0, look3d);
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(info));
    abtNotify(dialog, info->notice);

    char format[256] = {};
    GetWindowText(dialog, format, sizeof(format));
    char caption[512];
    std::snprintf(caption, sizeof(caption), format, abtString(info, info->captionArgumentId).c_str());
    SetWindowText(dialog, caption);

    if (HICON icon = info->iconId ? LoadIcon(info->iconModule, MAKEINTRESOURCE(info->iconId)) : nullptr)
        SendDlgItemMessage(dialog, kIdIcon, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    abtSetFitted(dialog, kIdFirstLine, abtString(info, info->firstLineId));
    std::string second = abtString(info, info->secondLineOverrideId);
    abtSetFitted(dialog, kIdSecondLine, second.empty() ? abtString(info, info->secondLineId) : second);
    abtSetOrHide(dialog, kIdBlockA, abtJoin(info, info->blockAFirstId, info->blockACount, "\r\n"));
    abtSetOrHide(dialog, kIdBlockB, abtJoin(info, info->blockBFirstId, info->blockBCount, " "));
    abtSetOrHide(dialog, kIdExtra, info->extraText ? info->extraText : "");
    abtFreeSpace(dialog, info);
    abtCentreLine(dialog, abtString(info, info->lineId));
    UiCenterOver(dialog, info->owner);
    return TRUE;
}

} // namespace

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        return abtOnInitDialog(dialog, reinterpret_cast<const AboutBoxInfo*>(lParam));
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case kIdSysInfo: {
            const AboutBoxInfo* info = abtInfo(dialog);
            abtNotify(dialog, info->notice);
            SysInfoShow(info->owner, CfgGet3DLook(0) != 0, info->notice);
            abtNotify(dialog, info->notice);
            return TRUE;
        }
        case kIdIcon:
            // Without a callback the double-click would open the credits roll, left out here.
            if (HIWORD(wParam) == STN_DBLCLK && abtInfo(dialog)->callback)
                EndDialog(dialog, kAboutCallbackResult);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        if (HICON icon = reinterpret_cast<HICON>(SendDlgItemMessage(dialog, kIdIcon, STM_GETICON, 0, 0)))
            DestroyIcon(icon);
        abtNotify(dialog, 0);
        return FALSE;
    default: {
        INT_PTR result = FALSE;
        if (HelpHandleDialogMessage(msg, wParam, lParam, kAboutHelpMap, &result))
            return result;
        if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC)
            return reinterpret_cast<INT_PTR>(UiCtlColor3D(msg, wParam, lParam, CfgGet3DLook(0) != 0));
        return FALSE;
    }
    }
}

int AboutShow(const AboutBoxInfo* info)
{
    INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(kAboutTemplate), info->owner,
                                    AboutDialogProc, reinterpret_cast<LPARAM>(info));
    if (result == kAboutCallbackResult && info->callback)
        info->callback();
    return 1;
}
