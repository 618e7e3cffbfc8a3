// The system information dialog: the page list, filling a page into the list box and saving
// every page to "sysinfo.txt".
#include "foundation/sysinfo.h"

#include "foundation/cfg.h"
#include "foundation/foundation_internal.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/sysinfo_internal.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/files.h"
#include "platform/system/mmio.h"
#include "platform/system/paths.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kSysInfoTemplate = 0x5060;
constexpr UINT kSysInfoHelpMap = 20576;
constexpr int kIdPages = 100;
constexpr int kIdLines = 101;
constexpr int kIdSave = 102;
constexpr UINT IDS_SYSINFO_PAGE_FIRST = 20919;
constexpr UINT IDS_SYSINFO_SAVED = 20971;
constexpr UINT IDS_SYSINFO_NOT_CREATED = 20972;
constexpr size_t kSysLongestSavedLine = 260;

// A page: its tab stops in dialog units and its filler.
struct SysPage {
    std::vector<int> tabStops;
    void (*fill)(SysInfoSink& sink);
};

const SysPage kSysPages[SYSINFO_PAGE_COUNT] = {
    {{100, 160}, sysFillSystemPage},
    {{100}, sysFillDisplayPage},
    {{100, 140, 180, 220, 260}, sysFillPrintersPage},
    {{80, 120, 160}, sysFillProgramsPage},
    {{80, 120, 160}, sysFillLibrariesPage},
};

// Adds lines to the list box and keeps the widest for its horizontal extent: the text after
// the last tab measured in the list's font, plus 2, plus the last tab stop in pixels.
class SysListSink : public SysInfoSink {
public:
    SysListSink(HWND list, const SysPage& page) : m_list(list), m_columns(static_cast<int>(page.tabStops.size()))
    {
        SIZE units = {0, 0};
        UiGetDialogBaseUnits(&units);
        m_lastStop = page.tabStops.back() * units.cx / 4;
    }
    void add(const std::string& line, int index) override
    {
        size_t start = 0;
        for (int tab = 0; tab < m_columns && start != std::string::npos; ++tab) {
            start = line.find('\t', start);
            if (start != std::string::npos)
                ++start;
        }
        std::string last = start == std::string::npos ? std::string() : line.substr(start);
        SIZE extent = {0, 0};
        {
            DcWindow hdc(m_list);
            DcSelect font(hdc, reinterpret_cast<HGDIOBJ>(SendMessage(m_list, WM_GETFONT, 0, 0)));
            GetTextExtentPoint(hdc, last.c_str(), static_cast<int>(last.size()), &extent);
        }
        int width = extent.cx + 2 + m_lastStop;
        if (width > m_widest)
            m_widest = width;
        LPARAM text = reinterpret_cast<LPARAM>(line.c_str());
        if (index == -2)
            SendMessage(m_list, LB_ADDSTRING, 0, text);
        else
            SendMessage(m_list, LB_INSERTSTRING, static_cast<WPARAM>(index), text);
        UiStepBusyCursor();
    }
    int widest() const { return m_widest; }

private:
    HWND m_list;
    int m_columns;
    int m_lastStop = 0;
    int m_widest = 0;
};

void sysFillPage(HWND dialog, int index)
{
    if (index < 0 || index >= SYSINFO_PAGE_COUNT)
        return;
    const SysPage& page = kSysPages[index];
    HWND list = GetDlgItem(dialog, kIdLines);
    UiBeginBusyCursor();
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    SendMessage(list, LB_SETTABSTOPS, page.tabStops.size(), reinterpret_cast<LPARAM>(page.tabStops.data()));
    SysListSink sink(list, page);
    page.fill(sink);
    SendMessage(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(sink.widest()), 0);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    UiEndBusyCursor();
}

std::string sysWindowText(HWND hwnd)
{
    char text[512] = {};
    GetWindowText(hwnd, text, sizeof(text));
    return text;
}

// Every page in order: its name, a line of '-' as long, the lines (longer ones than 260
// characters left out), each ended by CR LF, and a blank line pair after the page.
std::string sysReport(HWND dialog)
{
    HWND pages = GetDlgItem(dialog, kIdPages);
    HWND list = GetDlgItem(dialog, kIdLines);
    std::string report;
    for (int index = 0; index < SYSINFO_PAGE_COUNT; ++index) {
        SendMessage(pages, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        sysFillPage(dialog, index);
        std::string name = sysWindowText(pages);
        report += name + "\r\n" + std::string(name.size(), '-') + "\r\n";
        int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            if (length < 0 || static_cast<size_t>(length) > kSysLongestSavedLine)
                continue;
            std::string line(static_cast<size_t>(length) + 1, '\0');
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&line[0]));
            line.resize(static_cast<size_t>(length));
            report += line + "\r\n";
        }
        report += "\r\n\r\n";
    }
    return report;
}

