// Life of a job block: defaults, duplicates, deep copies and release.
#include "printman/printjob.h"

#include "printman/printprofile.h"
#include "printman/printrequest.h"
#include "printman/sheetlayout.h"

#include <cstring>
#include <new>

namespace {

// The PostScript preference of the largest number of points of a path.
constexpr UINT kPrefPathPointLimit = 12512;

} // namespace

PrintJobBlock::~PrintJobBlock()
{
    delete[] Pages;
    delete[] PageList;
    PrnLayoutFree(Layout);
    delete Sheet;
    delete Cell;
}

void PrnJobSetDefaults(PrintJobBlock* job)
{
    if (!job)
        return;
    job->Interactive = 1;
    job->OrientationAnswer = 0;
    job->PageCount = 1;
    job->LastPage = 1;
    job->FirstPage = 1;
    job->LayoutType = 1;
    job->PagesDown = 1;
    job->PagesAcross = 1;
    job->GutterX = 63500;
    job->GutterY = 63500;
    job->LayoutOption = 0;
    job->HasPageFormat = 0;
    job->Precision = 45000000;
    job->RequestOption = 2;
    job->Flags |= PrnFlagAllPages;
    job->Flags &= ~DWORD(PrnFlagSelectionOnly | PrnFlagToFile | PrnFlagStripCtrlD | PrnFlagCollate |
                         PrnFlagSeparations | PrnFlagSepOption6011 | PrnFlagCustomScreens);
    // Bits 1, 2, 3, 5, 6 to 13 and 15 to 21 cleared; bit 4 (keep proportions) set.
    job->Flags2 &= ~DWORD(0x2 | 0x4 | 0x8 | 0x20 | 0x3FC0 | 0x3F8000);
    job->Flags2 |= PrnFlag2KeepProportions;
    job->OffsetX = 0;
    job->OffsetY = 0;
    job->Copies = 1;
    job->ScaleX = 100;
    job->ScaleY = 100;
    std::memset(job->DeviceText, 0, sizeof job->DeviceText);
    job->DeviceName = job->DriverName = job->PortName = nullptr;
    PrnQueryDevice(job, 0, 0);
    job->Flatness = 100;
    job->PageRangeText[0] = '\0';
    job->ScreenFrequency = 0;
    job->MaxSpread = 1763;
    job->TextAboveSize = 63500;
    job->PathPointLimit = PrnPsPreference(kPrefPathPointLimit, 1500);
    job->TilesAcross = 1;
    job->PlateCount = 1;
    job->FountainSteps = (job->DeviceCaps & PrnCapsPostScript) ? 128 : 64;
    job->Pipeline = nullptr;
    PrnLayoutFree(job->Layout);
    job->Layout = nullptr;
    delete job->Sheet;
    job->Sheet = nullptr;
    delete job->Cell;
    job->Cell = nullptr;
}

PrintJobBlock* PrnJobNew()
{
    auto* job = new (std::nothrow) PrintJobBlock;
    if (job)
        PrnJobSetDefaults(job);
    return job;
}

namespace {

// The name pointers of `source` moved onto the same places in the destination's own text.
char* rebase(const PrintJobBlock* source, PrintJobBlock* destination, const char* name)
{
    if (!name)
        return nullptr;
    return destination->DeviceText + (name - source->DeviceText);
}

template <class T>
T* duplicateArray(const T* source, LONG count)
{
    if (!source || count <= 0)
        return nullptr;
    T* copy = new (std::nothrow) T[static_cast<size_t>(count)];
    if (copy)
        std::copy(source, source + count, copy);
    return copy;
}

} // namespace

