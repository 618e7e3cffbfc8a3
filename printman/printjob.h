// The print manager's records: the print request a client fills (PrintRequest), the job block
// that holds the settings and the working state of one print (PrintJobBlock), the pages of a run
// (PrintPageEntry) and the engine state the run keeps beside them (PrnEngineState).
//
// Conventions of the print manager: lengths are world units (1/254000 inch), rectangles are
// left, top, right, bottom with y upwards and the page centred on the origin. Functions return 1
// (or a count) for success and 0 for failure unless their block says otherwise. A request owns
// its job block. The block is three records of different lifetimes (the settings, the printer's
// facts and the run's state); it owns the parts their types say it owns, and a copy of the block
// copies each part as its type says.
// User-interface thread only: one print runs at a time.
#pragma once

#include "colour/colour.h"
#include "foundation/affine.h"
#include "foundation/worldrect.h"
#include "gdiutils/gdiutils.h"
#include "printman/customlayout.h"
#include "platform/gdi/print.h"
#include "platform/system/types.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

class WUdxHead;
struct ColorTransformStep;
struct PrintRequest;
struct PrnPsOutput;
struct ScaledDC;
struct SheetLayout;
struct SheetCursor;
struct CellCursor;

// ---------------------------------------------------------------------------------------------
// Callbacks of a client

// Draws page `page` (1-based, from the job's page list) into the pipeline.
typedef int (*PrnDrawPageProc)(WUdxHead* pipeline, LONG page, LONG selectionOnly, PrintRequest* request);
// 1 when the page wants landscape, 0 for portrait.
typedef int (*PrnOrientationProc)(WUdxHead* pipeline, LONG page, PrintRequest* request);
// Receives the progress in percent (0 to 100); a non-zero result stops the job.
typedef int (*PrnProgressProc)(int percent, PrintRequest* request);
// Plays an embedded object of the client into the pipeline; 1 on success.
typedef int (*PrnObjectPlayProc)(WUdxHead* pipeline, void* object, LONG unused);

// The client's object player and 16 bytes of its data, handed as one block to the printer's
// draw context.
struct PrnObjectPlayer {
    PrnObjectPlayProc Proc = nullptr;
    BYTE Data[16] = {};
};

// ---------------------------------------------------------------------------------------------
// Bits of the job block's flag words

enum : DWORD {
    PrnFlagAllPages = 1u << 0,
    PrnFlagSelectionOnly = 1u << 1,
    PrnFlagPageSelection = 3u << 2, // 0 range, 1 the request's pages, 2 the current page, 3 typed
    PrnFlagToFile = 1u << 4,
    PrnFlagStripCtrlD = 1u << 5,
    PrnFlagCollate = 1u << 6,
    PrnFlagOutputKind = 3u << 7,
    PrnFlagSeparations = 1u << 9,
    PrnFlagSepOption6011 = 1u << 10,
    PrnFlagEveryPlate = 1u << 11,
    PrnFlagLandscape = 1u << 12,
    PrnFlagCustomScreens = 1u << 13,
};
constexpr int PrnOutputKindShift = 7;
// Output kinds (bits 7 and 8 of Flags).
enum PrnOutputKind : int { PrnOutputDriver = 0, PrnOutputPsPrinter = 1, PrnOutputPsFile = 2, PrnOutputNone = 3 };

enum : DWORD {
    PrnFlag2Scaled = 1u << 1, // the Layout page's placement was read back at another size than 100 %
    PrnFlag2Centre = 1u << 2,
    PrnFlag2Fit = 1u << 3,
    PrnFlag2KeepProportions = 1u << 4,
    PrnFlag2Tile = 1u << 5,
    PrnFlag2Negative = 1u << 6,
    PrnFlag2Mirror = 1u << 10,
    PrnFlag2InksAsProcess = 1u << 11, // spot colours print on the process plates
    PrnFlag2JobInfo = 1u << 14,
    PrnFlag2CropMarks = 1u << 15,
    PrnFlag2FileInfo = 1u << 16,
    PrnFlag2PageNumbers = 1u << 17,
    PrnFlag2MarksInside = 1u << 18,
    PrnFlag2Registration = 1u << 19,
    PrnFlag2Densitometer = 1u << 20,
    PrnFlag2ColourBar = 1u << 21,
    PrnFlag2ScaleToPrintable = 1u << 22, // every sheet's printed area scaled into the printable area
    PrnFlag2ContentsShown = 1u << 23, // the preview draws the pages' contents (else placeholders)
    PrnFlag2PreviewColour = 1u << 24, // the preview shows plates in colour, else grey; every device query sets it
    PrnFlag2ScanCurrent = 1u << 25,
};

