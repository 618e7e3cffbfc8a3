// Printer device contexts and their jobs: CreateDC and CreateIC of a printer, its device
// capabilities, StartDoc ... EndDoc, AbortDoc, ResetDC and the escapes.
#include "platform/gdi/print_internal.h"

#include "platform/gdi/font.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <new>
#include <strings.h>
#include <unistd.h>

namespace platform {

namespace {

// A printer DC: a DC over the page raster of its printer, with the job in progress.
class PrinterDC : public DeviceContext {
public:
    PrinterDC(PrinterDesc desc, const DEVMODE& mode, bool information)
        : DeviceContext(DcKind::Printer, nullptr), m_desc(std::move(desc)), m_information(information)
    {
        setMode(mode);
    }
    ~PrinterDC() override { abortJob(); }

    const PageGeometry& geometry() const { return m_geometry; }
    const DEVMODE& mode() const { return m_mode; }
    bool information() const { return m_information; }
    bool colour() const { return m_mode.dmColor != DMCOLOR_MONOCHROME; }

    // A new device mode: a new raster of the new size (information DCs have none).
    bool setMode(const DEVMODE& mode)
    {
        m_mode = mode;
        m_geometry = PrinterGeometry(mode);
        if (m_information)
            return true;
        try {
            setSurface(std::make_shared<Surface>(m_geometry.printableWidth, m_geometry.printableHeight, 32, 4));
        } catch (const std::bad_alloc&) {
            setSurface(nullptr);
            return false;
        }
        clearPage();
        return true;
    }

    int startDoc(const DOCINFO* info);
    int startPage();
    int endPage();
    int endDoc();
    int abortDoc();
    int escape(int code, int inputSize, LPCSTR input, LPVOID output);
    bool pageOpen() const { return m_inPage; }
    const std::vector<DeviceFont>& deviceFonts() const { return m_deviceFonts; }
    void setDeviceFonts(std::vector<DeviceFont> fonts) { m_deviceFonts = std::move(fonts); }

private:
    void clearPage()
    {
        if (Surface* page = surface())
            for (int y = 0; y < page->height(); ++y)
                std::memset(page->row(y), 0xFF, static_cast<size_t>(page->width()) * 4);
    }
    int passThrough(int inputSize, LPCSTR input);
    void abortJob();
    const DeviceFont* selectedDeviceFont() const;

    PrinterDesc m_desc;
    DEVMODE m_mode{};
    PageGeometry m_geometry;
    bool m_information;

