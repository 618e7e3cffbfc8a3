// What only the printer files of platform/gdi share: the printer descriptions, the CUPS calls
// (printcups.cpp, the only file that includes the CUPS headers), the page encoder
// (printps.cpp) and the printer DC with its job (printdc.cpp).
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/print.h"

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------------------------
// printers.cpp: the printer list.

struct PrinterDesc {
    std::string name;
    std::string port;
    bool queue = false;     // a CUPS queue (else the built-in file printer)
    bool isDefault = false;
    DEVMODE defaults{};     // the printer's default device mode
    int maxCopies = 1;      // copies the printer makes itself
    DWORD status = 0;       // PRINTER_STATUS_ bits
    std::string comment;
    std::string location;
};

// The built-in printer first, then the CUPS queues; exactly one is the default.
std::vector<PrinterDesc> PrinterList();
// The printer of that name (case-insensitive); false when none.
bool PrinterFind(const char* name, PrinterDesc* out);
// The status bits of a CUPS queue's state, reasons and acceptance of jobs.
DWORD CupsStatusBits(int state, const std::string& reasons, bool accepting);
// `base` with the fields of `change` that its dmFields names (checked and clamped) applied.
DEVMODE PrinterMergeDevMode(const DEVMODE& base, const DEVMODE* change);

// The page a device mode describes, in device pixels.
struct PageGeometry {
    int dpiX = 300;
    int dpiY = 300;
    int paperWidth = 0;  // physical page
    int paperHeight = 0;
    int offsetX = 0;     // printable area inside it
    int offsetY = 0;
    int printableWidth = 0;
    int printableHeight = 0;
};
PageGeometry PrinterGeometry(const DEVMODE& mode);

// ---------------------------------------------------------------------------------------------
// printdc.cpp: what the DC core asks of printer DCs.

// A printer DC (or, with `information`, an information context without a raster) for a listed
// printer and an optional device mode; null with the last error set.
HDC PrinterCreateDC(LPCSTR device, const void* devMode, bool information);
// A font resident in a printer, as its PostScript name describes it: "Times-BoldItalic" is the
// family "Times", weight 700, italic. A name without a style part is a regular face of its own.
struct DeviceFont {
    std::string psName;
    std::string family;
    int weight = 400;
    bool italic = false;
    bool symbol = false; // Symbol and ZapfDingbats carry their own character sets
};
DeviceFont PrinterParseDeviceFont(const std::string& psName);
// The resident fonts of a printer DC (none for other DCs and for printers without a PPD).
std::vector<DeviceFont> PrinterDeviceFonts(const DeviceContext& dc);
// GetDeviceCaps of a DC of kind DcKind::Printer.
int PrinterDeviceCaps(const DeviceContext& dc, int index);

// ---------------------------------------------------------------------------------------------
// printcups.cpp

struct CupsQueue {
    std::string name;
    bool isDefault = false;
    bool a4 = false; // the queue's media default is A4 (else Letter)
    int state = 3;   // printer-state: 3 idle, 4 processing, 5 stopped
    std::string reasons; // printer-state-reasons, separated by commas
    bool accepting = true;
    std::string info;    // printer-info, the queue's description
    std::string location;
};
// The queues of the CUPS server; empty when none answers.
std::vector<CupsQueue> CupsListQueues();
// The PostScript names of the fonts resident in the queue's printer (its PPD's *Font lines); empty
// for a queue without a PPD.
std::vector<std::string> CupsDeviceFonts(const std::string& queue);
// The number of jobs of the queue not yet finished.
int CupsActiveJobs(const std::string& queue);
// Forgets the server and connection the CUPS library keeps, so that the next call reads the
// server from the environment again.
void CupsResetServer();
// Hands a finished PostScript file to a queue; the job id, or 0 with `error` set.
int CupsSubmitFile(const std::string& queue, const std::string& hostFile, const std::string& title, int copies,
                   bool collate, std::string* error);

// ---------------------------------------------------------------------------------------------
// printps.cpp: PostScript pages of a job.

// Writes a DSC document of raster pages into a file. The header goes out with the first page,
// so a job whose pages all came through the pass-through escape gets nothing of ours.
class PsPageWriter {
public:
    explicit PsPageWriter(std::FILE* out) : m_out(out) {}

    // The page raster (32-bit XRGB, rows top-down) placed on a paper of `geometry`.
    bool writePage(const Surface& raster, const PageGeometry& geometry, const std::string& title);
    // Bytes as they are.
    bool writeRaw(const void* data, size_t size);
    // Opens the page that PostScript passed through outside StartPage and EndPage goes into: the
    // document header first, unless something was written already, then the paper size.
    bool beginPassedPage(const PageGeometry& geometry, const std::string& title);
    // Shows the page opened by beginPassedPage, when one is open.
    bool endPassedPage();
    // The trailer, when a page was written.
    bool finish();
    int pages() const { return m_pages; }

private:
    bool put(const std::string& text);
    bool writeHeader(const std::string& title);
    std::FILE* m_out;
    int m_pages = 0;
    bool m_started = false;    // the header or passed-through bytes were written
    bool m_passedPage = false; // a page of passed-through PostScript is open
};

// A title made safe for a DSC comment: printable ASCII only, at most 200 characters.
std::string PsCommentText(const std::string& text);

} // namespace platform