// The colour mapping of the print (bits 15 and 16 of Flags3; neither: colours print as they are).
enum : DWORD {
    PrnFlag3MapGrey = 1u << 15,  // every colour prints as its grey level
    PrnFlag3MapBlack = 1u << 16, // everything drawn prints black
};

enum : DWORD {
    PrnCapsDuplex = 1u << 0,
    PrnCapsDriverCopies = 1u << 1,
    PrnCapsPostScript = 1u << 2,
    PrnCapsQueryBit = 1u << 3,
    PrnCapsColour = 1u << 4,
    PrnCapsAppBanding = 1u << 5,
};

// ---------------------------------------------------------------------------------------------
// Pages and engine state

// One page of a run.
struct PrintPageEntry {
    LONG PageNumber = 0;  // the client's page number
    DWORD EntryFlags = 0; // bit 0 centre, bit 1 fit, bit 2 keep proportions (from Flags2 bits 2-4)
    LONG DrawCount = 0;   // items drawn (the progress estimate)
    WorldRect Bounds{};   // drawn bounds, world units
    RECT Placement{};     // stored placement on the paper (origin top-left, y down); empty: none
};

// What the run keeps beside the job block: the progress window, the current page and plate, the
// band, the folder of a print-to-file job and the printer's draw context.
struct PrnEngineState {
    HWND ProgressWindow = nullptr;
    DWORD ProgressFlags = 0; // bit 1: no progress reports
    LONG CurrentPage = 0;
    ColorValue CurrentPlate{};
    WorldRect BandRect{};
    WorldRect BandRectCopy{};
    LONG SavedCopies = 1;
    char SavedDir[260] = {};
    bool ForPreview = false;
    LONG OffsetX = 0;
    LONG OffsetY = 0;
    AffineMatrix Matrix{};
    GduDrawContext DrawContext{};
    // The colour context's output-transform choice before the engine started; the stop gives it
    // back, so a print leaves the user's setting as it found it.
    int PreviousOutputTransform = 0;
    // The PostScript engine's records of the job (printman/psoutput.h).
    std::unique_ptr<PrnPsOutput> Ps;

    PrnEngineState() = default;
    PrnEngineState(const PrnEngineState&) = delete;
    PrnEngineState& operator=(const PrnEngineState&) = delete;
    ~PrnEngineState();
};

// What the job information sheet holds and where it goes (printman/ui/jobinfo.h).
struct JobInfoOptions {
    DWORD InfoFlags = 0;
    std::string InfoFolder;   // folder of the text file
    std::string InfoTextFile; // the text file's name
    std::string InfoDevice;   // the printer of the printed sheet (with InfoDriver; empty: the job's)
    std::string InfoDriver;
    std::string InfoOutput;   // the file the printed sheet goes to; empty: the printer itself
};

// The progress record of a run (ProgressTexts).
struct PrintProgress {
    LONG Total = 0;
    LONG Done = 0;
    LONG LastDrawCount = 0;
    LONG LastPage = 0;
    LONG LastPlate = 999;
    LONG LastTile = 0;
    LONG LastCells = 0;
};

// ---------------------------------------------------------------------------------------------
// Parts of the job block that copy with it

// How an owned part of a job block goes into a copy of the block: as a copy of its own (none
// when memory runs out for it), or not at all, for what belongs to one run (the run of the copy
// makes its own).
enum class PrnCopy { Deep, None };

// An owned object of a job block, deleted with it and copied as `How` says. Moving hands it
// over.
template <class T, PrnCopy How>
class PrnOwned {
public:
    PrnOwned() = default;
    PrnOwned(const PrnOwned& other) : m_p(copyOf(other)) {}
    PrnOwned& operator=(const PrnOwned& other)
    {
        if (this != &other)
            m_p.reset(copyOf(other));
        return *this;
    }
    PrnOwned(PrnOwned&&) = default;
    PrnOwned& operator=(PrnOwned&&) = default;
    PrnOwned& operator=(std::unique_ptr<T>&& p)
    {
        m_p = std::move(p);
        return *this;
    }

