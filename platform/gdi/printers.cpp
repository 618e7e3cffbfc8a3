// The printer list, device modes, page geometry, EnumPrinters, GetDefaultPrinter,
// DeviceCapabilities and DocumentProperties.
#include "platform/gdi/print_internal.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace platform {

namespace {

struct PrinterState {
    bool cupsEnabled = true;
    // Open printer handles: the id and the printer's name.
    std::map<uintptr_t, std::string> handles;
    uintptr_t nextHandle = 0x7000;
    PrinterState()
    {
        const char* off = std::getenv("VISTELLE_NO_CUPS");
        cupsEnabled = !(off && std::strcmp(off, "1") == 0);
    }
};

PrinterState& printerState()
{
    static PrinterState state;
    return state;
}

struct Paper {
    short code;
    const char* name;
    short width; // tenths of a millimetre, portrait
    short height;
};

constexpr Paper kPapers[] = {
    {DMPAPER_LETTER, "Letter", 2159, 2794}, {DMPAPER_LEGAL, "Legal", 2159, 3556},
    {DMPAPER_A3, "A3", 2970, 4200},         {DMPAPER_A4, "A4", 2100, 2970},
    {DMPAPER_A5, "A5", 1480, 2100},
};

const Paper* findPaper(short code)
{
    for (const Paper& paper : kPapers)
        if (paper.code == code)
            return &paper;
    return nullptr;
}

constexpr int kDefaultDpi = 300;
constexpr int kMinDpi = 36;
// A Letter page at 600 dpi is a raster of about 134 MB; finer resolutions are not offered.
constexpr int kMaxDpi = 600;
constexpr short kMaxPaperSide = 10000; // one metre
constexpr int kQueueCopies = 999;
const LONG kResolutions[][2] = {{300, 300}, {600, 600}, {150, 150}, {72, 72}};

DEVMODE defaultDevMode(const std::string& name, bool a4)
{
    DEVMODE mode{};
    std::strncpy(reinterpret_cast<char*>(mode.dmDeviceName), name.c_str(), CCHDEVICENAME - 1);
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmSize = sizeof(DEVMODE);
    // No printer here prints both sides, so the record has no duplex field.
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                    DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    const Paper* paper = findPaper(a4 ? DMPAPER_A4 : DMPAPER_LETTER);
    mode.dmPaperSize = paper->code;
    mode.dmPaperWidth = paper->width;
    mode.dmPaperLength = paper->height;
    std::strncpy(reinterpret_cast<char*>(mode.dmFormName), paper->name, CCHFORMNAME - 1);
    mode.dmScale = 100;
    mode.dmCopies = 1;
    mode.dmPrintQuality = kDefaultDpi;
    mode.dmYResolution = kDefaultDpi;
    mode.dmColor = DMCOLOR_COLOR;
    mode.dmDuplex = DMDUP_SIMPLEX;
    mode.dmTTOption = 1;
    mode.dmCollate = DMCOLLATE_TRUE;
    return mode;
}

short clampDpi(short value, short fallback)
{
    if (value <= 0) // the draft and quality codes of drivers: the printer's own resolution
        return fallback;
    return static_cast<short>(std::clamp<int>(value, kMinDpi, kMaxDpi));
}

// Copies a text into the caller's buffer after the records; returns its place.
LPSTR packText(LPBYTE buffer, DWORD& textEnd, const std::string& text)
{
    textEnd -= static_cast<DWORD>(text.size() + 1);
    LPSTR place = reinterpret_cast<LPSTR>(buffer + textEnd);
    std::memcpy(place, text.c_str(), text.size() + 1);
    return place;
}

// The state reasons of a queue (their -report, -warning and -error forms alike) that have a
// status bit of their own.
struct ReasonBit {
    const char* reason;
    DWORD bit;
};
constexpr ReasonBit kReasonBits[] = {
    {"paused", PRINTER_STATUS_PAUSED},
    {"media-jam", PRINTER_STATUS_PAPER_JAM},
    {"media-empty", PRINTER_STATUS_PAPER_OUT},
    {"media-needed", PRINTER_STATUS_PAPER_OUT},
    {"input-tray-missing", PRINTER_STATUS_PAPER_PROBLEM},
    {"offline", PRINTER_STATUS_OFFLINE},
    {"timed-out", PRINTER_STATUS_OFFLINE},
    {"connecting-to-device", PRINTER_STATUS_IO_ACTIVE},
    {"output-area-full", PRINTER_STATUS_OUTPUT_BIN_FULL},
    {"shutdown", PRINTER_STATUS_NOT_AVAILABLE},
    {"toner-low", PRINTER_STATUS_TONER_LOW},
    {"toner-empty", PRINTER_STATUS_NO_TONER},
    {"door-open", PRINTER_STATUS_DOOR_OPEN},
    {"cover-open", PRINTER_STATUS_DOOR_OPEN},
    {"interlock-open", PRINTER_STATUS_DOOR_OPEN},
    {"spool-area-full", PRINTER_STATUS_OUT_OF_MEMORY},
};

bool endsWith(const std::string& text, const char* end)
{
    const size_t length = std::strlen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

} // namespace

DWORD CupsStatusBits(int state, const std::string& reasons, bool accepting)
{
    DWORD bits = 0;
    if (state == 4)
        bits |= PRINTER_STATUS_PRINTING;
    else if (state == 5)
        bits |= PRINTER_STATUS_PAUSED;
    if (!accepting)
        bits |= PRINTER_STATUS_NOT_AVAILABLE;
    size_t start = 0;
    while (start <= reasons.size()) {
        size_t end = reasons.find(',', start);
        if (end == std::string::npos)
            end = reasons.size();
        std::string reason = reasons.substr(start, end - start);
        start = end + 1;
        if (endsWith(reason, "-error"))
            bits |= PRINTER_STATUS_ERROR;
        for (const char* suffix : {"-report", "-warning", "-error"})
            if (endsWith(reason, suffix))
                reason.resize(reason.size() - std::strlen(suffix));
        for (const ReasonBit& known : kReasonBits)
            if (reason == known.reason)
                bits |= known.bit;
    }
    return bits;
}

void PrinterSetCupsEnabled(bool enabled)
{
    printerState().cupsEnabled = enabled;
    if (enabled)
        CupsResetServer();
}

std::vector<PrinterDesc> PrinterList()
{
    std::vector<PrinterDesc> list;
    PrinterDesc file;
    file.name = PRINTER_FILE_NAME;
    file.port = PRINTER_FILE_PORT;
    file.defaults = defaultDevMode(file.name, false);
    list.push_back(file);
    bool anyDefault = false;
    if (printerState().cupsEnabled) {
        for (const CupsQueue& queue : CupsListQueues()) {
            PrinterDesc desc;
            desc.name = queue.name;
            desc.port = queue.name + ":";
            desc.queue = true;
            desc.isDefault = queue.isDefault && !anyDefault;
            anyDefault = anyDefault || desc.isDefault;
            desc.defaults = defaultDevMode(desc.name, queue.a4);
            desc.maxCopies = kQueueCopies;
            desc.status = CupsStatusBits(queue.state, queue.reasons, queue.accepting);
            desc.comment = queue.info;
            desc.location = queue.location;
            list.push_back(std::move(desc));
        }
    }
    if (!anyDefault)
        list.front().isDefault = true;
    return list;
}

bool PrinterFind(const char* name, PrinterDesc* out)
{
    if (!name || !*name)
        return false;
    for (PrinterDesc& desc : PrinterList()) {
        if (strcasecmp(desc.name.c_str(), name) == 0) {
            if (out)
                *out = std::move(desc);
            return true;
        }
    }
    return false;
}

DEVMODE PrinterMergeDevMode(const DEVMODE& base, const DEVMODE* change)
{
    DEVMODE mode = base;
    if (!change)
        return mode;
    DWORD fields = change->dmFields & base.dmFields;
    if ((fields & DM_ORIENTATION) &&
        (change->dmOrientation == DMORIENT_PORTRAIT || change->dmOrientation == DMORIENT_LANDSCAPE))
        mode.dmOrientation = change->dmOrientation;
    if (fields & DM_PAPERSIZE) {
        if (const Paper* paper = findPaper(change->dmPaperSize)) {
            mode.dmPaperSize = paper->code;
            mode.dmPaperWidth = paper->width;
            mode.dmPaperLength = paper->height;
            std::memset(mode.dmFormName, 0, sizeof mode.dmFormName);
            std::strncpy(reinterpret_cast<char*>(mode.dmFormName), paper->name, CCHFORMNAME - 1);
        }
    }
    // Explicit lengths win over the paper code, as drivers take them.
    if ((fields & DM_PAPERWIDTH) && (fields & DM_PAPERLENGTH) && change->dmPaperWidth > 0 &&
        change->dmPaperLength > 0 && change->dmPaperWidth <= kMaxPaperSide && change->dmPaperLength <= kMaxPaperSide) {
        mode.dmPaperWidth = change->dmPaperWidth;
        mode.dmPaperLength = change->dmPaperLength;
    }
    if ((fields & DM_SCALE) && change->dmScale > 0 && change->dmScale <= 1000)
        mode.dmScale = change->dmScale;
    if ((fields & DM_COPIES) && change->dmCopies > 0)
        mode.dmCopies = std::min<short>(change->dmCopies, kQueueCopies);
    if (fields & DM_PRINTQUALITY) {
        mode.dmPrintQuality = clampDpi(change->dmPrintQuality, mode.dmPrintQuality);
        if (!(fields & DM_YRESOLUTION))
            mode.dmYResolution = mode.dmPrintQuality;
    }
    if (fields & DM_YRESOLUTION)
        mode.dmYResolution = clampDpi(change->dmYResolution, mode.dmPrintQuality);
    if ((fields & DM_COLOR) && (change->dmColor == DMCOLOR_MONOCHROME || change->dmColor == DMCOLOR_COLOR))
        mode.dmColor = change->dmColor;
    if ((fields & DM_COLLATE) && (change->dmCollate == DMCOLLATE_FALSE || change->dmCollate == DMCOLLATE_TRUE))
        mode.dmCollate = change->dmCollate;
    return mode;
}

PageGeometry PrinterGeometry(const DEVMODE& mode)
{
    PageGeometry page;
    page.dpiX = clampDpi(mode.dmPrintQuality, kDefaultDpi);
    page.dpiY = clampDpi(mode.dmYResolution, static_cast<short>(page.dpiX));
    int width = mode.dmPaperWidth > 0 ? mode.dmPaperWidth : 2159;
    int height = mode.dmPaperLength > 0 ? mode.dmPaperLength : 2794;
    if (mode.dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(width, height);
    page.paperWidth = MulDiv(width, page.dpiX, 254);
    page.paperHeight = MulDiv(height, page.dpiY, 254);
    // A quarter-inch margin that no printer head reaches.
    page.offsetX = page.dpiX / 4;
    page.offsetY = page.dpiY / 4;
    page.printableWidth = std::max(1, page.paperWidth - 2 * page.offsetX);
    page.printableHeight = std::max(1, page.paperHeight - 2 * page.offsetY);
    return page;
}

} // namespace platform

using namespace platform;

BOOL EnumPrinters(DWORD, LPSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned)
{
    if (needed)
        *needed = 0;
    if (returned)
        *returned = 0;
    if (level != 5) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    std::vector<PrinterDesc> list = PrinterList();
    DWORD total = static_cast<DWORD>(list.size() * sizeof(PRINTER_INFO_5));
    for (const PrinterDesc& desc : list)
        total += static_cast<DWORD>(desc.name.size() + desc.port.size() + 2);
    if (needed)
        *needed = total;
    if (!buffer || size < total) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    DWORD textEnd = total;
    auto* records = reinterpret_cast<PRINTER_INFO_5*>(buffer);
    for (size_t i = 0; i < list.size(); ++i) {
        PRINTER_INFO_5& info = records[i];
        info = PRINTER_INFO_5{};
        info.pPrinterName = packText(buffer, textEnd, list[i].name);
        info.pPortName = packText(buffer, textEnd, list[i].port);
        info.Attributes = PRINTER_ATTRIBUTE_LOCAL | (list[i].isDefault ? PRINTER_ATTRIBUTE_DEFAULT : 0);
    }
    if (returned)
        *returned = static_cast<DWORD>(list.size());
    return TRUE;
}

BOOL OpenPrinter(LPSTR name, HANDLE* printer, LPVOID)
{
    if (!printer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *printer = nullptr;
    PrinterDesc desc;
    if (!PrinterFind(name, &desc)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    PrinterState& state = printerState();
    const uintptr_t id = state.nextHandle++;
    state.handles[id] = desc.name;
    *printer = reinterpret_cast<HANDLE>(id);
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer)
{
    if (!printer)
        return TRUE;
    if (printerState().handles.erase(reinterpret_cast<uintptr_t>(printer)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed)
{
    if (needed)
        *needed = 0;
    const auto& handles = printerState().handles;
    const auto open = handles.find(reinterpret_cast<uintptr_t>(printer));
    if (open == handles.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (level != 2) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    PrinterDesc desc;
    if (!PrinterFind(open->second.c_str(), &desc)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    const DWORD jobs = desc.queue ? static_cast<DWORD>(CupsActiveJobs(desc.name)) : 0;
    std::string driver = PRINTER_DRIVER_NAME;
    // The device mode sits right after the record, so that it stays aligned.
    const DWORD modeAt = static_cast<DWORD>(sizeof(PRINTER_INFO_2));
    DWORD total = modeAt + static_cast<DWORD>(sizeof(DEVMODE));
    for (const std::string* text : {&desc.name, &desc.port, &driver, &desc.comment, &desc.location})
        total += static_cast<DWORD>(text->size() + 1);
    if (needed)
        *needed = total;
    if (!buffer || size < total) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* info = reinterpret_cast<PRINTER_INFO_2*>(buffer);
    *info = PRINTER_INFO_2{};
    DWORD textEnd = total;
    info->pPrinterName = packText(buffer, textEnd, desc.name);
    info->pPortName = packText(buffer, textEnd, desc.port);
    info->pDriverName = packText(buffer, textEnd, driver);
    info->pComment = packText(buffer, textEnd, desc.comment);
    info->pLocation = packText(buffer, textEnd, desc.location);
    info->pDevMode = reinterpret_cast<DEVMODE*>(buffer + modeAt);
    *info->pDevMode = desc.defaults;
    info->Attributes = PRINTER_ATTRIBUTE_LOCAL | (desc.isDefault ? PRINTER_ATTRIBUTE_DEFAULT : 0);
    info->Status = desc.status;
    info->cJobs = jobs;
    return TRUE;
}

BOOL GetDefaultPrinter(LPSTR buffer, LPDWORD size)
{
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string name;
    for (const PrinterDesc& desc : PrinterList())
        if (desc.isDefault)
            name = desc.name;
    DWORD length = static_cast<DWORD>(name.size() + 1);
    if (!buffer || *size < length) {
        *size = length;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), length);
    *size = length;
    return TRUE;
}

int DeviceCapabilities(LPCSTR device, LPCSTR, WORD capability, LPSTR output, const DEVMODE* devMode)
{
    PrinterDesc desc;
    if (!PrinterFind(device, &desc)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    DEVMODE mode = PrinterMergeDevMode(desc.defaults, devMode);
    constexpr int paperCount = static_cast<int>(sizeof kPapers / sizeof kPapers[0]);
    constexpr int resolutionCount = static_cast<int>(sizeof kResolutions / sizeof kResolutions[0]);
    switch (capability) {
    case DC_FIELDS: return static_cast<int>(mode.dmFields);
    case DC_PAPERS:
        for (int i = 0; output && i < paperCount; ++i)
            reinterpret_cast<WORD*>(output)[i] = static_cast<WORD>(kPapers[i].code);
        return paperCount;
    case DC_PAPERSIZE:
        for (int i = 0; output && i < paperCount; ++i)
            reinterpret_cast<POINT*>(output)[i] = POINT{kPapers[i].width, kPapers[i].height};
        return paperCount;
    case DC_PAPERNAMES:
        for (int i = 0; output && i < paperCount; ++i) {
            char* name = output + 64 * i;
            std::memset(name, 0, 64);
            std::strncpy(name, kPapers[i].name, 63);
        }
        return paperCount;
    case DC_ENUMRESOLUTIONS:
        for (int i = 0; output && i < resolutionCount; ++i) {
            reinterpret_cast<LONG*>(output)[2 * i] = kResolutions[i][0];
            reinterpret_cast<LONG*>(output)[2 * i + 1] = kResolutions[i][1];
        }
        return resolutionCount;
    case DC_BINS: return 0;
    case DC_DUPLEX: return 0;
    case DC_SIZE: return static_cast<int>(sizeof(DEVMODE));
    case DC_EXTRA: return 0;
    case DC_VERSION: return DM_SPECVERSION;
    case DC_DRIVER: return 1;
    case DC_ORIENTATION: return 90;
    case DC_COPIES: return desc.maxCopies;
    case DC_COLORDEVICE: return 1;
    default: return -1;
    }
}

LONG DocumentProperties(HWND, HANDLE, LPSTR device, DEVMODE* output, const DEVMODE* input, DWORD mode)
{
    PrinterDesc desc;
    if (!PrinterFind(device, &desc)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    if (mode == 0)
        return static_cast<LONG>(sizeof(DEVMODE));
    DEVMODE merged = PrinterMergeDevMode(desc.defaults, (mode & DM_IN_BUFFER) ? input : nullptr);
    if ((mode & DM_OUT_BUFFER) && output)
        *output = merged;
    return 1; // IDOK
}
