// The printer status line of the print dialog and the printer information dialog.
#include "printman/ui/printerinfo.h"

#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printdlg.h"
#include "platform/gdi/print.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <cstdio>
#include <string>
#include <strings.h>
#include <vector>

namespace {

constexpr UINT kStatusReady = 12896;
constexpr UINT kStatusFirstBit = 12897; // plus the bit number
constexpr UINT kStatusSeparator = 12921;
constexpr UINT kStatusDefault = 12922;
constexpr UINT kStatusJobs = 12923; // a format with the number of jobs
constexpr UINT kStatusOneJob = 12924;
constexpr int kStatusBits = 24;

constexpr DWORD kInfoHelpContext = 12300;
constexpr UINT kInfoDeviceName = 12521;
constexpr UINT kInfoDriverVersion = 12522; // then the record size and the driver's extra size
constexpr UINT kInfoFields = 12525;
constexpr UINT kInfoFirstField = 12526; // twelve fields from the orientation on
constexpr UINT kInfoResolution = 12538;
constexpr UINT kInfoPaper = 12539;
constexpr UINT kInfoPrintable = 12540;
constexpr UINT kInfoColours = 12541;
constexpr UINT kInfoBitsPerPixel = 12542;
constexpr UINT kInfoPlanes = 12543;
constexpr UINT kInfoClipping = 12544;
constexpr UINT kClipNone = 12545;
constexpr UINT kClipRegion = 12546;
constexpr UINT kClipRectangle = 12547;
constexpr UINT kInfoPostScript = 12551;
constexpr UINT kInfoNotPostScript = 12552;
constexpr UINT kYes = 12553;
constexpr UINT kNo = 12554;
constexpr LONG kWorldPerThousandth = 254;
// Lines of the device mode list that are always selected.
constexpr int kInfoHeadLines = 5;

// The raster capabilities the information lists, each with its line.
struct RasterLine {
    UINT text;
    int bit;
};
constexpr RasterLine kRasterLines[] = {
    {12550, RC_BANDING},   {12549, RC_BIGFONT},    {12556, RC_BITBLT},     {12548, RC_BITMAP64},
    {12557, RC_DI_BITMAP}, {12558, RC_DIBTODEV},   {12559, RC_STRETCHBLT}, {12560, RC_STRETCHDIB},
};

std::string text(UINT id)
{
    return ResLoadString(id);
}

// printf into a string of at most 255 characters.
template <typename... Args>
std::string format(const std::string& pattern, Args... args)
{
    char line[256];
    std::snprintf(line, sizeof line, pattern.c_str(), args...);
    return line;
}

// The printer's level-2 record in `buffer`; null when it cannot be opened or read.
const PRINTER_INFO_2* readPrinter(const char* name, std::vector<BYTE>* buffer)
{
    HANDLE printer = nullptr;
    if (!name || !OpenPrinter(const_cast<LPSTR>(name), &printer, nullptr))
        return nullptr;
    DWORD needed = 0;
    GetPrinter(printer, 2, nullptr, 0, &needed);
    buffer->assign(needed, 0);
    const bool read = needed >= sizeof(PRINTER_INFO_2) && GetPrinter(printer, 2, buffer->data(), needed, &needed);
    ClosePrinter(printer);
    return read ? reinterpret_cast<const PRINTER_INFO_2*>(buffer->data()) : nullptr;
}

bool isDefaultPrinter(const char* name)
{
    char defaultName[260];
    DWORD size = sizeof defaultName;
    return name && GetDefaultPrinter(defaultName, &size) && strcasecmp(defaultName, name) == 0;
}

void setIfChanged(HWND dialog, int id, const std::string& value)
{
    char current[260] = {};
    GetDlgItemText(dialog, id, current, sizeof current);
    if (value != current)
        SetDlgItemText(dialog, id, value.c_str());
}

// The status line: the default printer first, each status bit set, then ready or the jobs.
std::string statusLine(const char* name, const PRINTER_INFO_2& info)
{
    std::string status;
    auto append = [&status](const std::string& piece) {
        if (!status.empty())
            status += text(kStatusSeparator);
        status += piece;
    };
    if (isDefaultPrinter(name))
        append(text(kStatusDefault));
    bool any = false;
    for (int bit = 0; bit < kStatusBits; ++bit) {
        if (info.Status & (DWORD(1) << bit)) {
            append(text(kStatusFirstBit + UINT(bit)));
            any = true;
        }
    }
    if (!any)
        append(text(kStatusReady));
    else
        append(info.cJobs == 1 ? text(kStatusOneJob) : format(text(kStatusJobs), int(info.cJobs)));
    return status;
}

void addLine(HWND dialog, int id, const std::string& line)
{
    SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

// The device mode record, one line a field; the lines of the fields it holds are selected.
void listDevMode(HWND dialog, const DEVMODE& mode)
{
    addLine(dialog, PrnIdInfoDevMode, text(kInfoDeviceName) + reinterpret_cast<const char*>(mode.dmDeviceName));
    const unsigned long head[] = {mode.dmDriverVersion, mode.dmSize, mode.dmDriverExtra};
    for (UINT i = 0; i < 3; ++i)
        addLine(dialog, PrnIdInfoDevMode, format(text(kInfoDriverVersion + i) + "0x%lx", head[i]));
    addLine(dialog, PrnIdInfoDevMode, format(text(kInfoFields) + "0x%lx", static_cast<unsigned long>(mode.dmFields)));
    const short fields[] = {mode.dmOrientation,   mode.dmPaperSize, mode.dmPaperLength, mode.dmPaperWidth,
                            mode.dmScale,         mode.dmCopies,    mode.dmDefaultSource, mode.dmPrintQuality,
                            mode.dmColor,         mode.dmDuplex,    mode.dmYResolution, mode.dmTTOption};
    for (UINT i = 0; i < 12; ++i)
        addLine(dialog, PrnIdInfoDevMode, format(text(kInfoFirstField + i) + "%d", int(fields[i])));
    for (int line = 0; line < kInfoHeadLines; ++line)
        SendDlgItemMessage(dialog, PrnIdInfoDevMode, LB_SETSEL, TRUE, line);
    // Lines 5 to 9 show field bits 0 to 4 (orientation to scale), lines 10 to 16 bits 8 to 14
    // (copies to the TrueType option).
    for (int line = kInfoHeadLines; line < kInfoHeadLines + 12; ++line) {
        const int bit = line < 10 ? line - kInfoHeadLines : line - 2;
        if (mode.dmFields & (DWORD(1) << bit))
            SendDlgItemMessage(dialog, PrnIdInfoDevMode, LB_SETSEL, TRUE, line);
    }
}

// What the job and the device's information context say of the printer.
void listDevice(HWND dialog, const PrintJobBlock* job)
{
    const int id = PrnIdInfoDevice;
    addLine(dialog, id, text((job->DeviceCaps & PrnCapsPostScript) ? kInfoPostScript : kInfoNotPostScript));
    addLine(dialog, id, format(text(kInfoResolution), int(job->DpiX), int(job->DpiY)));
    addLine(dialog, id, format(text(kInfoPaper), long(job->PaperWidth / kWorldPerThousandth),
                               long(job->PaperHeight / kWorldPerThousandth)));
    addLine(dialog, id, format(text(kInfoPrintable), long(job->PrintableWidth / kWorldPerThousandth),
                               long(job->PrintableHeight / kWorldPerThousandth)));
    HDC ic = CreateIC(job->DriverName, job->DeviceName, job->PortName, job->DevMode.get());
    if (!ic)
        return;
    addLine(dialog, id, format(text(kInfoColours), GetDeviceCaps(ic, NUMCOLORS)));
    addLine(dialog, id, format(text(kInfoBitsPerPixel), GetDeviceCaps(ic, BITSPIXEL)));
    addLine(dialog, id, format(text(kInfoPlanes), GetDeviceCaps(ic, PLANES)));
    const int clip = GetDeviceCaps(ic, CLIPCAPS);
    const UINT clipText = clip == 1 ? kClipRectangle : clip == 2 ? kClipRegion : kClipNone;
    addLine(dialog, id, format(text(kInfoClipping), text(clipText).c_str()));
    const int raster = GetDeviceCaps(ic, RASTERCAPS);
    for (const RasterLine& line : kRasterLines)
        addLine(dialog, id, format(text(line.text), text((raster & line.bit) ? kYes : kNo).c_str()));
    DeleteDC(ic);
}

INT_PTR CALLBACK printerInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* job = reinterpret_cast<PrintJobBlock*>(lParam);
        PrnDlgAttach(dialog, job);
        UiSetDialogFontEx(dialog, 0, FALSE);
        UiCenterOnParent(dialog);
        const std::string names = format("%s,%s.drv,%s", job->DeviceName ? job->DeviceName : "",
                                         job->DriverName ? job->DriverName : "", job->PortName ? job->PortName : "");
        SetDlgItemText(dialog, PrnIdInfoNames, names.c_str());
        if (job->DevMode)
            listDevMode(dialog, *job->DevMode);
        listDevice(dialog, job);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    if (message == WM_DESTROY) {
        // Unlike the print dialogs, the information tells its parent of no context.
        PrnDlgAttach(dialog, nullptr);
        return FALSE;
    }
    return PrnDlgHandleCommon(dialog, message, wParam, lParam, kInfoHelpContext);
}

} // namespace

void PrnShowPrinterStatus(const PrintJobBlock* job, HWND dialog)
{
    std::vector<BYTE> buffer;
    const PRINTER_INFO_2* info = job ? readPrinter(job->DeviceName, &buffer) : nullptr;
    if (!info) {
        for (int id : {PrnIdStatus, PrnIdDriver, PrnIdPort, PrnIdComment})
            setIfChanged(dialog, id, "");
        return;
    }
    setIfChanged(dialog, PrnIdStatus, statusLine(job->DeviceName, *info));
    setIfChanged(dialog, PrnIdDriver, info->pDriverName ? info->pDriverName : "");
    setIfChanged(dialog, PrnIdPort, info->pPortName ? info->pPortName : "");
    // A printer without a comment clears the one shown for the printer before.
    setIfChanged(dialog, PrnIdComment, info->pComment ? info->pComment : "");
}

void PrnShowPrinterInfo(HWND owner, PrintJobBlock* job)
{
    if (job)
        (void)PrnDlgRun(owner, PrnPrinterInfoTemplate, printerInfoProc, job);
}
