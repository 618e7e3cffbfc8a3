// Printers: the printer list, printer device contexts, print jobs, escapes, device capabilities
// and device mode records, with the customary names, records and values.
//
// Conventions of this module:
//  - The printers are a built-in PostScript-file printer, always listed first and named
//    PRINTER_FILE_NAME, followed by the queues of the CUPS server (none when no server answers).
//    Every printer takes PostScript; its driver name is PRINTER_DRIVER_NAME.
//  - A printer DC draws on a page raster at the device resolution, white at StartPage. At
//    EndPage the raster is encoded as one PostScript page (an image), unless the page received
//    PostScript through the pass-through escape: then what was passed through is the page.
//    PostScript passed through outside StartPage and EndPage goes into a page of the DC's own,
//    after the document header; that page is shown at the next StartPage or at EndDoc, so the
//    PostScript shows every page but its last itself.
//  - A job goes to a file when StartDoc names an output file (DOCINFO.lpszOutput), else to the
//    printer's CUPS queue. The built-in printer has no queue and needs an output file. A file is
//    written under a temporary name beside it and renamed over it by EndDoc, so a cancelled or
//    failed job never leaves a partial file; a queued job is spooled through a private temporary
//    file that is handed to CUPS by EndDoc and removed afterwards. No command line is built.
//  - Failures return the documented value (SP_ERROR, 0, -1 or NULL) with the last error set.
#pragma once

#include "platform/gdi/gdi.h"

// ---------------------------------------------------------------------------------------------
// Names

#define PRINTER_FILE_NAME "PostScript File"
#define PRINTER_FILE_PORT "FILE:"
#define PRINTER_DRIVER_NAME "VSTPS"

// Error codes of the printer calls.
#define ERROR_INVALID_LEVEL 124L
#define ERROR_INVALID_PRINTER_NAME 1801L
#define ERROR_PRINT_CANCELLED 63L

// ---------------------------------------------------------------------------------------------
// Device mode and device names records

#define CCHDEVICENAME 32
#define CCHFORMNAME 32
#define DM_SPECVERSION 0x0401

// dmFields bits.
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L
#define DM_COLLATE 0x00008000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define DMDUP_SIMPLEX 1
#define DMCOLLATE_FALSE 0
#define DMCOLLATE_TRUE 1

// The printer form of the device mode record (no display fields are used by printers).
typedef struct _devicemodeA {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength; // tenths of a millimetre
    short dmPaperWidth;  // tenths of a millimetre
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality; // dots per inch when positive
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
} DEVMODE, *LPDEVMODE;

// Offsets (in characters from the start of the record) of the driver, device and port names.
typedef struct tagDEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
} DEVNAMES, *LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

// ---------------------------------------------------------------------------------------------
// The printer list

#define PRINTER_ENUM_LOCAL 0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040

typedef struct _PRINTER_INFO_5A {
    LPSTR pPrinterName;
    LPSTR pPortName;
    DWORD Attributes;
    DWORD DeviceNotSelectedTimeout;
    DWORD TransmissionRetryTimeout;
} PRINTER_INFO_5, *LPPRINTER_INFO_5;

// Level 5 only. The records come first in `buffer`, their texts after them. FALSE with
// ERROR_INSUFFICIENT_BUFFER and `needed` set when the buffer is too small (a null buffer with
// size 0 asks for the size); ERROR_INVALID_LEVEL for another level.
BOOL EnumPrinters(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                  LPDWORD returned);
// One printer's settings and state (level 2): names, driver, comment and location, the status
// bits and the number of jobs waiting in its queue. The built-in printer is always ready, with
// no jobs, comment or location; a CUPS queue reports its state, the reasons for it, its
// description (the comment) and location, and its active jobs.
typedef struct _PRINTER_INFO_2A {
    LPSTR pServerName;
    LPSTR pPrinterName;
    LPSTR pShareName;
    LPSTR pPortName;
    LPSTR pDriverName;
    LPSTR pComment;
    LPSTR pLocation;
    DEVMODE* pDevMode;
    LPSTR pSepFile;
    LPSTR pPrintProcessor;
    LPSTR pDatatype;
    LPSTR pParameters;
    LPVOID pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
} PRINTER_INFO_2, *LPPRINTER_INFO_2;

