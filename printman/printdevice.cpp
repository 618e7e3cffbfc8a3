// The chosen printer: its names, device mode, resolution, paper and capabilities.
#include "printman/printjob.h"

#include "foundation/res.h"
#include "printman/printprofile.h"
#include "printman/ui/printoptions.h"
#include "platform/system/profile.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kMsgNoDevMode = 13013;
constexpr UINT kPrefPrintableMargin = 12509;
constexpr UINT kPsDriverSection = 12520;
constexpr LONG kWorldPerInch = 254000;

LONG toWorld(int deviceLength, LONG dpi)
{
    return dpi > 0 ? MulDiv(deviceLength, kWorldPerInch, static_cast<int>(dpi)) : 0;
}

// The listed printers with their ports, the default first.
struct Listed {
    std::string name;
    std::string port;
    bool isDefault;
};

std::vector<Listed> listPrinters()
{
    std::vector<Listed> list;
    DWORD needed = 0, count = 0;
    EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 5, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 5, buffer.data(),
                                     needed, &needed, &count))
        return list;
    const auto* info = reinterpret_cast<const PRINTER_INFO_5*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        list.push_back({info[i].pPrinterName, info[i].pPortName,
                        (info[i].Attributes & PRINTER_ATTRIBUTE_DEFAULT) != 0});
    return list;
}

void setDeviceText(PrintJobBlock* job, const std::string& device, const std::string& port)
{
    std::string text = device + "," + PRINTER_DRIVER_NAME + "," + port;
    std::strncpy(job->DeviceText, text.c_str(), sizeof job->DeviceText - 1);
    job->DeviceText[sizeof job->DeviceText - 1] = '\0';
    PrnSplitDeviceText(job);
}

// The settings of a device mode that place the page on the paper.
struct PaperSetting {
    DWORD field;
    short DEVMODE::*value;
};
constexpr PaperSetting kPaperSettings[] = {{DM_ORIENTATION, &DEVMODE::dmOrientation},
                                           {DM_PAPERSIZE, &DEVMODE::dmPaperSize},
                                           {DM_PAPERLENGTH, &DEVMODE::dmPaperLength},
                                           {DM_PAPERWIDTH, &DEVMODE::dmPaperWidth},
                                           {DM_SCALE, &DEVMODE::dmScale}};

// The printer of this device and port, its driver to be looked up and its device mode fetched
// again by the next query (which keeps the port).
void choosePrinter(PrintJobBlock* job, const std::string& device, const std::string& port)
{
    std::string text = device + ",," + port;
    std::strncpy(job->DeviceText, text.c_str(), sizeof job->DeviceText - 1);
    job->DeviceText[sizeof job->DeviceText - 1] = '\0';
    PrnSplitDeviceText(job);
    job->DevMode.reset();
}

} // namespace

void PrnSplitDeviceText(PrintJobBlock* job)
{
    job->DeviceName = job->DriverName = job->PortName = nullptr;
    char* text = job->DeviceText;
    if (!*text)
        return;
    job->DeviceName = text;
    char* comma = std::strchr(text, ',');
    if (!comma)
        return;
    *comma = '\0';
    // Driver and port end at the next comma or blank.
    char* parts[2] = {comma + 1, nullptr};
    for (int i = 0; i < 2 && parts[i]; ++i) {
        char* part = parts[i];
        while (*part == ' ')
            ++part;
        char* end = part + std::strcspn(part, ", ");
        bool more = *end == ',';
        *end = '\0';
        if (*part)
            (i == 0 ? job->DriverName : job->PortName) = part;
        if (more && i == 0)
            parts[1] = end + 1;
    }
}

int PrnGetDefaultPrinter(PrintJobBlock* job)
{
    std::vector<Listed> list = listPrinters();
    for (const Listed& printer : list) {
        if (printer.isDefault) {
            setDeviceText(job, printer.name, printer.port);
            return 1;
        }
    }
    if (list.empty())
        return 0;
    setDeviceText(job, list.front().name, list.front().port);
    return 1;
}

int PrnLookupDevice(PrintJobBlock* job)
{
    if (!job->DeviceName)
        return 0;
    std::string device = job->DeviceName;
    std::string port = job->PortName ? job->PortName : "";
    for (const Listed& printer : listPrinters()) {
        if (printer.name == device) {
            setDeviceText(job, device, port.empty() ? printer.port : port);
            return 1;
        }
    }
    return 0;
}