    T* get() const { return m_p.get(); }
    T* operator->() const { return m_p.get(); }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    friend bool operator==(const PrnOwned& a, std::nullptr_t) { return !a; }
    friend bool operator!=(const PrnOwned& a, std::nullptr_t) { return bool(a); }
    // Takes the object (null: none), deleting the one held.
    void reset(T* p = nullptr) { m_p.reset(p); }

private:
    static T* copyOf(const PrnOwned& other)
    {
        if constexpr (How == PrnCopy::Deep)
            return other.m_p ? new (std::nothrow) T(*other.m_p) : nullptr;
        else
            return nullptr;
    }

    std::unique_ptr<T> m_p;
};
template <class T>
using PrnValuePtr = PrnOwned<T, PrnCopy::Deep>;
template <class T>
using PrnRunOwned = PrnOwned<T, PrnCopy::None>;

// An owned array of a job block with its count of entries, copied with the block as
// PrnValuePtr copies its object.
template <class T>
class PrnValueArray {
public:
    PrnValueArray() = default;
    PrnValueArray(const PrnValueArray& other) { *this = other; }
    PrnValueArray& operator=(const PrnValueArray& other)
    {
        if (this == &other)
            return *this;
        T* copy = other.m_count > 0 ? new (std::nothrow) T[static_cast<size_t>(other.m_count)] : nullptr;
        if (copy)
            std::copy(other.m_p.get(), other.m_p.get() + other.m_count, copy);
        reset(copy, copy ? other.m_count : 0);
        return *this;
    }
    PrnValueArray(PrnValueArray&&) = default;
    PrnValueArray& operator=(PrnValueArray&&) = default;

    T* get() const { return m_p.get(); }
    T& operator[](size_t i) const { return m_p[i]; }
    explicit operator bool() const { return m_p != nullptr; }
    friend bool operator==(const PrnValueArray& a, std::nullptr_t) { return !a; }
    friend bool operator!=(const PrnValueArray& a, std::nullptr_t) { return bool(a); }
    // Takes the array of `count` entries made with new[] (null: none), deleting the one held.
    void reset(T* p = nullptr, LONG count = 0)
    {
        m_p.reset(p);
        m_count = p && count > 0 ? count : 0;
    }

private:
    std::unique_ptr<T[]> m_p;
    LONG m_count = 0;
};

// A link to something a run uses but does not own (its pipeline): a copy of the block starts
// unlinked.
template <class T>
class PrnRunLink {
public:
    PrnRunLink() = default;
    PrnRunLink(T* p) : m_p(p) {}
    PrnRunLink(const PrnRunLink&) {}
    PrnRunLink& operator=(const PrnRunLink&)
    {
        m_p = nullptr;
        return *this;
    }
    PrnRunLink& operator=(T* p)
    {
        m_p = p;
        return *this;
    }
    operator T*() const { return m_p; }
    T* operator->() const { return m_p; }

private:
    T* m_p = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The job block, by lifetime

// The printer's device, driver and port joined by commas, split in place: the names point into
// the text, so a copy points into its own text.
struct PrnDeviceText {
    char DeviceText[340] = {};
    char* DeviceName = nullptr;
    char* DriverName = nullptr;
    char* PortName = nullptr;