    // The job.
    std::FILE* m_file = nullptr;
    std::string m_tempHost;   // what is written
    std::string m_targetHost; // the output file, or empty for the queue
    std::string m_title;
    PsPageWriter m_writer{nullptr};
    bool m_inPage = false;
    bool m_failed = false;
    bool m_pagePassedThrough = false; // the open page came as PostScript
    bool m_bandGiven = false;         // NEXTBAND gave the page's band
    bool m_bandStartedPage = false;   // and started the page itself (no StartPage before it)
    int m_copies = 1;
    std::vector<DeviceFont> m_deviceFonts;
};

int nextJobId()
{
    static int id = 0;
    return ++id;
}

// Creates a file exclusively from a mkstemp pattern; the descriptor or -1.
std::FILE* openTemp(std::string& pattern)
{
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return nullptr;
    pattern.assign(name.data());
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(pattern.c_str());
    }
    return file;
}

int PrinterDC::startDoc(const DOCINFO* info)
{
    if (m_information || m_file || !surface()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    const char* output = info ? info->lpszOutput : nullptr;
    m_title = info && info->lpszDocName ? info->lpszDocName : "";
    if (output && *output) {
        m_targetHost = PathToHost(output);
        if (m_targetHost.empty() || m_targetHost.back() == '/') {
            SetLastError(ERROR_INVALID_NAME);
            return SP_ERROR;
        }
        // Beside the output file, so that the rename stays on its file system.
        size_t slash = m_targetHost.rfind('/');
        std::string folder = slash == std::string::npos ? std::string(".") : m_targetHost.substr(0, slash);
        m_tempHost = folder + "/.vstprint.XXXXXX";
    } else if (m_desc.queue) {
        m_targetHost.clear();
        char temp[MAX_PATH];
        if (!GetTempPath(sizeof temp, temp)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return SP_ERROR;
        }
        m_tempHost = PathToHost(temp) + "/vstspool.XXXXXX";
    } else {
        // The file printer has nowhere to send a job without an output file.
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    m_file = openTemp(m_tempHost);
    if (!m_file) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return SP_ERROR;
    }
    // An output file takes the permissions of the one it replaces, or a new file's; a spool
    // file stays private.
    if (!m_targetHost.empty())
        fchmod(fileno(m_file), FileModeForTarget(m_targetHost));
    m_writer = PsPageWriter(m_file);
    m_failed = false;
    m_inPage = false;
    m_bandGiven = false;
    m_copies = m_mode.dmCopies > 0 ? m_mode.dmCopies : 1;
    return nextJobId();
}

int PrinterDC::startPage()
{
    if (!m_file || m_inPage) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (!m_writer.endPassedPage())
        m_failed = true;
    clearPage();
    m_inPage = true;
    m_pagePassedThrough = false;
    m_bandGiven = false;
    return 1;
}

int PrinterDC::endPage()
{
    if (!m_file || !m_inPage) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    m_inPage = false;
    if (!m_pagePassedThrough && !m_writer.writePage(*surface(), m_geometry, m_title))
        m_failed = true;
    if (m_failed) {
        SetLastError(ERROR_DISK_FULL);
        return SP_ERROR;
    }
    return 1;
}

int PrinterDC::endDoc()
{
    if (!m_file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (m_inPage)
        endPage();
    if (!m_writer.finish())
        m_failed = true;
    if (std::fflush(m_file) != 0 || fsync(fileno(m_file)) != 0)
        m_failed = true;
    if (std::fclose(m_file) != 0)
        m_failed = true;
    m_file = nullptr;
    bool done = false;
    if (!m_failed) {
        if (!m_targetHost.empty()) {
            done = std::rename(m_tempHost.c_str(), m_targetHost.c_str()) == 0;
        } else {
            std::string error;
            done = CupsSubmitFile(m_desc.name, m_tempHost, m_title, m_copies, m_mode.dmCollate == DMCOLLATE_TRUE,
                                  &error) > 0;
        }
    }
    // After a rename the temporary name is gone; otherwise this removes the spool file or what
    // was written of a failed job.
    unlink(m_tempHost.c_str());
    m_tempHost.clear();
    if (!done) {
        SetLastError(ERROR_DISK_FULL);
        return SP_ERROR;
    }
    return 1;
}

void PrinterDC::abortJob()
{
    if (!m_file)
        return;
    std::fclose(m_file);
    m_file = nullptr;
    unlink(m_tempHost.c_str());
    m_tempHost.clear();
    m_inPage = false;
}

int PrinterDC::abortDoc()
{
    if (!m_file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    abortJob();
    return 1;
}

int PrinterDC::passThrough(int inputSize, LPCSTR input)
{
    if (!m_file || !input || inputSize < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    WORD count;
    std::memcpy(&count, input, sizeof count);
    if (count > inputSize - 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // Outside StartPage and EndPage the bytes go into the driver's own page, as a PostScript
    // driver does: the PostScript shows the pages it separates itself, the driver the last one.
    if ((!m_inPage && !m_writer.beginPassedPage(m_geometry, m_title)) || !m_writer.writeRaw(input + 2, count)) {
        m_failed = true;
        SetLastError(ERROR_DISK_FULL);
        return SP_ERROR;
    }
    if (m_inPage)
        m_pagePassedThrough = true;
    return count;
}

// The resident font the selected logical font names: its face is the font's family, and its
// boldness (weight above 550) and slant are those asked for.
const DeviceFont* PrinterDC::selectedDeviceFont() const
{
    const GdiSlot& slot = state().font;
    LOGFONT lf{};
    if (!slot.object || slot.object->getObjectData(sizeof lf, &lf) < static_cast<int>(sizeof lf))
        return nullptr;
    const std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    for (const DeviceFont& font : m_deviceFonts)
        if (strcasecmp(font.family.c_str(), face.c_str()) == 0 && (font.weight > 550) == (lf.lfWeight > 550) &&
            font.italic == (lf.lfItalic != 0))
            return &font;
    return nullptr;
}

int PrinterDC::escape(int code, int inputSize, LPCSTR input, LPVOID output)
{
    switch (code) {
    case QUERYESCSUPPORT: {
        if (!input || inputSize < static_cast<int>(sizeof(int)))
            return 0;
        int asked;
        std::memcpy(&asked, input, sizeof asked);
        switch (asked) {
        case QUERYESCSUPPORT: case NEWFRAME: case NEXTBAND: case SETCOPYCOUNT: case PASSTHROUGH:
        case EPSPRINTING: case POSTSCRIPT_DATA: case POSTSCRIPT_IGNORE: case POSTSCRIPT_PASSTHROUGH:
        case GETPHYSPAGESIZE: case GETPRINTINGOFFSET: case GETSCALINGFACTOR: case ABORTDOC:
            return 1;
        case GETFACENAME: case DOWNLOADFACE:
            return m_deviceFonts.empty() ? 0 : 1;
        default:
            return 0;
        }
    }
    case NEWFRAME: return endPage();
    case ABORTDOC: return abortDoc();
    case NEXTBAND: {
        RECT* band = static_cast<RECT*>(output);
        if (!band || !m_file)
            return SP_ERROR;
        if (!m_bandGiven) {
            const bool start = !m_inPage;
            if (start && startPage() <= 0)
                return SP_ERROR;
            *band = RECT{0, 0, m_geometry.printableWidth, m_geometry.printableHeight};
            m_bandGiven = true;
            m_bandStartedPage = start;
            return 1;
        }
        *band = RECT{0, 0, 0, 0};
        m_bandGiven = false;
        // A page begun with StartPage is ended by EndPage.
        return m_bandStartedPage ? endPage() : 1;
    }
    case SETCOPYCOUNT: {
        if (!input || inputSize < static_cast<int>(sizeof(int)))
            return SP_ERROR;
        int copies;
        std::memcpy(&copies, input, sizeof copies);
        m_copies = std::clamp(copies, 1, m_desc.maxCopies);
        if (output)
            std::memcpy(output, &m_copies, sizeof m_copies);
        return 1;
    }
    case PASSTHROUGH: case POSTSCRIPT_DATA: case POSTSCRIPT_PASSTHROUGH:
        return passThrough(inputSize, input);
    case EPSPRINTING: case POSTSCRIPT_IGNORE:
        return 1;
    case GETFACENAME: {
        const DeviceFont* font = selectedDeviceFont();
        if (!font || !output)
            return SP_ERROR;
        std::memcpy(output, font->psName.c_str(), font->psName.size() + 1);
        return 1;
    }
    case DOWNLOADFACE: {
        // Every font the PPD lists is resident in the printer: there is nothing to download.
        if (m_deviceFonts.empty())
            return 0;
        return selectedDeviceFont() ? 0 : SP_ERROR;
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
        if (!output)
            return SP_ERROR;
        POINT value = code == GETPHYSPAGESIZE ? POINT{m_geometry.paperWidth, m_geometry.paperHeight}
                                              : POINT{m_geometry.offsetX, m_geometry.offsetY};
        std::memcpy(output, &value, sizeof value);
        return 1;
    }
    case GETSCALINGFACTOR: {
        if (!output)
            return SP_ERROR;
        const POINT none{0, 0};
        std::memcpy(output, &none, sizeof none);
        return 1;
    }
    default:
        return 0;
    }
}

PrinterDC* printerFromHandle(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || dc->kind() != DcKind::Printer) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<PrinterDC*>(dc);
}

} // namespace

HDC PrinterCreateDC(LPCSTR device, const void* devMode, bool information)
{
    PrinterDesc desc;
    if (!PrinterFind(device, &desc)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    DEVMODE mode = PrinterMergeDevMode(desc.defaults, static_cast<const DEVMODE*>(devMode));
    std::vector<DeviceFont> fonts;
    if (desc.queue)
        for (const std::string& name : CupsDeviceFonts(desc.name)) {
            DeviceFont font = PrinterParseDeviceFont(name);
            // GETFACENAME's buffer holds LF_FULLFACESIZE characters, a family a LOGFONT's face.
            if (name.size() < LF_FULLFACESIZE && font.family.size() < LF_FACESIZE)
                fonts.push_back(std::move(font));
        }
    auto dc = std::make_shared<PrinterDC>(std::move(desc), mode, information);
    dc->setDeviceFonts(std::move(fonts));
    if (!information && !dc->surface()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return static_cast<HDC>(GdiHandleAdd(dc));
}

DeviceFont PrinterParseDeviceFont(const std::string& psName)
{
    DeviceFont font;
    font.psName = psName;
    font.family = psName;
    font.symbol = strcasecmp(psName.c_str(), "Symbol") == 0 || strcasecmp(psName.c_str(), "ZapfDingbats") == 0;
    const size_t dash = psName.rfind('-');
    if (dash == std::string::npos || dash == 0)
        return font;
    // The part after the last dash is a style only when it is made of style words alone.
    static const struct {
        const char* word;
        int weight; // 0: leaves the weight
        bool italic;
    } words[] = {{"ExtraBold", 800, false}, {"SemiBold", 600, false}, {"DemiBold", 600, false},
                 {"Bold", 700, false},      {"Demi", 600, false},     {"Black", 900, false},
                 {"Heavy", 900, false},     {"Light", 300, false},    {"Medium", 500, false},
                 {"Book", 400, false},      {"Roman", 400, false},    {"Regular", 400, false},
                 {"Normal", 400, false},    {"Italic", 0, true},      {"Oblique", 0, true},
                 {"Inclined", 0, true},     {"Kursiv", 0, true}};
    std::string rest = psName.substr(dash + 1);
    int weight = 400;
    bool italic = false;
    while (!rest.empty()) {
        bool matched = false;
        for (const auto& w : words) {
            const size_t n = std::strlen(w.word);
            if (rest.size() >= n && strncasecmp(rest.c_str(), w.word, n) == 0) {
                weight = w.weight ? w.weight : weight;
                italic = italic || w.italic;
                rest.erase(0, n);
                matched = true;
                break;
            }
        }
        if (!matched)
            return font;
    }
    font.family = psName.substr(0, dash);
    font.weight = weight;
    font.italic = italic;
    return font;
}

std::vector<DeviceFont> PrinterDeviceFonts(const DeviceContext& dc)
{
    if (dc.kind() != DcKind::Printer)
        return {};
    return static_cast<const PrinterDC&>(dc).deviceFonts();
}

int PrinterDeviceCaps(const DeviceContext& dc, int index)
{
    const auto& printer = static_cast<const PrinterDC&>(dc);
    const PageGeometry& page = printer.geometry();
    bool colour = printer.colour();
    switch (index) {
    case DRIVERVERSION: return DM_SPECVERSION;
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return MulDiv(page.printableWidth, 254, page.dpiX * 10);
    case VERTSIZE: return MulDiv(page.printableHeight, 254, page.dpiY * 10);
    case HORZRES: return page.printableWidth;
    case VERTRES: return page.printableHeight;
    case BITSPIXEL: return colour ? 24 : 1;
    case PLANES: return 1;
    case NUMBRUSHES: case NUMPENS: return -1;
    case NUMCOLORS: return colour ? 256 : 2;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7E07;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT |
               RC_STRETCHDIB;
    case ASPECTX: return page.dpiY;
    case ASPECTY: return page.dpiX;
    case ASPECTXY: return static_cast<int>(std::sqrt(double(page.dpiX) * page.dpiX + double(page.dpiY) * page.dpiY));
    case LOGPIXELSX: return page.dpiX;
    case LOGPIXELSY: return page.dpiY;
    case COLORRES: return colour ? 24 : 1;
    case PHYSICALWIDTH: return page.paperWidth;
    case PHYSICALHEIGHT: return page.paperHeight;
    case PHYSICALOFFSETX: return page.offsetX;
    case PHYSICALOFFSETY: return page.offsetY;
    default: return 0;
    }
}

} // namespace platform

using namespace platform;

int StartDoc(HDC hdc, const DOCINFO* info)
{
    PrinterDC* dc = printerFromHandle(hdc);
    return dc ? dc->startDoc(info) : SP_ERROR;
}

int StartPage(HDC hdc)
{
    PrinterDC* dc = printerFromHandle(hdc);
    return dc ? dc->startPage() : SP_ERROR;
}

int EndPage(HDC hdc)
{
    PrinterDC* dc = printerFromHandle(hdc);
    return dc ? dc->endPage() : SP_ERROR;
}

int EndDoc(HDC hdc)
{
    PrinterDC* dc = printerFromHandle(hdc);
    return dc ? dc->endDoc() : SP_ERROR;
}

int AbortDoc(HDC hdc)
{
    PrinterDC* dc = printerFromHandle(hdc);
    return dc ? dc->abortDoc() : SP_ERROR;
}

HDC ResetDC(HDC hdc, const DEVMODE* devMode)
{
    PrinterDC* dc = printerFromHandle(hdc);
    if (!dc || dc->pageOpen() || !devMode)
        return nullptr;
    return dc->setMode(PrinterMergeDevMode(dc->mode(), devMode)) ? hdc : nullptr;
}

int Escape(HDC hdc, int escape, int inputSize, LPCSTR input, LPVOID output)
{
    PrinterDC* dc = printerFromHandle(hdc);
    return dc ? dc->escape(escape, inputSize, input, output) : SP_ERROR;
}