// Status bits of PRINTER_INFO_2.
#define PRINTER_STATUS_PAUSED 0x00000001
#define PRINTER_STATUS_ERROR 0x00000002
#define PRINTER_STATUS_PENDING_DELETION 0x00000004
#define PRINTER_STATUS_PAPER_JAM 0x00000008
#define PRINTER_STATUS_PAPER_OUT 0x00000010
#define PRINTER_STATUS_MANUAL_FEED 0x00000020
#define PRINTER_STATUS_PAPER_PROBLEM 0x00000040
#define PRINTER_STATUS_OFFLINE 0x00000080
#define PRINTER_STATUS_IO_ACTIVE 0x00000100
#define PRINTER_STATUS_BUSY 0x00000200
#define PRINTER_STATUS_PRINTING 0x00000400
#define PRINTER_STATUS_OUTPUT_BIN_FULL 0x00000800
#define PRINTER_STATUS_NOT_AVAILABLE 0x00001000
#define PRINTER_STATUS_WAITING 0x00002000
#define PRINTER_STATUS_PROCESSING 0x00004000
#define PRINTER_STATUS_INITIALIZING 0x00008000
#define PRINTER_STATUS_WARMING_UP 0x00010000
#define PRINTER_STATUS_TONER_LOW 0x00020000
#define PRINTER_STATUS_NO_TONER 0x00040000
#define PRINTER_STATUS_PAGE_PUNT 0x00080000
#define PRINTER_STATUS_USER_INTERVENTION 0x00100000
#define PRINTER_STATUS_OUT_OF_MEMORY 0x00200000
#define PRINTER_STATUS_DOOR_OPEN 0x00400000
#define PRINTER_STATUS_SERVER_UNKNOWN 0x00800000

// A handle of a listed printer (`defaults` is not used); FALSE with
// ERROR_INVALID_PRINTER_NAME for an unknown one.
BOOL OpenPrinter(LPSTR name, HANDLE* printer, LPVOID defaults);
// Frees a printer handle; FALSE with ERROR_INVALID_HANDLE for a stale one. Zero is harmless.
BOOL ClosePrinter(HANDLE printer);
// Level 2 only, asked of the printer when called. The record comes first in `buffer`, its texts
// and device mode after it. FALSE with ERROR_INSUFFICIENT_BUFFER and `needed` set when the buffer
// is too small (a null buffer with size 0 asks for the size); ERROR_INVALID_LEVEL for another
// level, ERROR_INVALID_HANDLE for a stale handle and ERROR_INVALID_PRINTER_NAME when the printer
// has gone.
BOOL GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);

// The default printer's name: the CUPS default queue, else the built-in printer. `size` is in
// characters and is set to the length needed (with the terminator); FALSE with
// ERROR_INSUFFICIENT_BUFFER when it does not fit.
BOOL GetDefaultPrinter(LPSTR buffer, LPDWORD size);

// ---------------------------------------------------------------------------------------------
// Device capabilities and device modes

#define DC_FIELDS 1
#define DC_PAPERS 2
#define DC_PAPERSIZE 3
#define DC_BINS 6
#define DC_DUPLEX 7
#define DC_SIZE 8
#define DC_EXTRA 9
#define DC_VERSION 10
#define DC_DRIVER 11
#define DC_ENUMRESOLUTIONS 13
#define DC_PAPERNAMES 16
#define DC_ORIENTATION 17
#define DC_COPIES 18
#define DC_COLORDEVICE 32

// For a listed printer (`port` is not checked): the count of entries written to (or, with a
// null output, needed by) the list capabilities (DC_PAPERS: WORD codes; DC_PAPERSIZE: POINTs in
// tenths of a millimetre; DC_PAPERNAMES: 64-character names; DC_ENUMRESOLUTIONS: LONG pairs
// x, y), or the value of the others. -1 for an unknown printer or capability.
int DeviceCapabilities(LPCSTR device, LPCSTR port, WORD capability, LPSTR output, const DEVMODE* devMode);

#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
#define DM_IN_BUFFER DM_MODIFY
#define DM_IN_PROMPT DM_PROMPT
#define DM_OUT_BUFFER DM_COPY