void PrnJobCopy(PrintJobBlock* destination, const PrintJobBlock* source)
{
    if (!destination || !source || destination == source)
        return;
    PrintJobBlock& d = *destination;
    const PrintJobBlock& s = *source;
    // Owned parts are released first and duplicated after the plain fields are taken over.
    delete[] d.Pages;
    delete[] d.PageList;
    PrnLayoutFree(d.Layout);
    delete d.Sheet;
    delete d.Cell;

    std::memcpy(d.Title, s.Title, sizeof d.Title);
    d.ClientKind = s.ClientKind;
    d.AppData = s.AppData;
    d.Precision = s.Precision;
    d.PageRect = s.PageRect;
    d.ClientValue = s.ClientValue;
    d.PageCount = s.PageCount;
    d.Interactive = s.Interactive;
    d.OrientationAnswer = s.OrientationAnswer;
    d.HasPageFormat = s.HasPageFormat;
    d.FirstPage = s.FirstPage;
    d.LastPage = s.LastPage;
    d.LayoutType = s.LayoutType;
    d.PagesDown = s.PagesDown;
    d.PagesAcross = s.PagesAcross;
    d.LayoutOption = s.LayoutOption;
    d.GutterX = s.GutterX;
    d.GutterY = s.GutterY;
    d.PageParity = s.PageParity;
    d.Flags = s.Flags;
    d.PreviewPlateMode = s.PreviewPlateMode;
    d.PreviewPlate = s.PreviewPlate;
    d.Flags2 = s.Flags2;
    d.Flags3 = s.Flags3;
    d.OffsetX = s.OffsetX;
    d.OffsetY = s.OffsetY;
    d.Copies = s.Copies;
    d.ScaleX = s.ScaleX;
    d.ScaleY = s.ScaleY;
    d.FountainSteps = s.FountainSteps;
    d.Flatness = s.Flatness;
    d.RequestOption = s.RequestOption;
    d.PlateCount = s.PlateCount;
    d.TileOverlap = s.TileOverlap;
    d.TileWidth = s.TileWidth;
    d.TileHeight = s.TileHeight;
    d.TilesAcross = s.TilesAcross;
    d.TileCount = s.TileCount;
    d.PagesStarted = s.PagesStarted;
    d.SheetsStarted = s.SheetsStarted;
    d.TilesStarted = s.TilesStarted;
    d.CellsDrawn = s.CellsDrawn;
    d.ScanItemCount = s.ScanItemCount;
    d.PrintArea = s.PrintArea;
    std::memcpy(d.OutputFile, s.OutputFile, sizeof d.OutputFile);
    std::memcpy(d.DocName, s.DocName, sizeof d.DocName);
    std::memcpy(d.OutputDir, s.OutputDir, sizeof d.OutputDir);
    std::memcpy(d.DeviceText, s.DeviceText, sizeof d.DeviceText);
    d.DeviceName = rebase(source, destination, s.DeviceName);
    d.DriverName = rebase(source, destination, s.DriverName);
    d.PortName = rebase(source, destination, s.PortName);
    d.DevMode.reset(s.DevMode ? new (std::nothrow) DEVMODE(*s.DevMode) : nullptr);
    d.DeviceCaps = s.DeviceCaps;
    d.DpiX = s.DpiX;
    d.DpiY = s.DpiY;
    d.PaperWidth = s.PaperWidth;
    d.PaperHeight = s.PaperHeight;
    d.PrintableWidth = s.PrintableWidth;
    d.PrintableHeight = s.PrintableHeight;
    d.PrintableLeft = s.PrintableLeft;
    d.PrintableTop = s.PrintableTop;
    d.PaperCode = s.PaperCode;
    d.Output = s.Output;
    d.Cancelled = s.Cancelled;
    // The engine state is the run's; a copy starts without one (the engine start makes it).
    d.PsState.reset();
    d.ObjectPlayer = s.ObjectPlayer;
    d.DrawPage = s.DrawPage;
    d.PageOrientation = s.PageOrientation;
    d.Pipeline = nullptr;
    d.Layout = s.Layout ? PrnLayoutDuplicate(s.Layout) : nullptr;
    d.Sheet = s.Sheet ? new (std::nothrow) SheetCursor(*s.Sheet) : nullptr;
    d.Cell = s.Cell ? new (std::nothrow) CellCursor(*s.Cell) : nullptr;
    d.Pages = duplicateArray(s.Pages, s.PageCount);
    d.PageList = duplicateArray(s.PageList, s.PageCount);
    d.Request = s.Request;
    d.ColorContext = s.ColorContext;
    d.MarginsComputed = s.MarginsComputed;
    d.MarginLeft = s.MarginLeft;
    d.MarginTop = s.MarginTop;
    d.MarginRight = s.MarginRight;
    d.MarginBottom = s.MarginBottom;
    d.FramePages = s.FramePages;
    d.FrameInset = s.FrameInset;
    d.PreviewOwned = s.PreviewOwned;
    d.ProgressTexts.reset();
    d.NupRequested = s.NupRequested;
    d.NupFromRequest = s.NupFromRequest;
    std::memcpy(d.PageRangeText, s.PageRangeText, sizeof d.PageRangeText);
    d.PathPointLimit = s.PathPointLimit;
    d.ScreenFrequency = s.ScreenFrequency;
    d.MaxSpread = s.MaxSpread;
    d.TextAboveSize = s.TextAboveSize;
    std::memcpy(d.PrepressValues, s.PrepressValues, sizeof d.PrepressValues);
    d.PrepressCurrent = s.PrepressCurrent;
    d.MarkOption5070 = s.MarkOption5070;
    std::memcpy(d.StyleItems, s.StyleItems, sizeof d.StyleItems);
    std::memcpy(d.StyleName, s.StyleName, sizeof d.StyleName);
    d.StyleModified = s.StyleModified;
    std::memcpy(d.LayoutName, s.LayoutName, sizeof d.LayoutName);
    d.JobInfo.reset(s.JobInfo ? new (std::nothrow) JobInfoOptions(*s.JobInfo) : nullptr);
    std::memcpy(d.NupPresetName, s.NupPresetName, sizeof d.NupPresetName);
    d.NupPresetIndex = s.NupPresetIndex;
    d.CustomLayout = s.CustomLayout;
    d.CustomLayoutCode = s.CustomLayoutCode;
}

PrintJobBlock* PrnJobDuplicate(const PrintJobBlock* job)
{
    if (!job)
        return nullptr;
    auto* copy = new (std::nothrow) PrintJobBlock;
    if (copy)
        PrnJobCopy(copy, job);
    return copy;
}

void PrnJobFree(PrintJobBlock* job)
{
    delete job;
}

bool PrnJobIsOneUp(const PrintJobBlock* job)
{
    return job && job->LayoutType == 1 && job->PagesDown == 1 && job->PagesAcross == 1;
}

int PrnGetPaperInfo(const PrintRequest* request, SIZE* paperSize, LONG* paperCode, BOOL* landscape)
{
    if (!request || !request->Job)
        return 0;
    const PrintJobBlock* job = request->Job;
    if (paperSize)
        *paperSize = SIZE{job->PaperWidth, job->PaperHeight};
    if (paperCode)
        *paperCode = job->PaperCode;
    if (landscape)
        *landscape = (job->Flags & PrnFlagLandscape) ? TRUE : FALSE;
    return 1;
}