int PrnIsPostScript(PrintJobBlock* job, HDC informationContext)
{
    char file[260];
    LONG setting = 99;
    if (job->DriverName && PrnProfilePath(file, sizeof file)) {
        // The key is the driver file's name: after the last backslash, up to the first dot.
        std::string driver = job->DriverName;
        size_t slash = driver.rfind('\\');
        if (slash != std::string::npos)
            driver = driver.substr(slash + 1);
        driver = driver.substr(0, driver.find('.'));
        std::string section = ResLoadString(kPsDriverSection);
        setting = static_cast<LONG>(GetPrivateProfileInt(section.c_str(), driver.c_str(), 99, file));
    }
    if (setting == 0)
        return 0;
    for (int escape : {POSTSCRIPT_IGNORE, POSTSCRIPT_PASSTHROUGH, POSTSCRIPT_DATA}) {
        if (Escape(informationContext, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) >
            0)
            return 1;
    }
    return setting == 1;
}

namespace {

// The most resolutions taken from a driver's list; a driver answering more is not believed.
constexpr int kMaxResolutions = 256;

// The driver's resolutions for device and port; the job's own when the driver lists none.
void listDriverResolutions(PrintJobBlock* job)
{
    job->Resolutions.clear();
    int count = DeviceCapabilities(job->DeviceName, job->PortName, DC_ENUMRESOLUTIONS, nullptr, job->DevMode.get());
    if (count > 0 && count <= kMaxResolutions) {
        std::vector<LONG> pairs(2 * static_cast<size_t>(count));
        int listed = DeviceCapabilities(job->DeviceName, job->PortName, DC_ENUMRESOLUTIONS,
                                        reinterpret_cast<LPSTR>(pairs.data()), job->DevMode.get());
        for (int i = 0; i < std::min(listed, count); ++i)
            job->Resolutions.push_back(POINT{pairs[2 * i], pairs[2 * i + 1]});
    }
    if (job->Resolutions.empty())
        job->Resolutions.push_back(POINT{job->DpiX, job->DpiY});
}

} // namespace

int PrnQueryDevice(PrintJobBlock* job, int listResolutions, int deviceResolution)
{
    if (!job)
        return 0;
    bool known = job->DriverName && *job->DriverName;
    if (!job->DeviceName || !*job->DeviceName) {
        if (!PrnGetDefaultPrinter(job))
            return 0;
    } else if (!job->DriverName || !job->PortName) {
        if (!PrnLookupDevice(job) && !PrnGetDefaultPrinter(job))
            return 0;
    }
    if (known && job->DevMode) {
        if (DocumentProperties(nullptr, nullptr, job->DeviceName, job->DevMode.get(), job->DevMode.get(),
                               DM_IN_BUFFER | DM_OUT_BUFFER) < 0)
            return 0;
    } else {
        job->DevMode.reset();
        LONG size = DocumentProperties(nullptr, nullptr, job->DeviceName, nullptr, nullptr, 0);
        if (size <= 0) {
            MessageBox(nullptr, ResLoadString(kMsgNoDevMode), job->Title, MB_OK | MB_ICONSTOP);
            return 0;
        }
        job->DevMode.reset(new DEVMODE{});
        if (DocumentProperties(nullptr, nullptr, job->DeviceName, job->DevMode.get(), nullptr, DM_OUT_BUFFER) < 0)
            return 0;
    }
    const DEVMODE& mode = *job->DevMode;
    if (mode.dmFields & DM_PAPERSIZE)
        job->PaperCode = mode.dmPaperSize;
    job->DeviceCaps = (mode.dmFields & DM_DUPLEX) ? (job->DeviceCaps | PrnCapsDuplex)
                                                  : (job->DeviceCaps & ~DWORD(PrnCapsDuplex));
    if ((mode.dmFields & DM_COPIES) && mode.dmCopies > 1) {
        job->DeviceCaps |= PrnCapsDriverCopies;
        job->Flags &= ~DWORD(PrnFlagCollate);
        job->Copies = mode.dmCopies;
    }
    HDC ic = CreateIC(job->DriverName, job->DeviceName, job->PortName, &mode);
    if (!ic)
        return 0;
    if (!known || deviceResolution) {
        job->DpiX = GetDeviceCaps(ic, LOGPIXELSX);
        job->DpiY = GetDeviceCaps(ic, LOGPIXELSY);
    }
    job->PaperWidth = toWorld(GetDeviceCaps(ic, PHYSICALWIDTH), job->DpiX);
    job->PaperHeight = toWorld(GetDeviceCaps(ic, PHYSICALHEIGHT), job->DpiY);
    if (job->PaperWidth == 0 || job->PaperHeight == 0) {
        job->PaperWidth = std::abs(job->PageRect.right - job->PageRect.left);
        job->PaperHeight = std::abs(job->PageRect.top - job->PageRect.bottom);
    }
    job->Flags = job->PaperHeight < job->PaperWidth ? (job->Flags | PrnFlagLandscape)
                                                    : (job->Flags & ~DWORD(PrnFlagLandscape));
    LONG margin = PrnPsPreference(kPrefPrintableMargin, 25400);
    job->PrintableWidth = toWorld(GetDeviceCaps(ic, HORZRES), job->DpiX) - margin;
    job->PrintableHeight = toWorld(GetDeviceCaps(ic, VERTRES), job->DpiY) - margin;
    job->PrintableLeft = toWorld(GetDeviceCaps(ic, PHYSICALOFFSETX), job->DpiX);
    job->PrintableTop = toWorld(GetDeviceCaps(ic, PHYSICALOFFSETY), job->DpiY);
    bool postscript = PrnIsPostScript(job, ic) != 0;
    job->DeviceCaps = postscript ? (job->DeviceCaps | PrnCapsPostScript) : (job->DeviceCaps & ~DWORD(PrnCapsPostScript));
    job->DeviceCaps = GetDeviceCaps(ic, NUMCOLORS) > 3 ? (job->DeviceCaps | PrnCapsColour)
                                                       : (job->DeviceCaps & ~DWORD(PrnCapsColour));
    PrnJobSetOutputKind(job, postscript ? PrnOutputPsPrinter : PrnOutputDriver);
    job->Flags2 |= PrnFlag2PreviewColour;
    if (!postscript)
        job->Flags &= ~DWORD(PrnFlagCustomScreens);
    // A printer on the file port prints into a file that the user names.
    if (job->PortName && std::strcmp(job->PortName, PRINTER_FILE_PORT) == 0)
        job->Flags |= PrnFlagToFile;
    // Another printer or resolution has other default screens; the old printer's frequency
    // would otherwise stay on the plates. Screens the user set stay as they are.
    if (!(job->Flags & PrnFlagCustomScreens))
        if (PSPlateList* plates = PrnJobPlates(job))
            PrnSetDefaultScreens(job, plates);
    job->FountainSteps = postscript ? 128 : 64;
    DeleteDC(ic);
    if ((mode.dmFields & DM_PRINTQUALITY) && (mode.dmFields & DM_YRESOLUTION) &&
        (mode.dmPrintQuality > job->DpiX || mode.dmYResolution > job->DpiY)) {
        job->DpiX = mode.dmPrintQuality;
        job->DpiY = mode.dmYResolution;
    }
    if (listResolutions || deviceResolution)
        job->DriverResolution = (mode.dmFields & DM_PRINTQUALITY) ? mode.dmPrintQuality : 0;
    job->DeviceCaps &= ~DWORD(PrnCapsQueryBit);
    if (listResolutions)
        listDriverResolutions(job);
    return 1;
}