// `printer` is not used (printers are named by `device`). Mode 0: the size of the record.
// DM_OUT_BUFFER: the printer's defaults, changed by the fields of `input` that its dmFields
// names when DM_IN_BUFFER is set, written to `output`; IDOK. The printers here have no
// properties dialog, so DM_IN_PROMPT changes nothing. -1 for an unknown printer.
LONG DocumentProperties(HWND owner, HANDLE printer, LPSTR device, DEVMODE* output, const DEVMODE* input,
                        DWORD mode);

// ---------------------------------------------------------------------------------------------
// Jobs

#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)

typedef struct _DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;   // an output file (Windows-style path), or null for the printer's queue
    LPCSTR lpszDatatype; // ignored: every job is PostScript
    DWORD fwType;        // DI_APPBANDING: the application draws each page in the bands NEXTBAND gives
} DOCINFO, *LPDOCINFO;
#define DI_APPBANDING 0x00000001

// Begins a job on a printer DC: a job id above 0, else SP_ERROR (a job already open, no output
// file for the built-in printer, a file or spool file that cannot be created).
int StartDoc(HDC hdc, const DOCINFO* info);
// Clears the page raster to white; above 0 on success, SP_ERROR without a job or when the raster
// cannot be allocated.
int StartPage(HDC hdc);
// Writes the page; above 0, or SP_ERROR (the job then fails at EndDoc).
int EndPage(HDC hdc);
// Finishes the file (renamed over the output file) or hands the spool file to the queue; above 0
// on success. SP_ERROR when the job failed: nothing is left behind then.
int EndDoc(HDC hdc);
// Drops the job and every file it made; nothing is queued. Above 0, SP_ERROR without a job.
int AbortDoc(HDC hdc);
// Applies a new device mode (orientation, paper, resolution) to a printer DC between pages;
// returns the DC, or null for a bad DC or while a page is open.
HDC ResetDC(HDC hdc, const DEVMODE* devMode);

// Escapes.
#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define QUERYESCSUPPORT 8
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
#define GETSCALINGFACTOR 14
#define SETCOPYCOUNT 17
#define PASSTHROUGH 19
#define EPSPRINTING 33
#define POSTSCRIPT_DATA 37
#define POSTSCRIPT_IGNORE 38
#define GETFACENAME 513
#define DOWNLOADFACE 514
#define POSTSCRIPT_PASSTHROUGH 4115

// QUERYESCSUPPORT (input: the int escape) answers 1 for a supported escape, else 0. NEWFRAME ends
// the page and starts the next. NEXTBAND (output: RECT) gives the whole page as the first band,
// then an empty band, which ends the page unless StartPage began it (EndPage ends that one). SETCOPYCOUNT (input: int, output: int or null) sets the
// copies of a queued job (1..999). PASSTHROUGH, POSTSCRIPT_DATA and POSTSCRIPT_PASSTHROUGH
// (input: a WORD count followed by that many bytes, bounded by `inputSize`) write the bytes into
// the job as they are. EPSPRINTING and POSTSCRIPT_IGNORE are accepted. GETPHYSPAGESIZE and
// GETPRINTINGOFFSET (output: POINT) give the paper size and the printable offset in device
// units. GETSCALINGFACTOR (output: POINT) gives the exponents of 2 by which the device scales
// what it is given: 0 and 0, the printers print at their own resolution. GETFACENAME and
// DOWNLOADFACE are supported by a printer whose PPD lists resident fonts (EnumFontFamilies reports
// them as DEVICE_FONTTYPE families): GETFACENAME (output: LF_FULLFACESIZE characters) gives the
// PostScript name of the resident font that the selected font names; DOWNLOADFACE (input: a DWORD
// mode, 0 asks, 1 downloads) answers 0, a resident font needs no download. Both SP_ERROR when the
// selected font is not resident. Above 0 on success, 0 for an unsupported escape, SP_ERROR on failure.
int Escape(HDC hdc, int escape, int inputSize, LPCSTR input, LPVOID output);

namespace platform {

// Tests: whether the CUPS server is asked for queues and the default (on by default; the
// environment variable VISTELLE_NO_CUPS=1 turns it off at start-up).
void PrinterSetCupsEnabled(bool enabled);

} // namespace platform