// Writes text to path through a temporary file beside it, so a failed save keeps the old file.
bool sysWriteFile(const std::string& path, const std::string& text)
{
    std::string temporary = path + ".tmp";
    HMMIO file = mmioOpen(&temporary[0], nullptr, MMIO_CREATE | MMIO_WRITE);
    if (!file)
        return false;
    bool written = mmioWrite(file, text.data(), static_cast<LONG>(text.size())) == static_cast<LONG>(text.size());
    written = mmioClose(file, 0) == 0 && written;
    if (written && MoveFileEx(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFile(temporary.c_str());
    return false;
}

void sysSave(HWND dialog)
{
    HWND pages = GetDlgItem(dialog, kIdPages);
    LRESULT shown = SendMessage(pages, CB_GETCURSEL, 0, 0);
    char folder[MAX_PATH];
    CfgGetConfigDir(folder, sizeof(folder));
    std::string path = std::string(folder) + "sysinfo.txt";
    // Without a located configuration folder there is no place for the file (a bare name would
    // land in whatever the current folder is).
    bool saved = folder[0] != '\0' && sysWriteFile(path, sysReport(dialog));
    SendMessage(pages, CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
    sysFillPage(dialog, static_cast<int>(shown));
    std::string message = sysFormat(saved ? IDS_SYSINFO_SAVED : IDS_SYSINFO_NOT_CREATED,
                                    platform::PathForUser(path).c_str());
    MessageBox(dialog, message.c_str(), sysWindowText(dialog).c_str(), MB_OK | MB_ICONASTERISK);
}

const SysInfoParams* sysParams(HWND dialog)
{
    return reinterpret_cast<const SysInfoParams*>(GetWindowLongPtr(dialog, DWLP_USER));
}

void sysNotify(HWND dialog, LPARAM notice)
{
    if (const SysInfoParams* params = sysParams(dialog))
        UiSendNotice(params->owner, dialog, notice);
}

BOOL sysOnInitDialog(HWND dialog, const SysInfoParams* params)
{
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(params));
    sysNotify(dialog, params->notice);
    UiSetDialogFont(dialog, 0, params->look3d);
    HWND pages = GetDlgItem(dialog, kIdPages);
    for (int i = 0; i < SYSINFO_PAGE_COUNT; ++i) {
        std::string name = sysFormat(IDS_SYSINFO_PAGE_FIRST + i);
        SendMessage(pages, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessage(pages, CB_SETCURSEL, 0, 0);
    sysFillPage(dialog, 0);
    UiCenterOver(dialog, params->owner);
    return TRUE;
}

} // namespace

INT_PTR CALLBACK SysInfoDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        return sysOnInitDialog(dialog, reinterpret_cast<const SysInfoParams*>(lParam));
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kIdPages:
            if (HIWORD(wParam) == CBN_SELCHANGE)
                sysFillPage(dialog, static_cast<int>(SendDlgItemMessage(dialog, kIdPages, CB_GETCURSEL, 0, 0)));
            return TRUE;
        case kIdSave:
            sysSave(dialog);
            return TRUE;
        case IDOK:
        case IDCANCEL:
            sysNotify(dialog, 0);
            EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
            return TRUE;
        default:
            return FALSE;
        }
    default: {
        INT_PTR result = FALSE;
        if (HelpHandleDialogMessage(msg, wParam, lParam, kSysInfoHelpMap, &result))
            return result;
        if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
            const SysInfoParams* params = sysParams(dialog);
            return reinterpret_cast<INT_PTR>(UiCtlColor3D(msg, wParam, lParam, params && params->look3d));
        }
        return FALSE;
    }
    }
}

void UiSendNotice(HWND owner, HWND dialog, LPARAM notice)
{
    if (owner)
        SendMessage(owner, kUiNoticeMessage, reinterpret_cast<WPARAM>(dialog), notice);
}

int SysInfoShow(HWND owner, BOOL look3d, LPARAM notice)
{
    SysInfoParams params = {owner, look3d, notice};
    DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(kSysInfoTemplate), owner, SysInfoDialogProc,
                   reinterpret_cast<LPARAM>(&params));
    return 1;
}