int PrnFillPrinterList(HWND combo, LPCSTR device, LPCSTR port)
{
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    std::vector<Listed> list = listPrinters();
    if (list.empty())
        return 0;
    std::string wanted = std::string(device ? device : "") + ", " + (port ? port : "");
    LRESULT selected = 0;
    for (const Listed& printer : list) {
        std::string entry = printer.name + ", " + printer.port;
        LRESULT index = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        if (entry == wanted)
            selected = index;
    }
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    return 1;
}

void PrnSelectListedPrinter(HWND combo, int index, PrintJobBlock* job)
{
    LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0 || length >= static_cast<LRESULT>(sizeof job->DeviceText))
        return;
    std::string entry(static_cast<size_t>(length) + 1, '\0');
    SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&entry[0]));
    entry.resize(std::strlen(entry.c_str()));
    size_t comma = entry.find(',');
    std::string device = entry.substr(0, comma);
    std::string port = comma == std::string::npos ? std::string() : entry.substr(comma + 1);
    port.erase(0, port.find_first_not_of(' '));
    choosePrinter(job, device, port);
}

int PrnJobUsePrinter(PrintJobBlock* job, LPCSTR device, LPCSTR port, const DEVMODE* mode)
{
    if (!job || !device || !*device)
        return 0;
    choosePrinter(job, device, port ? port : "");
    if (!PrnQueryDevice(job, 0, 0)) {
        // A printer that is gone: the job keeps the default printer.
        job->DeviceText[0] = '\0';
        PrnSplitDeviceText(job);
        job->DevMode.reset();
        PrnQueryDevice(job, 0, 0);
        return 0;
    }
    if (!mode || !job->DevMode)
        return 1;
    // The paper and its orientation as that printer was set up; the rest stays the driver's.
    DEVMODE& own = *job->DevMode;
    for (const PaperSetting& setting : kPaperSettings)
        if (mode->dmFields & setting.field) {
            own.*setting.value = mode->*setting.value;
            own.dmFields |= setting.field;
        }
    return PrnQueryDevice(job, 0, 0);
}

int PrnDevModeDiffers(const DEVMODE* before, const DEVMODE* after)
{
    if (!before || !after)
        return 1;
    for (const PaperSetting& setting : kPaperSettings)
        if ((before->dmFields & setting.field) && (after->dmFields & setting.field) &&
            before->*setting.value != after->*setting.value)
            return 1;
    return 0;
}