    PrnDeviceText() = default;
    PrnDeviceText(const PrnDeviceText& other) { *this = other; }
    PrnDeviceText& operator=(const PrnDeviceText& other);
};

// What the client asked for and the user chose: kept in the request's block from print to
// print, taken into the dialogs' working copy and back on OK.
struct PrintJobSettings {
    // The client's request (PrnRequestToJob).
    char Title[54] = {};
    BYTE ClientKind = 0;
    void* AppData = nullptr;
    LONG Precision = 45000000;
    WorldRect PageRect{};
    LONG ClientValue = 0;
    LONG PageCount = 1;
    LONG HasPageFormat = 0;
    char OutputFile[80] = {};
    char DocName[260] = {};
    char OutputDir[260] = {};
    PrnObjectPlayer ObjectPlayer;
    PrnDrawPageProc DrawPage = nullptr;
    PrnOrientationProc PageOrientation = nullptr;
    PrintRequest* Request = nullptr;
    ::ColorContext* ColorContext = nullptr; // the request's (never owned)
    LONG NupRequested = 0;
    LONG NupFromRequest = 0;
    // The pages, the layout and the options of the print.
    LONG Interactive = 1;
    LONG OrientationAnswer = 0;
    LONG FirstPage = 1;
    LONG LastPage = 1;
    LONG LayoutType = 1;
    LONG PagesDown = 1;
    LONG PagesAcross = 1;
    LONG LayoutOption = 0;
    LONG GutterX = 63500;
    LONG GutterY = 63500;
    LONG PageParity = 0;
    DWORD Flags = 0;
    LONG PreviewPlateMode = 5;
    LONG PreviewPlate = 100;
    DWORD Flags2 = 0;
    DWORD Flags3 = 0;
    LONG OffsetX = 0;
    LONG OffsetY = 0;
    LONG Copies = 1;
    LONG ScaleX = 100;
    LONG ScaleY = 100;
    LONG FountainSteps = 64;
    LONG Flatness = 100;
    LONG RequestOption = 2;
    LONG TileOverlap = 0;
    LONG MarginsComputed = 1;
    LONG MarginLeft = 0;
    LONG MarginTop = 0;
    LONG MarginRight = 0;
    LONG MarginBottom = 0;
    LONG FramePages = 0;
    LONG FrameInset = 0;
    // Settings of the print and options dialogs.
    char PageRangeText[64] = {}; // the typed page range (Flags bits 2 and 3 both set)
    LONG PathPointLimit = 1500;  // the largest number of points of a PostScript path
    // The advanced separations dialog's spot function entry (0: the first built-in one); not 0,
    // the job prints custom screens.
    WORD AdvancedScreenValue = 0;
    LONG ScreenFrequency = 0;    // lines per inch; 0: the plates' default screens
    Angle ScreenAngle = 45000000; // the job's halftone screen angle
    LONG MaxSpread = 1763;       // automatic spreading: the largest spread (world units)
    LONG TextAboveSize = 63500;  // and the text size above which text is spread
    LONG PrepressValues[16] = {}; // the prepress options, mirrored in the print profile
    LONG PrepressCurrent = 0;    // the prepress option shown
    LONG MarkOption5070 = 0;     // the crop-mark option of the options dialog
    // The print style (printman/printstyle.h): the items it records (item i is bit i % 8 of byte
    // i / 8), its name, and whether an item it records changed since it was loaded or saved.
    BYTE StyleItems[10] = {};
    char StyleName[61] = {};
    LONG StyleModified = 0;
    char LayoutName[31] = {};    // the name the layout was chosen by
    PrnValuePtr<JobInfoOptions> JobInfo; // the job information sheet; none until chosen
    char NupPresetName[31] = {}; // the tiling preset chosen on the Layout page
    LONG NupPresetIndex = 0;     // its position in the page's list (0: none)
    ::CustomLayout CustomLayout; // the grid of layout 4096 (and of a built-in layout chosen)
    LONG CustomLayoutCode = 0;   // 4096 + the chosen custom layout's position in the list
};

// What the device query (printdevice.cpp) finds out about the chosen printer; read again when
// the printer or its settings change.
struct PrinterFacts : PrnDeviceText {
    PrnValuePtr<DEVMODE> DevMode;
    DWORD DeviceCaps = 0;
    LONG DpiX = 300;
    LONG DpiY = 300;
    LONG PaperWidth = 0;
    LONG PaperHeight = 0;
    LONG PrintableWidth = 0;
    LONG PrintableHeight = 0;
    LONG PrintableLeft = 0;
    LONG PrintableTop = 0;
    LONG PaperCode = 0;
    // The driver's print quality setting (0 when its settings record has none) and the resolutions
    // (dots per inch across, down) the driver offers; the device query fills them when asked to
    // list the resolutions.
    LONG DriverResolution = 0;
    std::vector<POINT> Resolutions;
};

// What the scan, the preview and the print run work out: the page entries and the page list,
// the sheet layout and its cursors, the plates and tiles, and the state of the run under way.
// A copy of the block takes the worked-out parts along (the dialogs' working copy places cells
// and chooses pages); the engine state, the progress record and the pipeline stay with the
// run that made them.
struct PrintRunState {
    LONG PlateCount = 1;
    LONG TileWidth = 0;
    LONG TileHeight = 0;
    LONG TilesAcross = 1;
    LONG TileCount = 0;
    LONG PagesStarted = 0;
    LONG SheetsStarted = 0;
    LONG TilesStarted = 0;
    LONG CellsDrawn = 0;
    LONG ScanItemCount = 0;
    WorldRect PrintArea{};
    // The printer's scaled device context while a printer-driver job runs (not owned: the router
    // creates and deletes it).
    ScaledDC* Output = nullptr;
    BYTE Cancelled = 0;
    LONG PreviewOwned = 0;
    PrnValuePtr<SheetLayout> Layout;
    PrnValuePtr<SheetCursor> Sheet;
    PrnValuePtr<CellCursor> Cell;
    PrnValueArray<PrintPageEntry> Pages; // PageCount entries
    PrnValueArray<LONG> PageList;        // PageCount page numbers
    PrnRunOwned<PrnEngineState> PsState;
    PrnRunOwned<PrintProgress> ProgressTexts;
    PrnRunLink<WUdxHead> Pipeline;
};

// The job block: a copy is a whole independent block (PrnJobCopy), its parts copied as their
// types say.
struct PrintJobBlock : PrintJobSettings, PrinterFacts, PrintRunState {
    // Out of line: the sheet layout's parts are complete only there.
    PrintJobBlock();
    PrintJobBlock(const PrintJobBlock& other);
    PrintJobBlock& operator=(const PrintJobBlock& other);
    ~PrintJobBlock();
};

inline int PrnJobOutputKind(const PrintJobBlock* job)
{
    return static_cast<int>((job->Flags & PrnFlagOutputKind) >> PrnOutputKindShift);
}
inline void PrnJobSetOutputKind(PrintJobBlock* job, int kind)
{
    job->Flags = (job->Flags & ~DWORD(PrnFlagOutputKind)) | (DWORD(kind & 3) << PrnOutputKindShift);
}

// ---------------------------------------------------------------------------------------------
// printjob.cpp: life of a job block

// A new block with the defaults (the device query included); null when memory runs out.
PrintJobBlock* PrnJobNew();
// Writes the defaults into an existing block and queries the printer.
void PrnJobSetDefaults(PrintJobBlock* job);
// A new block, an independent deep copy of `job`; null when memory runs out.
PrintJobBlock* PrnJobDuplicate(const PrintJobBlock* job);
// Makes `destination` an independent copy of `source`: the settings, the printer's facts and
// the run's worked-out parts; the destination is left without engine state, progress record and
// pipeline.
void PrnJobCopy(PrintJobBlock* destination, const PrintJobBlock* source);
// Releases every owned part once, then the block; null is harmless.
void PrnJobFree(PrintJobBlock* job);
// True when LayoutType, PagesDown and PagesAcross are all 1.
bool PrnJobIsOneUp(const PrintJobBlock* job);
// When the request names its pages (the pages are then the names' places in its list, from 0):
// true, and the name of the page entry at pageIndex on a sheet of one page, none on a sheet of
// several. False when the request names no pages.
bool PrnNamedPage(const PrintJobBlock* job, LONG pageIndex, std::string* name);
// The paper of the request's remembered block: size (world units), paper code and landscape;
// each out-parameter optional. 0 without a request or block.
int PrnGetPaperInfo(const PrintRequest* request, SIZE* paperSize, LONG* paperCode, BOOL* landscape);

// ---------------------------------------------------------------------------------------------
// printdevice.cpp: the chosen printer

// Resolves the printer's names, fetches or refreshes its device mode and reads its resolution,
// paper, printable area and capabilities into the block. 0 when no printer can be resolved or its
// device mode cannot be obtained.
int PrnQueryDevice(PrintJobBlock* job, int listResolutions, int deviceResolution);
// The default printer's "device,driver,port" into DeviceText; 0 when there is no printer.
int PrnGetDefaultPrinter(PrintJobBlock* job);
// Completes a known device name with its driver and port (a port chosen before stays); 0 when the
// device is not listed.
int PrnLookupDevice(PrintJobBlock* job);
// 1 when the printer takes PostScript.
int PrnIsPostScript(PrintJobBlock* job, HDC informationContext);
// Splits DeviceText in place into the device, driver and port names.
void PrnSplitDeviceText(PrintJobBlock* job);
// Fills a combo box with one entry "device, port" per printer and selects the entry of `device`
// and `port` when it is listed, else the first; 0 when no printer is installed.
int PrnFillPrinterList(HWND combo, LPCSTR device, LPCSTR port);
// Makes the combo's entry `index` the job's printer (device and port; the driver is looked up
// and the device mode fetched again by the next PrnQueryDevice).
void PrnSelectListedPrinter(HWND combo, int index, PrintJobBlock* job);
// Makes the printer of `device` and `port` the job's printer, with the orientation, paper and
// scale that `mode` (may be null) gives; the rest of its device mode is the driver's. 0 when the
// printer cannot be queried: the job then has the default printer.
int PrnJobUsePrinter(PrintJobBlock* job, LPCSTR device, LPCSTR port, const DEVMODE* mode);
// 1 when either record is missing or a setting that places the page on the paper (orientation,
// paper size, length and width, scale) is given in both and differs; else 0.
int PrnDevModeDiffers(const DEVMODE* before, const DEVMODE* after);
